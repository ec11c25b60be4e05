#include "Settings.h"

#include "platform/base/Dialogs.h"
#include "platform/base/Profile.h"
#include "platform/base/ProgramServices.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Numbers of the file errors the refresh reports.
constexpr int kFileNotFound = 53;
constexpr int kPermissionDenied = 70;
constexpr int kFileAccessError = 75;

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
    // The profile reader's default marks a missing key; a value reading "ERROR" counts as one.
    const QString read = profile::readString(path, section, key, QStringLiteral("ERROR"));
    if (read.trimmed() != QLatin1String("ERROR")) {
        value = read;
    }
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
    const bool existed = QFile::exists(path);
    if (existed) {
        ReadIni(QStringLiteral("CID"), kIniSection, path, gCid);
        ReadIni(QStringLiteral("LRECDIR"), kIniSection, path, gLRecDir);
        // A settings file made read-only is the user's choice to keep it as it is.
        QFile old(path);
        if (!old.open(QIODevice::ReadWrite)) {
            report({kPermissionDenied,
                    QStringLiteral("設定ファイルへの書き込みが許可されていないため、"
                                   "前回の設定のまま続けます。: ") +
                        path});
            return;
        }
    }
    // The new contents are made in memory and replace the old file in one rename, so a failure
    // on the way leaves the old file whole.
    QByteArray contents;
    QFile master(masterIniPath());
    if (!master.exists()) {
        report({kFileNotFound, QStringLiteral("ファイルが見つかりません。: ") + masterIniPath()});
    } else if (master.open(QIODevice::ReadOnly)) {
        contents = master.readAll();
    } else {
        report({kFileAccessError, QStringLiteral("設定ファイルの原本を読めないため、"
                                                 "前回の設定のまま続けます。: ") +
                                      masterIniPath() + QStringLiteral(" (") +
                                      master.errorString() + u')'});
        return;
    }
    if (!gCid.isEmpty()) {
        contents = profile::withString(contents, kIniSection, QStringLiteral("CID"), gCid);
    }
    if (!gLRecDir.isEmpty()) {
        contents = profile::withString(contents, kIniSection, QStringLiteral("LRECDIR"), gLRecDir);
    }
    if (contents.isEmpty() && !existed) {
        return; // nothing to keep and nothing to copy
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit()) {
        report({kFileAccessError,
                QStringLiteral("設定ファイルを更新できないため、前回の設定のまま続けます。: ") +
                    path + QStringLiteral(" (") + file.errorString() + u')'});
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
    };
    for (const auto& [key, global] : keys) {
        ReadIni(QString::fromLatin1(key), kIniSection, path, *global);
    }
}
