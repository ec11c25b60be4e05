#pragma once

#include "platform/base/ErrorInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// A stretch of the recording in which the stream was lost: it follows picture number after
// (0: before the first), from the last picture received to the first one after it.
struct RecordingGap {
    int after = 0;
    QDateTime from;
    QDateTime to; // invalid while the gap lasts
};

// What the index file of a recording's folder says.
struct RecordingIndex {
    QString cameraId;
    int picturesPerSecond = 0;
    int minutes = 0;
    QDateTime start;
    int pictures = 0;
    QList<RecordingGap> gaps;
    QString ending; // how the recording ended ("time", "stopped", ...); empty while it runs
    QDateTime end;
};

// The index file: an INI file (Shift_JIS, CR LF), section LREC. Its presence marks the folder
// as one the recorder made; PICTURES tells a watcher how many pictures are whole so far.
inline const QString kIndexName = QStringLiteral("LRecIndex.ini");

// The contents of the index file.
QByteArray indexText(const RecordingIndex& index);
// The file name of picture number n (from 1): seven digits and ".jpg".
QString pictureName(int number);

// The recording's own folder: numbered JPEG files and the index file.
class RecordingFolder {
public:
    // Makes a new folder below base named camera ID + "_" + start (yyyyMMddhhmmss), with "_2",
    // "_3", ... added when that name is taken. base must exist: a folder that has gone (a
    // drive no longer there) is not made again in its place.
    static std::optional<RecordingFolder> make(const QString& base, const QString& cameraId,
                                               const QDateTime& start, ErrorInfo& error);

    QString path() const { return path_; }
    int pictures() const { return pictures_; }

    // Writes the next picture as sent; on failure (a full disk) no part of it is left.
    std::optional<ErrorInfo> addPicture(const QByteArray& jpeg);
    // Replaces the index file whole, with the number of pictures written so far. It is not
    // forced to disk (a busy disk would hold the recording up for seconds): see syncIndex.
    std::optional<ErrorInfo> writeIndex(RecordingIndex index) const;
    // Forces the index file to disk.
    std::optional<ErrorInfo> syncIndex() const;

private:
    explicit RecordingFolder(const QString& path) : path_(path) {}

    QString path_;
    int pictures_ = 0;
};
