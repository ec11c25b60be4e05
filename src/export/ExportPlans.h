#pragma once

#include "VideoExport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What goes into an export of a stretch of a recording, apart from the writing: the minutes of a
// stored recording, the pictures of a local one, the default file name.
namespace videoexport {

// One minute of a stored recording: its time and the address of its video file, empty when the
// minute has none.
struct RecordedMinute {
    QDateTime minute;
    QString url;
};

// The minutes first..last (indexes, both included) of a stored recording: each minute with video
// at its own time from the first one's, the others counted as missing. recordedBytes is what
// the whole recording takes (0 when not known); the estimate is its share for the stretch.
Plan storedPlan(const QString& cameraName, const QList<RecordedMinute>& minutes, int first,
                int last, qint64 recordedBytes);

// A gap of a local recording: picture `after` was the last before it, and the next one came at
// `to`.
struct LocalGap {
    int after = 0;
    QDateTime to;
};

// What a local recording's folder says of its pictures.
struct LocalIndex {
    QString folder;
    QString cameraId;
    int picturesPerSecond = 0;
    int pictures = 0;
    QDateTime start;
    QDateTime end; // invalid while it records
    QList<LocalGap> gaps;
};

// Reads the index file of a recording's folder; nothing, with the reason, when the folder has
// none the recorder made or its values do not make sense.
std::optional<LocalIndex> readLocalIndex(const QString& folder, QString& error);

// The time of each picture (from 1) in ms from the recording's start: the rate's spacing, and
// after a gap the time the stream came back.
QList<qint64> pictureTimes(const LocalIndex& index);

// The minutes a local recording covers, from the minute of its start to that of its last picture.
QList<QDateTime> localMinutes(const LocalIndex& index);

// The pictures taken from the start of minute `from` to the end of minute `to`; their bytes are
// summed from the files for the estimate.
Plan localPlan(const QString& cameraName, const LocalIndex& index, const QDateTime& from,
               const QDateTime& to);

// "<camera>_<yyyyMMdd-hhmm>-<hhmm>" plus the container's suffix; the end is the end of the last
// minute. Characters a file name cannot hold are replaced by "_".
QString defaultFileName(const QString& cameraName, const QDateTime& firstMinute,
                        const QDateTime& lastMinute, Container container);

} // namespace videoexport
