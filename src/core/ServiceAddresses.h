#pragma once

#include <QString>

// Every address of the service the client uses: scripts with their parameters in the order the
// service expects, documents, pages, pictures, the download area, the recording server and
// the FTP target. Screens build no script path themselves. Every query value is encoded with
// EncodeUri, so a value can never add or change a parameter. Requests with more than three
// values take them by name in a struct, so two values cannot be swapped unnoticed.
namespace service {

struct PasswordChange {
    QString cid, userId, password, newPassword1, newPassword2;
};
struct CameraName {
    QString cid, userId, camId, camName;
};
struct PresetName {
    QString cid, userId, camId, preNo, preName;
};
// A booking: FLG, camera, times and recording codes; the weekday only for weekday bookings.
struct ScheduleUpdate {
    QString cid, userId, flag, camId;
    QString weekday = {};
    QString from, to, quality, size, frameCount;
};
// The recordings of a camera between two times; the weekday only for weekday recordings.
struct RecordingRange {
    QString cid, userId, camId, fromTime, toTime, mode, weekday;
};
struct UserUpdate {
    QString cid, userId, userIdBefore, userIdAfter, userPassword, userName;
};

QString loginUrl(const QString& cid, const QString& userId, const QString& password);
QString passwordChangeUrl(const PasswordChange& change);
QString logoutUrl(const QString& cid, const QString& userId);
QString selectionUpdateUrl(const QString& cid, const QString& userId, const QString& password);
QString cameraNameUrl(const CameraName& name);
QString presetNameUrl(const PresetName& name);
QString timerScheduleListUrl(const QString& cid, const QString& userId, const QString& camId);
QString timerScheduleUpdateUrl(const ScheduleUpdate& booking);
QString weekdayScheduleListUrl(const QString& cid, const QString& userId, const QString& camId);
QString weekdayScheduleUpdateUrl(const ScheduleUpdate& booking);
QString recordingFilesUrl(const RecordingRange& range);
QString storageUrl(const QString& cid, const QString& userId);
QString snapshotUrl(const QString& camId);
QString userListUrl(const QString& cid, const QString& userId);
QString userUpdateUrl(const UserUpdate& user);

// gServerHome + "xml/" + cid + "/" + user ID + "_" + kind + ".xml"
QString documentUrl(const QString& cid, const QString& userId, const QString& kind);
// gServerHome + "html/" + camera ID + "/" + page kind + site suffix + ".html"
QString livePageUrl(const QString& camId, int pageKind, const QString& siteSuffix);
// gServerHome + "html/" + camera ID + "/SOUND" + site suffix + ".html"
QString soundPageUrl(const QString& camId, const QString& siteSuffix);
QString snapshotPictureUrl(const QString& fileName);
QString termsOfUseUrl();
QString versionFileUrl();
QString downloadPageUrl();

// gRecHome + "rec/recdel.php?", with YOUBI only for weekday recordings (weekday not empty).
QString recordingDeleteUrl(const RecordingRange& range);
// gRecHome + "rec/" + the path of a recording's file (video or still picture) below "rec/".
QString recordingFileUrl(const QString& path);

// Where the layout file is uploaded: gServer as "host" or "host:port" (21 by default), and
// the folder "/xml/" + cid.
struct FtpTarget {
    QString host;
    int port = 21;
    QString folder;
};
FtpTarget ftpTarget(const QString& cid);

} // namespace service
