#include "Settings.h"

#include "platform/base/Dialogs.h"
#include "platform/base/Profile.h"
#include "platform/base/ProgramServices.h"

#include <QFile>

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
    return iniPath() + QStringLiteral("org");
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
    if (QFile::exists(path)) {
        ReadIni(QStringLiteral("CID"), kIniSection, path, gCid);
        ReadIni(QStringLiteral("LRECDIR"), kIniSection, path, gLRecDir);
        QFile old(path);
        if (!old.remove()) {
            report({old.error(), old.errorString()});
        }
    }
    QFile master(masterIniPath());
    if (!master.exists()) {
        report({53, QStringLiteral("ファイルが見つかりません。: ") + masterIniPath()});
    } else if (!master.copy(path)) {
        report({master.error(), master.errorString()});
    }
    if (!gCid.isEmpty()) {
        WriteIni(QStringLiteral("CID"), kIniSection, gCid, path);
    }
    if (!gLRecDir.isEmpty()) {
        WriteIni(QStringLiteral("LRECDIR"), kIniSection, gLRecDir, path);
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
