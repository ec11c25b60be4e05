/*
 * Builds every address the client sends to the service by joining the base globals from Settings
 * (gServerHome, gRecHome, gAppDown, gServer) with fixed script names, folders and file names.
 * Script requests go through script(), which adds "main/", the script name, '?' and a query that
 * query() assembles from name/value pairs in the order each caller lists them. Path pieces taken
 * from data go through segment, or through relativePath when their folders must stay. The globals
 * are read at each call, so ReadSettings must have filled them first. With an empty base, the
 * result is a relative address.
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

// Joins the pairs with '&' in the order given. Names go in as Latin-1 text without encoding, and
// only values pass through EncodeUri. An empty list gives an empty string, so the address then
// ends in a bare '?'.
QString query(Params params) {
    QStringList parts;
    for (const auto& [name, value] : params) {
        parts.append(QLatin1String(name) + '=' + EncodeUri(value));
    }
    return parts.join('&');
}

// A script below the web server's "main/" folder with its query.
QString script(const char* name, Params params) {
    // Nothing is added between gServerHome and "main/", so the base must carry its own trailing
    // slash.
    return gServerHome + QStringLiteral("main/") + QLatin1String(name) + '?' + query(params);
}

// A path segment taken from data (IDs, file names) cannot add folders to the address.
QString segment(const QString& text) {
    return EncodeUri(text);
}

// A relative path from data keeps its folders; each of its parts is encoded on its own.
QString relativePath(const QString& path) {
    // Each part is encoded on its own and rejoined with '/'; for example, "cam1/0001.avi" becomes
    // encoded "cam1" + '/' + encoded "0001.avi". Empty parts from a leading or doubled slash stay
    // empty, so those slashes remain.
    QStringList parts = path.split('/');
    for (QString& part : parts) {
        part = segment(part);
    }
    return parts.join('/');
}

} // namespace

QString loginUrl(const QString& cid, const QString& userId, const QString& password) {
    return script("LoginChkNew1.php", {{"CID", cid}, {"USERID", userId}, {"PWD", password}});
}

QString passwordChangeUrl(const PasswordChange& change) {
    return script("pwdupd.php", {{"CID", change.cid},
                                 {"USERID", change.userId},
                                 {"PWD", change.password},
                                 {"AFTPASS1", change.newPassword1},
                                 {"AFTPASS2", change.newPassword2}});
}

QString logoutUrl(const QString& cid, const QString& userId) {
    return script("LogOut.php", {{"CID", cid}, {"USERID", userId}});
}

QString selectionUpdateUrl(const QString& cid, const QString& userId, const QString& password) {
    return script("selectupd.php", {{"CID", cid}, {"USERID", userId}, {"PWD", password}});
}

QString cameraNameUrl(const CameraName& name) {
    return script("camnmupdnew.php", {{"CID", name.cid},
                                      {"USERID", name.userId},
                                      {"CAMID", name.camId},
                                      {"CAMNM", name.camName}});
}

QString presetNameUrl(const PresetName& name) {
    return script("preupdnew.php", {{"CID", name.cid},
                                    {"USERID", name.userId},
                                    {"CAMID", name.camId},
                                    {"PRENO", name.preNo},
                                    {"PRENM", name.preName}});
}

QString timerScheduleListUrl(const QString& cid, const QString& userId, const QString& camId) {
    return script("temprecschesel.php", {{"CID", cid}, {"USERID", userId}, {"CAMID", camId}});
}

// The timer booking never sends booking.weekday; only weekdayScheduleUpdateUrl does.
QString timerScheduleUpdateUrl(const ScheduleUpdate& booking) {
    return script("temprecscheupd.php", {{"CID", booking.cid},
                                         {"USERID", booking.userId},
                                         {"FLG", booking.flag},
                                         {"CAMID", booking.camId},
                                         {"FROM", booking.from},
                                         {"TO", booking.to},
                                         {"QUALITY", booking.quality},
                                         {"SIZE", booking.size},
                                         {"FRCNT", booking.frameCount}});
}

QString weekdayScheduleListUrl(const QString& cid, const QString& userId, const QString& camId) {
    return script("youbirecschesel.php", {{"CID", cid}, {"USERID", userId}, {"CAMID", camId}});
}

QString weekdayScheduleUpdateUrl(const ScheduleUpdate& booking) {
    // YOUBI goes between CAMID and FROM, unlike the timer booking, which has no weekday.
    return script("youbirecscheupd.php", {{"CID", booking.cid},
                                          {"USERID", booking.userId},
                                          {"FLG", booking.flag},
                                          {"CAMID", booking.camId},
                                          {"YOUBI", booking.weekday},
                                          {"FROM", booking.from},
                                          {"TO", booking.to},
                                          {"QUALITY", booking.quality},
                                          {"SIZE", booking.size},
                                          {"FRCNT", booking.frameCount}});
}

QString recordingFilesUrl(const RecordingRange& range) {
    // YOUBI is always sent here, even when empty, unlike recordingDeleteUrl.
    return script("recget.php", {{"CID", range.cid},
                                 {"USERID", range.userId},
                                 {"CAMID", range.camId},
                                 {"FRTIME", range.fromTime},
                                 {"TOTIME", range.toTime},
                                 {"MODE", range.mode},
                                 {"YOUBI", range.weekday}});
}

QString storageUrl(const QString& cid, const QString& userId) {
    return script("reczan.php", {{"CID", cid}, {"USERID", userId}});
}

QString snapshotUrl(const QString& camId) {
    // Only the camera ID is sent: no CID, user or password.
    return script("snapget.php", {{"CAMID", camId}});
}

QString userListUrl(const QString& cid, const QString& userId) {
    return script("usersel.php", {{"CID", cid}, {"USERID", userId}});
}

QString userUpdateUrl(const UserUpdate& user) {
    return script("userupd.php", {{"CID", user.cid},
                                  {"USERID", user.userId},
                                  {"UIDB", user.userIdBefore},
                                  {"UIDA", user.userIdAfter},
                                  {"UPW", user.userPassword},
                                  {"UNM", user.userName}});
}

QString documentUrl(const QString& cid, const QString& userId, const QString& kind) {
    // For example, cid "C1", userId "u" and kind "cam" give gServerHome + "xml/C1/u_cam.xml".
    return gServerHome + QStringLiteral("xml/") + segment(cid) + '/' + segment(userId) + '_' +
           segment(kind) + QStringLiteral(".xml");
}

QString livePageUrl(const QString& camId, int pageKind, const QString& siteSuffix) {
    // pageKind is written in decimal, and siteSuffix is appended without encoding. For example,
    // camId "7", pageKind 4 and an empty suffix give gServerHome + "html/7/4.html".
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
    // gAppDown, like gServerHome, needs its own trailing slash.
    return gAppDown + QStringLiteral("ver.bin");
}

QString downloadPageUrl() {
    return gAppDown + QStringLiteral("index.html");
}

QString recordingDeleteUrl(const RecordingRange& range) {
    // The delete script lives under gRecHome's "rec/" folder, not under gServerHome's "main/", so
    // script() cannot build it.
    QString url = gRecHome + QStringLiteral("rec/recdel.php?") +
                  query({{"CID", range.cid},
                         {"USERID", range.userId},
                         {"CAMID", range.camId},
                         {"FRTIME", range.fromTime},
                         {"TOTIME", range.toTime},
                         {"MODE", range.mode}});
    // An empty weekday leaves YOUBI out entirely.
    if (!range.weekday.isEmpty()) {
        url += QStringLiteral("&YOUBI=") + EncodeUri(range.weekday);
    }
    return url;
}

QString recordingFileUrl(const QString& path) {
    return gRecHome + QStringLiteral("rec/") + relativePath(path);
}

FtpTarget ftpTarget(const QString& cid) {
    FtpTarget target;
    target.host = gServer;
    // Only the last colon counts. For example, "srv:2121" gives host "srv" and port 2121. The port
    // is taken only when the colon has text before it and the tail is a number from 1 to 65535.
    // Otherwise (for "srv:", "srv:abc" or "srv:70000") the whole gServer stays the host and the
    // port stays 21.
    const qsizetype colon = gServer.lastIndexOf(':');
    bool numeric = false;
    const int port = colon > 0 ? gServer.mid(colon + 1).toInt(&numeric) : 0;
    if (numeric && port > 0 && port < 65536) {
        target.host = gServer.left(colon);
        target.port = port;
    }
    // cid goes into the folder unencoded.
    target.folder = QStringLiteral("/xml/") + cid;
    return target;
}

} // namespace service
