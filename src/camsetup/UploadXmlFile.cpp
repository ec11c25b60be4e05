/*
 * Uploads a data file the client wrote into the program folder, naming it from gUserId and the
 * kind. Host, port and folder come from the company's FTP target, and the account comes from the
 * settings.
 */
#include "UploadXmlFile.h"

#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/FtpUpload.h"
#include "platform/base/ProgramServices.h"

#include <QScopedValueRollback>

namespace {

QString xmlFileName(const QString& kind) {
    return gUserId + u'_' + kind + QStringLiteral(".xml");
}

} // namespace

QString LocalXmlFilePath(const QString& kind) {
    return program::programPath(xmlFileName(kind));
}

bool UploadXmlFile(const QString& kind) {
    const QScopedValueRollback busy(gBusy, true);
    const service::FtpTarget target = service::ftpTarget(gCid);
    ftp::Upload transfer;
    transfer.host = target.host;
    transfer.port = target.port;
    transfer.user = gFtpUser;
    transfer.password = gFtpPassword;
    transfer.folder = target.folder;
    transfer.remoteName = xmlFileName(kind);
    transfer.localFile = LocalXmlFilePath(kind);
    // ftp::upload returns an error only on failure, so an empty result means the file was stored.
    return !ftp::upload(transfer).has_value();
}
