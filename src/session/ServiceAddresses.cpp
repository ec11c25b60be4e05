/*
 * Builds every address the program sends to its web service or fetches from it. Script requests go
 * through script(), which puts gServerHome and "main/" before the script name and appends the
 * query that query() builds. Documents, live pages, sound pages and snapshots are paths under
 * gServerHome, recordings are under gRecHome, and the version file and download page are under
 * gAppDown. Values taken from data pass through EncodeUri, either as query values or as single
 * path segments, while parameter names, fixed folders and siteSuffix go in as written. ftpTarget
 * splits gServer into host and port for the FTP side.
 */
#include "ServiceAddresses.h"

#include "RequestChannel.h"
#include "Settings.h"

#include <QStringList>
#include <initializer_list>
#include <utility>

namespace service {

namespace {

using Params = std::initializer_list<std::pair<const char*, QString>>;

// Joins name=value pairs with '&' in the order given, and encodes only the values. So {{"CID",
// "A1"}, {"USERID", "u"}} gives "CID=A1&USERID=u" when encoding leaves those values as they are;
// an empty list gives an empty string.
QString query(Params params) {
    QStringList parts;
    for (const auto& [name, value] : params) {
        parts.append(QLatin1String(name) + '=' + EncodeUri(value));
    }
    return parts.join('&');
}

// A script below the web server's "main/" folder with its query.
QString script(const char* name, Params params) {
    // No separator is added before "main/", so gServerHome must end with '/'. script("LogOut.php",
    // ...) gives gServerHome + "main/LogOut.php?CID=...&USERID=...".
    return gServerHome + QStringLiteral("main/") + QLatin1String(name) + '?' + query(params);
}

// A path segment taken from data (IDs, file names) cannot add folders to the address.
QString segment(const QString& text) {
    return EncodeUri(text);
}

// A relative path from data keeps its folders; each of its parts is encoded on its own.
QString relativePath(const QString& path) {
    // Splitting first keeps the slashes as folder separators, which segment would otherwise
    // encode: "C7/a b.avi" becomes segment("C7") + '/' + segment("a b.avi"). A leading, trailing
    // or doubled '/' leaves an empty part, which stays empty, so those slashes survive too.
    QStringList parts = path.split('/');
    for (QString& part : parts) {
        part = segment(part);
    }
    return parts.join('/');
}

} // namespace

// The parameter names and their order in each builder below are fixed here; the caller supplies
// only the values.
QString loginUrl(const QString& cid, const QString& userId, const QString& password) {
    return script("LoginChkNew1.php", {{"CID", cid}, {"USERID", userId}, {"PWD", password}});
}

QString passwordChangeUrl(const QString& cid, const QString& userId, const QString& password,
                          const QString& newPassword1, const QString& newPassword2) {
    return script("pwdupd.php", {{"CID", cid},
                                 {"USERID", userId},
                                 {"PWD", password},
                                 {"AFTPASS1", newPassword1},
                                 {"AFTPASS2", newPassword2}});
}

QString logoutUrl(const QString& cid, const QString& userId) {
    return script("LogOut.php", {{"CID", cid}, {"USERID", userId}});
}

QString selectionUpdateUrl(const QString& cid, const QString& userId, const QString& password) {
    return script("selectupd.php", {{"CID", cid}, {"USERID", userId}, {"PWD", password}});
}

QString cameraNameUrl(const QString& cid, const QString& userId, const QString& camId,
                      const QString& camName) {
    return script("camnmupdnew.php",
                  {{"CID", cid}, {"USERID", userId}, {"CAMID", camId}, {"CAMNM", camName}});
}

QString presetNameUrl(const QString& cid, const QString& userId, const QString& camId,
                      const QString& preNo, const QString& preName) {
    return script(
        "preupdnew.php",
        {{"CID", cid}, {"USERID", userId}, {"CAMID", camId}, {"PRENO", preNo}, {"PRENM", preName}});
}

QString timerScheduleListUrl(const QString& cid, const QString& userId, const QString& camId) {
    return script("temprecschesel.php", {{"CID", cid}, {"USERID", userId}, {"CAMID", camId}});
}

// The timer and weekday schedule scripts differ only by script name and, for the weekday ones, the
// YOUBI field. The flag, times, quality, size and frame count go in as the caller formats them.
QString timerScheduleUpdateUrl(const QString& cid, const QString& userId, const QString& flag,
                               const QString& camId, const QString& from, const QString& to,
                               const QString& quality, const QString& size,
                               const QString& frameCount) {
    return script("temprecscheupd.php", {{"CID", cid},
                                         {"USERID", userId},
                                         {"FLG", flag},
                                         {"CAMID", camId},
                                         {"FROM", from},
                                         {"TO", to},
                                         {"QUALITY", quality},
                                         {"SIZE", size},
                                         {"FRCNT", frameCount}});
}

QString weekdayScheduleListUrl(const QString& cid, const QString& userId, const QString& camId) {
    return script("youbirecschesel.php", {{"CID", cid}, {"USERID", userId}, {"CAMID", camId}});
}

QString weekdayScheduleUpdateUrl(const QString& cid, const QString& userId, const QString& flag,
                                 const QString& camId, const QString& weekday, const QString& from,
                                 const QString& to, const QString& quality, const QString& size,
                                 const QString& frameCount) {
    return script("youbirecscheupd.php", {{"CID", cid},
                                          {"USERID", userId},
                                          {"FLG", flag},
                                          {"CAMID", camId},
                                          {"YOUBI", weekday},
                                          {"FROM", from},
                                          {"TO", to},
                                          {"QUALITY", quality},
                                          {"SIZE", size},
                                          {"FRCNT", frameCount}});
}

QString recordingFilesUrl(const QString& cid, const QString& userId, const QString& camId,
                          const QString& fromTime, const QString& toTime, const QString& mode,
                          const QString& weekday) {
    // YOUBI is always sent here, even when weekday is empty, unlike in recordingDeleteUrl.
    return script("recget.php", {{"CID", cid},
                                 {"USERID", userId},
                                 {"CAMID", camId},
                                 {"FRTIME", fromTime},
                                 {"TOTIME", toTime},
                                 {"MODE", mode},
                                 {"YOUBI", weekday}});
}

QString storageUrl(const QString& cid, const QString& userId) {
    return script("reczan.php", {{"CID", cid}, {"USERID", userId}});
}

QString snapshotUrl(const QString& camId) {
    // Only the camera ID is sent, with no CID or USERID.
    return script("snapget.php", {{"CAMID", camId}});
}

QString userListUrl(const QString& cid, const QString& userId) {
    return script("usersel.php", {{"CID", cid}, {"USERID", userId}});
}

QString userUpdateUrl(const QString& cid, const QString& userId, const QString& userIdBefore,
                      const QString& userIdAfter, const QString& userPassword,
                      const QString& userName) {
    return script("userupd.php", {{"CID", cid},
                                  {"USERID", userId},
                                  {"UIDB", userIdBefore},
                                  {"UIDA", userIdAfter},
                                  {"UPW", userPassword},
                                  {"UNM", userName}});
}

QString documentUrl(const QString& cid, const QString& userId, const QString& kind) {
    // With cid "A1", userId "u" and kind "NO1" this gives gServerHome + "xml/A1/u_NO1.xml". Each
    // part is encoded on its own, so none of them can add a folder.
    return gServerHome + QStringLiteral("xml/") + segment(cid) + '/' + segment(userId) + '_' +
           segment(kind) + QStringLiteral(".xml");
}

QString livePageUrl(const QString& camId, int pageKind, const QString& siteSuffix) {
    // pageKind is written as a number and siteSuffix as given, without encoding: camId "C7",
    // pageKind 2 and siteSuffix "_s" give "html/C7/2_s.html" under gServerHome.
    return gServerHome + QStringLiteral("html/") + segment(camId) + '/' +
           QString::number(pageKind) + siteSuffix + QStringLiteral(".html");
}

QString soundPageUrl(const QString& camId, const QString& siteSuffix) {
    return gServerHome + QStringLiteral("html/") + segment(camId) + QStringLiteral("/SOUND") +
           siteSuffix + QStringLiteral(".html");
}

QString snapshotPictureUrl(const QString& fileName) {
    return gServerHome + QStringLiteral("snap/") + segment(fileName);
}

QString termsOfUseUrl() {
    return gServerHome + QStringLiteral("rules.pdf");
}

QString versionFileUrl() {
    // The version file and the download page come from gAppDown, not from gServerHome.
    return gAppDown + QStringLiteral("ver.bin");
}

QString downloadPageUrl() {
    return gAppDown + QStringLiteral("index.html");
}

QString recordingDeleteUrl(const QString& cid, const QString& userId, const QString& camId,
                           const QString& fromTime, const QString& toTime, const QString& mode,
                           const QString& weekday) {
    // The delete script lies under gRecHome in "rec/", not under gServerHome's "main/", so its
    // address is built here rather than through script().
    QString url = gRecHome + QStringLiteral("rec/recdel.php?") +
                  query({{"CID", cid},
                         {"USERID", userId},
                         {"CAMID", camId},
                         {"FRTIME", fromTime},
                         {"TOTIME", toTime},
                         {"MODE", mode}});
    // YOUBI is appended only for a non-empty weekday, after the other parameters.
    if (!weekday.isEmpty()) {
        url += QStringLiteral("&YOUBI=") + EncodeUri(weekday);
    }
    return url;
}

QString recordingFileUrl(const QString& path) {
    // A recording path keeps its folders: "C7/x.avi" gives gRecHome + "rec/C7/x.avi", with each
    // part encoded.
    return gRecHome + QStringLiteral("rec/") + relativePath(path);
}

FtpTarget ftpTarget(const QString& cid) {
    FtpTarget target;
    target.host = gServer;
    // A port is split off after the last ':' only when that colon is not the first character and
    // the text after it is a number from 1 to 65535. "host:8021" gives host "host" and port 8021,
    // while "host", "host:abc" and "host:70000" keep the whole gServer as host and leave port as
    // FtpTarget initialises it.
    const qsizetype colon = gServer.lastIndexOf(':');
    bool numeric = false;
    const int port = colon > 0 ? gServer.mid(colon + 1).toInt(&numeric) : 0;
    if (numeric && port > 0 && port < 65536) {
        target.host = gServer.left(colon);
        target.port = port;
    }
    // The folder is "/xml/" followed by cid, which is not encoded.
    target.folder = QStringLiteral("/xml/") + cid;
    return target;
}

} // namespace service
