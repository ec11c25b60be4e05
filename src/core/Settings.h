#pragma once

#include "platform/base/ErrorInfo.h"

#include <QString>
#include <functional>

// The settings file "Inet.ini" of the program folder (section SYSTEM), its master copy, and
// the program-wide values read from it.

// Base URLs, FTP host ("host" or "host:port"), system-kind code, download area, application
// name (title of every message box) and local recording folder.
extern QString gServerHome;
extern QString gServer;
extern QString gRecHome;
extern QString gSysId;
extern QString gAppDown;
extern QString gAppName;
extern QString gLRecDir;
// Accounts the program uses towards the FTP server and as the cameras' administrator.
extern QString gFtpUser;
extern QString gFtpPassword;
extern QString gCamAdminUser;
extern QString gCamAdminPassword;
// A file of certificate authorities the program trusts besides the system's, for a service on
// https whose certificate a private authority signed; empty for none. Relative to the program
// folder unless absolute.
extern QString gCaFile;
// Identity of the login: company ID (system-kind code + entered ID), user ID, password.
extern QString gCid;
extern QString gUserId;
extern QString gPassword;

inline const QString kIniSection = QStringLiteral("SYSTEM");

// "Inet.ini" in the program folder, and its master copy "Inet.ini" + "org" (in the program
// folder, or the installation's).
QString iniPath();
QString masterIniPath();
// The program's "xml" and "html" folders.
QString xmlDir();
QString htmlDir();

// Reads one key into value; value is left as it was when the key is missing or reads "ERROR".
void ReadIni(const QString& key, const QString& section, const QString& path, QString& value);
// Writes one key, creating the file, section or key when missing.
void WriteIni(const QString& key, const QString& section, const QString& value,
              const QString& path);
// "エラー発生" + CR LF + number + " " + description, critical icon, title "Iniファイル関連".
void ReportIniError(const ErrorInfo& error);

// Rebuilds "Inet.ini" from the master copy, keeping only CID and LRECDIR of the old file
// (into gCid and gLRecDir). Each failing step is handed to report and the next step runs.
void RefreshSettingsFile(const std::function<void(const ErrorInfo&)>& report);
// Reads every key of the settings file into its global.
void ReadSettings();
