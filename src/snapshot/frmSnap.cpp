#include "frmSnap.h"

#include "account/SessionModel.h"
#include "core/FileNames.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "live/LiveLookups.h"
#include "platform/base/Dialogs.h"
#include "platform/base/ProgramServices.h"
#include "screenkit/Screens.h"

#include <QFile>
#include <QPixmap>
#include <QSaveFile>

namespace {

const QString kSnapFailed = QStringLiteral("静止画取得失敗！");
// The numbers of the file errors the screen reports.
constexpr int kFileNotFound = 53;
constexpr int kFileAccess = 75;

// Copies the file from to the path to, replacing what is there only once the copy is whole.
bool copyReplacing(const QString& from, const QString& to, ErrorInfo& error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        error = {kFileNotFound, source.errorString() + QStringLiteral(": ") + from};
        return false;
    }
    const QByteArray bytes = source.readAll();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() ||
        !target.commit()) {
        error = {kFileAccess, target.errorString() + QStringLiteral(": ") + to};
        return false;
    }
    return true;
}

} // namespace

frmSnap::frmSnap(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSnap"));
    setWindowTitle(QStringLiteral("Kanshiro静止画保存"));
    setUpControls();
    Form_Load();
}

void frmSnap::setUpControls() {
    setFixedSize(660, 544);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    pic->setScaledContents(true);
    pic->setFrameShape(QFrame::StyledPanel);
    connect(cmdSave, &QPushButton::clicked, this, &frmSnap::cmdSave_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmSnap::cmdCan_Click);
}

// The picture is kept under a name of the program's own: a name the service sends ("Inet.ini")
// could otherwise replace, then delete, a file of the program folder.
QString frmSnap::localPath() {
    return program::programPath(QStringLiteral("snapshot-picture.jpg"));
}

void frmSnap::Form_Load() {
    screens::removeCloseCommand(this);
    const int index = FindCurrentCamera();
    if (index < 0) {
        return;
    }
    m_camera = index;
    QString reply;
    if (!SendRequestReply(objInet, service::snapshotUrl(gSelTable[index].SELCAMID), reply)) {
        return;
    }
    const QString fileName = reply.mid(2);
    // The name goes into the picture's URL: only a plain name may.
    if (!IsPlainFileName(fileName)) {
        ShowMessage(kSnapFailed, dialogs::Icon::Critical);
        return;
    }
    if (!DownloadJpeg(objInet, service::snapshotPictureUrl(fileName), localPath())) {
        ShowMessage(kSnapFailed, dialogs::Icon::Critical);
    }
    const QPixmap picture(localPath());
    if (picture.isNull()) {
        ReportFormError(this,
                        {kFileNotFound, QStringLiteral("画像を読み込めません: ") + localPath()});
        return;
    }
    pic->setPixmap(picture);
}

void frmSnap::cmdSave_Click() {
    if (m_camera < 0 || m_camera >= gSelTable.size()) {
        return;
    }
    const QString target = dialogs::pickSaveFile(
        QStringLiteral("名前を付けて静止画を保存"),
        program::programPath(gSelTable[m_camera].SELCAMNM + QStringLiteral(".jpg")),
        QStringLiteral("*.jpg"));
    if (target.isEmpty()) {
        return;
    }
    ErrorInfo error;
    if (!copyReplacing(localPath(), target, error)) {
        ReportFormError(this, error);
    }
}

void frmSnap::cmdCan_Click() {
    close();
}

void frmSnap::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

void frmSnap::Form_Unload() {
    QFile::remove(localPath());
}
