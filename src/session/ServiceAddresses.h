#pragma once

#include <QString>

// Every address of the service the client uses: scripts with their parameters in the order the
// service expects, documents, pages, pictures, the download area, the recording server and
// the FTP target. Screens build no script path themselves. Every query value is encoded with
// EncodeUri, so a value can never add or change a parameter.
namespace service {

QString loginUrl(const QString& cid, const QString& userId, const QString& password);
QString passwordChangeUrl(const QString& cid, const QString& userId, const QString& password,
                          const QString& newPassword1, const QString& newPassword2);
QString logoutUrl(const QString& cid, const QString& userId);
QString selectionUpdateUrl(const QString& cid, const QString& userId, const QString& password);
QString cameraNameUrl(const QString& cid, const QString& userId, const QString& camId,
                      const QString& camName);
QString presetNameUrl(const QString& cid, const QString& userId, const QString& camId,
                      const QString& preNo, const QString& preName);
QString timerScheduleListUrl(const QString& cid, const QString& userId, const QString& camId);
QString timerScheduleUpdateUrl(const QString& cid, const QString& userId, const QString& flag,
                               const QString& camId, const QString& from, const QString& to,
                               const QString& quality, const QString& size,
                               const QString& frameCount);
QString weekdayScheduleListUrl(const QString& cid, const QString& userId, const QString& camId);
QString weekdayScheduleUpdateUrl(const QString& cid, const QString& userId, const QString& flag,
                                 const QString& camId, const QString& weekday, const QString& from,
                                 const QString& to, const QString& quality, const QString& size,
                                 const QString& frameCount);
QString recordingFilesUrl(const QString& cid, const QString& userId, const QString& camId,
                          const QString& fromTime, const QString& toTime, const QString& mode,
                          const QString& weekday);
QString storageUrl(const QString& cid, const QString& userId);
QString snapshotUrl(const QString& camId);
QString userListUrl(const QString& cid, const QString& userId);
QString userUpdateUrl(const QString& cid, const QString& userId, const QString& userIdBefore,
                      const QString& userIdAfter, const QString& userPassword,
                      const QString& userName);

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

// gRecHome + "rec/recdel.php?" with YOUBI only for weekday recordings (weekday not empty).
QString recordingDeleteUrl(const QString& cid, const QString& userId, const QString& camId,
                           const QString& fromTime, const QString& toTime, const QString& mode,
                           const QString& weekday);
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
