/*
 * Builds and fills a recording's folder. make picks a fresh folder name from the camera ID and
 * start time, addPicture writes numbered JPEG files one after another, and writeIndex renders a
 * RecordingIndex through indexText into the INI file. The counter pictures_ is the state they
 * share: it names the next file, moves on only after a whole write, and is what writeIndex records
 * as the picture count. syncIndex is a separate later step that forces the written index to disk.
 */
#include "RecordingFolder.h"

#include "platform/base/LockedFile.h"
#include "platform/base/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString stamp(const QDateTime& time) {
    // An invalid time gives an empty value, so a running recording writes "END=" and an open gap
    // ends in a bare comma.
    return time.isValid() ? time.toString(QStringLiteral("yyyyMMddhhmmss")) : QString();
}

} // namespace

QByteArray indexText(const RecordingIndex& index) {
    QStringList lines = {
        QStringLiteral("[LREC]"),
        QStringLiteral("CAMERA=") + index.cameraId,
        QStringLiteral("RATE=%1").arg(index.picturesPerSecond),
        QStringLiteral("MINUTES=%1").arg(index.minutes),
        QStringLiteral("START=") + stamp(index.start),
        QStringLiteral("PICTURES=%1").arg(index.pictures),
        QStringLiteral("STATE=") +
            (index.ending.isEmpty() ? QStringLiteral("RECORDING") : QStringLiteral("ENDED")),
        QStringLiteral("END=") + stamp(index.end),
        QStringLiteral("ENDING=") + index.ending,
        QStringLiteral("GAPS=%1").arg(index.gaps.size()),
    };
    // Gap keys count from 1: a first gap after picture 42 writes "GAP1=42,from,to", with to empty
    // while the gap lasts.
    for (qsizetype i = 0; i < index.gaps.size(); ++i) {
        const RecordingGap& gap = index.gaps[i];
        lines << QStringLiteral("GAP%1=%2,%3,%4")
                     .arg(i + 1)
                     .arg(gap.after)
                     .arg(stamp(gap.from), stamp(gap.to));
    }
    // Every line, the last included, ends in CR LF before the text is converted.
    return textcodec::toShiftJis(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString pictureName(int number) {
    // Zero-padded to seven digits: 42 gives "0000042.jpg".
    return QStringLiteral("%1.jpg").arg(number, 7, 10, QLatin1Char('0'));
}

std::optional<RecordingFolder> RecordingFolder::make(const QString& base, const QString& cameraId,
                                                     const QDateTime& start, ErrorInfo& error) {
    const QDir parent(base);
    // Checked first, so a base that has gone is reported as an open error and nothing is made.
    if (!QFileInfo(base).isDir()) {
        error = {QFileDevice::OpenError, QStringLiteral("no folder ") + base};
        return std::nullopt;
    }
    const QString name = cameraId + u'_' + stamp(start);
    // Tries the plain name, then "_2" up to "_999"; a second recording of camera C1 started in the
    // same second gets "C1_stamp_2".
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? name : name + QStringLiteral("_%1").arg(n);
        // mkdir fails on a name that exists, so a recording never shares a folder.
        if (parent.mkdir(candidate)) {
            return RecordingFolder(QDir::cleanPath(parent.absoluteFilePath(candidate)));
        }
        // When mkdir failed yet the name is still absent, the cause is not a clash, so later
        // numbers would fail too.
        if (!parent.exists(candidate)) {
            break;
        }
    }
    // Reached both on that failure and when all 999 names are taken.
    error = {QFileDevice::WriteError, QStringLiteral("cannot make a folder in ") + base};
    return std::nullopt;
}

std::optional<ErrorInfo> RecordingFolder::addPicture(const QByteArray& jpeg) {
    QFile file(QDir(path_).filePath(pictureName(pictures_ + 1)));
    // NewOnly makes the open fail rather than overwrite a picture already there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return ErrorInfo{file.error(), file.errorString()};
    }
    // A short write or failed flush removes the file; the error is read before close, which could
    // change it.
    if (file.write(jpeg) != jpeg.size() || !file.flush()) {
        const ErrorInfo error{file.error(), file.errorString()};
        file.close();
        file.remove();
        return error;
    }
    file.close();
    // Advanced only on success, so a failed picture's number is used again by the next call.
    ++pictures_;
    return std::nullopt;
}

std::optional<ErrorInfo> RecordingFolder::writeIndex(RecordingIndex index) const {
    // The caller's count is ignored; the count written is always pictures_.
    index.pictures = pictures_;
    return lockedfile::replace(QDir(path_).filePath(kIndexName), indexText(index),
                               lockedfile::Sync::Later);
}

std::optional<ErrorInfo> RecordingFolder::syncIndex() const {
    return lockedfile::syncToDisk(QDir(path_).filePath(kIndexName));
}
