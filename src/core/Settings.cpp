#include "Settings.h"

#include "platform/base/Dialogs.h"
#include "platform/base/LockedFile.h"
#include "platform/base/Profile.h"
#include "platform/base/ProgramServices.h"

#include <QFile>

namespace {

// Numbers of the file errors the refresh reports.
constexpr int kFileNotFound = 53;
constexpr int kPermissionDenied = 70;
constexpr int kFileAccessError = 75;

// The profile reader's default marks a missing key; a value reading "ERROR" counts as one.
const QString kMissing = QStringLiteral("ERROR");

void takeUnlessError(const QString& read, QString& value) {
    if (read.trimmed() != kMissing) {
        value = read;
    }
}

} // namespace

QString gServerHome;
QString gServer;
QString gRecHome;
QString gSysId;
QString gAppDown;
QString gAppName;
QString gLRecDir;
QString gFtpUser;
QString gFtpPassword;
QString gCamAdminUser;
QString gCamAdminPassword;
QString gCaFile;
QString gCid;
QString gUserId;
QString gPassword;

QString iniPath() {
    return program::programPath(QStringLiteral("Inet.ini"));
}

QString masterIniPath() {
    return program::masterSettingsPath();
}

QString xmlDir() {
    return program::programPath(QStringLiteral("xml"));
}

QString htmlDir() {
    return program::programPath(QStringLiteral("html"));
}

void ReadIni(const QString& key, const QString& section, const QString& path, QString& value) {
    takeUnlessError(profile::readString(path, section, key, kMissing), value);
}

void WriteIni(const QString& key, const QString& section, const QString& value,
              const QString& path) {
    if (const auto error = profile::writeString(path, section, key, value)) {
        ReportIniError(*error);
    }
}

void ReportIniError(const ErrorInfo& error) {
    dialogs::msgBox(errorText(error), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                    QStringLiteral("Iniファイル関連"));
}

void RefreshSettingsFile(const std::function<void(const ErrorInfo&)>& report) {
    gCid.clear();
    gLRecDir.clear();
    const QString path = iniPath();
    // The rebuild runs under the program folder's lock, so a recorder's write of its state cannot
    // fall between the read of the old file and the rename of the new one.
    const auto failed =
        lockedfile::update(path, [&](const QByteArray& old) -> std::optional<QByteArray> {
            const bool existed = QFile::exists(path);
            if (existed) {
                takeUnlessError(
                    profile::stringIn(old, kIniSection, QStringLiteral("CID"), kMissing), gCid);
                takeUnlessError(
                    profile::stringIn(old, kIniSection, QStringLiteral("LRECDIR"), kMissing),
                    gLRecDir);
                // A settings file made read-only is the user's choice to keep it as it is.
                QFile file(path);
                if (!file.open(QIODevice::ReadWrite)) {
                    report({kPermissionDenied,
                            QStringLiteral("設定ファイルへの書き込みが許可されていないため、"
                                           "前回の設定のまま続けます。: ") +
                                path});
                    return std::nullopt;
                }
            }
            QByteArray contents;
            QFile master(masterIniPath());
            if (!master.exists()) {
                report({kFileNotFound,
                        QStringLiteral("ファイルが見つかりません。: ") + masterIniPath()});
            } else if (master.open(QIODevice::ReadOnly)) {
                contents = master.readAll();
            } else {
                report({kFileAccessError, QStringLiteral("設定ファイルの原本を読めないため、"
                                                         "前回の設定のまま続けます。: ") +
                                              masterIniPath() + QStringLiteral(" (") +
                                              master.errorString() + u')'});
                return std::nullopt;
            }
            if (!gCid.isEmpty()) {
                contents = profile::withString(contents, kIniSection, QStringLiteral("CID"), gCid);
            }
            if (!gLRecDir.isEmpty()) {
                contents =
                    profile::withString(contents, kIniSection, QStringLiteral("LRECDIR"), gLRecDir);
            }
            if (contents.isEmpty() && !existed) {
                return std::nullopt; // nothing to keep and nothing to copy
            }
            return contents;
        });
    // The new contents replace the old file in one rename, so a failure leaves the old file whole.
    if (failed) {
        report({kFileAccessError,
                QStringLiteral("設定ファイルを更新できないため、前回の設定のまま続けます。: ") +
                    path + QStringLiteral(" (") + failed->description + u')'});
    }
}

void ReadSettings() {
    const QString path = iniPath();
    const std::pair<const char*, QString*> keys[] = {
        {"SERVERHOME", &gServerHome},
        {"SERVER", &gServer},
        {"RECHOME", &gRecHome},
        {"SYSID", &gSysId},
        {"APPDOWN", &gAppDown},
        {"CID", &gCid},
        {"NAME", &gAppName},
        {"LRECDIR", &gLRecDir},
        {"FTPUSER", &gFtpUser},
        {"FTPPASS", &gFtpPassword},
        {"CAMADMINUSER", &gCamAdminUser},
        {"CAMADMINPASS", &gCamAdminPassword},
        {"CAFILE", &gCaFile},
    };
    for (const auto& [key, global] : keys) {
        ReadIni(QString::fromLatin1(key), kIniSection, path, *global);
    }
}
