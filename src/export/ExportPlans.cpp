/*
 * Turns a recording into a plan of pieces to write. A stored recording's range of minutes becomes
 * AVI pieces, with the empty minutes counted as missing. A local recording's index file is parsed,
 * and pictureTimes places every picture in time. localMinutes and localPlan both build on those
 * times, to list the covered minutes and to pick the JPEG pictures of a stretch. Piece times are
 * ms from the plan's first piece, while pictureTimes counts from the recording's start.
 */
#include "ExportPlans.h"

#include "lrec/RecordingFolder.h"
#include "platform/base/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace videoexport {

namespace {

// Used by localPlan to stretch `to` to the end of its minute.
constexpr qint64 kMinuteMs = 60 * 1000;

// Drops seconds and milliseconds and keeps the time spec: 09:47:31.250 becomes 09:47:00.
QDateTime minuteOf(const QDateTime& time) {
    const QTime t = time.time();
    return QDateTime(time.date(), QTime(t.hour(), t.minute()), time.timeSpec());
}

// Text of any other shape gives an invalid QDateTime, which rejects the index for START and drops
// a gap.
QDateTime stampTime(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyyMMddhhmmss"));
}

} // namespace

Plan storedPlan(const QString& cameraName, const QList<RecordedMinute>& minutes, int first,
                int last, qint64 recordedBytes) {
    Plan plan;
    plan.cameraName = cameraName;
    // A reversed or out-of-range selection gives a plan holding only the camera's name: no pieces,
    // an invalid start and an estimate of 0.
    if (first < 0 || last >= minutes.size() || first > last) {
        return plan;
    }
    plan.start = minutes[first].minute;
    int withVideo = 0;
    for (int i = first; i <= last; ++i) {
        const RecordedMinute& minute = minutes[i];
        Piece piece;
        // A minute at 09:49 in a stretch starting 09:47 begins at 120000 ms.
        piece.atMs = plan.start.msecsTo(minute.minute);
        if (minute.url.isEmpty()) {
            ++plan.missingMinutes;
        } else {
            piece.kind = Piece::Kind::Avi;
            piece.url = minute.url;
            ++withVideo;
        }
        plan.pieces << piece;
    }
    // The estimate is recordedBytes scaled by this stretch's share of all minutes with video: 600
    // MB, with 3 of 60 such minutes, gives 30 MB. Multiplying first keeps small shares from
    // rounding to 0, and with no video anywhere the estimate stays 0.
    int allWithVideo = 0;
    for (const RecordedMinute& minute : minutes) {
        allWithVideo += minute.url.isEmpty() ? 0 : 1;
    }
    if (allWithVideo > 0) {
        plan.estimatedBytes = recordedBytes * withVideo / allWithVideo;
    }
    return plan;
}

std::optional<LocalIndex> readLocalIndex(const QString& folder, QString& error) {
    const QString path = QDir(folder).filePath(kIndexName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("録画の索引ファイルがありません: ") + QDir::toNativeSeparators(path);
        return std::nullopt;
    }
    const QByteArray contents = file.readAll();
    const QString section = QStringLiteral("LREC");
    // Reads the key from section LREC of the file's contents; a missing key gives empty text, so
    // toInt gives 0.
    const auto value = [&](const QString& key) {
        return profile::stringIn(contents, section, key, {});
    };
    LocalIndex index;
    index.folder = folder;
    index.cameraId = value(QStringLiteral("CAMERA"));
    index.picturesPerSecond = value(QStringLiteral("RATE")).toInt();
    index.pictures = value(QStringLiteral("PICTURES")).toInt();
    index.start = stampTime(value(QStringLiteral("START")));
    index.end = stampTime(value(QStringLiteral("END")));
    // END may be invalid while the recording runs, and 0 pictures is accepted.
    if (index.picturesPerSecond <= 0 || index.pictures < 0 || !index.start.isValid()) {
        error = QStringLiteral("録画の索引ファイルが読めません: ") + QDir::toNativeSeparators(path);
        return std::nullopt;
    }
    // Gaps are keyed GAP1 to GAPn, each with three comma-separated fields; only the first
    // (`after`) and the third (`to`) are read.
    const int gaps = value(QStringLiteral("GAPS")).toInt();
    for (int g = 1; g <= gaps; ++g) {
        const QStringList fields = value(QStringLiteral("GAP%1").arg(g)).split(u',');
        // With fewer than three fields, value(2) is empty and `to` is invalid.
        const QDateTime to = stampTime(fields.value(2));
        // A gap that has not ended yet (the recording runs) moves nothing.
        if (fields.size() == 3 && to.isValid()) {
            index.gaps << LocalGap{fields[0].toInt(), to};
        }
    }
    return index;
}

QList<qint64> pictureTimes(const LocalIndex& index) {
    QList<qint64> times;
    times.reserve(index.pictures);
    // Whole milliseconds: 30 a second gives 33.
    const qint64 spacing = 1000 / std::max(1, index.picturesPerSecond);
    qint64 anchorMs = 0; // the time of the first picture of the current run
    int anchorPicture = 1;
    qsizetype gap = 0;
    for (int n = 1; n <= index.pictures; ++n) {
        // The gap list is walked once, in order, so gaps are expected with rising `after`. A gap
        // applies only when picture n is the first after it; one whose `after` is already behind
        // is passed without effect.
        while (gap < index.gaps.size() && index.gaps[gap].after < n) {
            if (index.gaps[gap].after == n - 1) {
                const qint64 back = index.start.msecsTo(index.gaps[gap].to);
                // The stream's return never goes back before the pictures already placed.
                const qint64 next = n > 1 ? times.last() + spacing : 0;
                anchorMs = std::max(back, next);
                anchorPicture = n;
            }
            ++gap;
        }
        // Counted from the anchor rather than by adding spacing, so rounding does not add up. At
        // 10 a second, with a gap after picture 5 that ends at 60 s, pictures 1 to 5 sit at 0 to
        // 400 ms and pictures 6 and 7 at 60000 and 60100.
        times << anchorMs + (n - anchorPicture) * 1000 / std::max(1, index.picturesPerSecond);
    }
    return times;
}

QList<QDateTime> localMinutes(const LocalIndex& index) {
    QList<QDateTime> minutes;
    const QList<qint64> times = pictureTimes(index);
    const QDateTime first = minuteOf(index.start);
    // With no pictures, only the start's minute is listed.
    const QDateTime last = minuteOf(index.start.addMSecs(times.isEmpty() ? 0 : times.last()));
    for (QDateTime minute = first; minute <= last; minute = minute.addSecs(60)) {
        minutes << minute;
    }
    return minutes;
}

Plan localPlan(const QString& cameraName, const LocalIndex& index, const QDateTime& from,
               const QDateTime& to) {
    Plan plan;
    plan.cameraName = cameraName;
    plan.pictureMs = 1000 / std::max(1, index.picturesPerSecond);
    const qint64 fromMs = index.start.msecsTo(from);
    // Takes pictures in [from, end of minute to): from 09:47 to 09:49 keeps times before 09:50:00.
    // A `from` before the recording's start gives a negative fromMs and takes everything from its
    // first picture.
    const qint64 toMs = index.start.msecsTo(to) + kMinuteMs;
    const QList<qint64> times = pictureTimes(index);
    const QDir folder(index.folder);
    qint64 firstMs = -1;
    for (int n = 1; n <= times.size(); ++n) {
        const qint64 at = times[n - 1];
        if (at < fromMs || at >= toMs) {
            continue;
        }
        // The first picture in range becomes the plan's start and its zero, so the first piece is
        // at 0. With none in range, the plan has no pieces and an invalid start.
        if (firstMs < 0) {
            firstMs = at;
            plan.start = index.start.addMSecs(at);
        }
        Piece piece;
        piece.kind = Piece::Kind::Jpeg;
        // n counts from 1, matching the numbering pictureTimes uses.
        piece.path = folder.filePath(pictureName(n));
        piece.atMs = at - firstMs;
        // A file that is not there adds 0 bytes, as QFileInfo gives.
        plan.estimatedBytes += QFileInfo(piece.path).size();
        plan.pieces << piece;
    }
    return plan;
}

QString defaultFileName(const QString& cameraName, const QDateTime& firstMinute,
                        const QDateTime& lastMinute, Container container) {
    QString name = cameraName.trimmed();
    for (QChar& c : name) {
        if (c < u' ' || QStringView(u"/\\:*?\"<>|").contains(c)) {
            c = u'_';
        }
    }
    // An empty name, or one starting with a dot, which would make a hidden file, gets "_" in
    // front.
    if (name.isEmpty() || name.startsWith(u'.')) {
        name.prepend(u'_');
    }
    // The end shown is one minute after lastMinute: a stretch 09:47 to 09:49 is named
    // "-0947-0950".
    return name + u'_' + firstMinute.toString(QStringLiteral("yyyyMMdd-hhmm")) + u'-' +
           lastMinute.addSecs(60).toString(QStringLiteral("hhmm")) + suffixOf(container);
}

} // namespace videoexport
