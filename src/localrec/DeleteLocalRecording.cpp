/*
 * Deletes a local recording. First a folder must prove to be the recorder's before its files and
 * the folder itself are removed. Then the recording's line is cut from the Shift JIS log by its
 * byte offsets, which leaves every other line untouched. rawLines supplies those offsets,
 * WithoutLogLine picks the line, and RemoveLocalLogLine applies the change through
 * lockedfile::update.
 */
#include "DeleteLocalRecording.h"

#include "platform/base/LockedFile.h"
#include "platform/base/Profile.h"
#include "platform/base/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

namespace {

// The recorder's index file, which marks a folder as one of its recordings.
const QString kRecordingIndexName = QStringLiteral("LRecIndex.ini");

// A line of the log with its line end, as it lies in the file.
struct RawLine {
    qsizetype from = 0;
    qsizetype size = 0; // with the line end
    QByteArray text;    // without it
};

// Unlike ListedLogLines, this keeps empty lines and goes on past them. For example, "a\r\nb" gives
// {0, 3, "a"} and {3, 1, "b"}.
QList<RawLine> rawLines(const QByteArray& log) {
    QList<RawLine> lines;
    qsizetype from = 0;
    while (from < log.size()) {
        const qsizetype newline = log.indexOf('\n', from);
        const qsizetype next = newline < 0 ? log.size() : newline + 1;
        QByteArray text = log.mid(from, (newline < 0 ? log.size() : newline) - from);
        if (text.endsWith('\r')) {
            text.chop(1);
        }
        lines.append(RawLine{from, next - from, text});
        from = next;
    }
    return lines;
}

} // namespace

bool IsRecordingFolder(const QString& folder, const QString& base) {
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalBase = QFileInfo(base).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. The '/' keeps "/rec2" from
    // counting as below "/rec", and it also rejects a folder that is base itself.
    if (canonicalFolder.isEmpty() || canonicalBase.isEmpty() ||
        !canonicalFolder.startsWith(canonicalBase + u'/')) {
        return false;
    }
    const QFileInfo index(QDir(canonicalFolder).filePath(kRecordingIndexName));
    return index.isFile() && !index.isSymLink();
}

bool IsRecordingFolderOf(const QString& folder, const QString& cameraId, const QString& start) {
    static const QRegularExpression stamp(QStringLiteral("^[0-9]{12}$"));
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // start must be exactly 12 digits, and only the first 12 characters of START are compared.
    if (canonicalFolder.isEmpty() || cameraId.isEmpty() || !stamp.match(start).hasMatch()) {
        return false;
    }
    const QString indexPath = QDir(canonicalFolder).filePath(kRecordingIndexName);
    const QFileInfo index(indexPath);
    if (!index.isFile() || index.isSymLink()) {
        return false;
    }
    const QString section = QStringLiteral("LREC");
    return profile::readString(indexPath, section, QStringLiteral("CAMERA"), {}) == cameraId &&
           profile::readString(indexPath, section, QStringLiteral("START"), {}).left(12) == start;
}

FolderOutcome DeleteRecordingFolder(const QString& folder, const QString& base,
                                    const QString& cameraId, const QString& start,
                                    const LocalFaultReporter& report) {
    // A missing folder, or an empty path, is treated as already deleted.
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        return FolderOutcome::Deleted;
    }
    if (!IsRecordingFolder(folder, base) && !IsRecordingFolderOf(folder, cameraId, start)) {
        return FolderOutcome::LeftAlone;
    }
    // The canonical path is used, so a linked folder is resolved to its target.
    QDir dir(QFileInfo(folder).canonicalFilePath());
    // Only entries directly inside are listed; a subfolder stays, and it makes rmdir fail.
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        QFile victim(file.filePath());
        // A failed file is reported and the rest are still tried, and the outcome stays Deleted.
        if (!victim.remove()) {
            report(ErrorInfo{victim.error(),
                             victim.errorString() + QStringLiteral(": ") + file.filePath()});
        }
    }
    if (!dir.rmdir(dir.path())) {
        report(ErrorInfo{QFileDevice::RemoveError,
                         QStringLiteral("フォルダを削除できません。: ") + dir.path()});
    }
    return FolderOutcome::Deleted;
}

std::optional<QByteArray> WithoutLogLine(const QByteArray& log, int row, const QString& line) {
    // The comparison is made on bytes in Shift JIS, the log's own encoding.
    const QByteArray wanted = textcodec::toShiftJis(line);
    const QList<RawLine> lines = rawLines(log);
    qsizetype found = -1;
    // row counts from 1. If the log changed after listing (for example, row 3 now holds another
    // line), the first line matching wanted is taken instead.
    if (row >= 1 && row <= lines.size() && lines[row - 1].text == wanted) {
        found = row - 1;
    } else {
        for (qsizetype i = 0; i < lines.size() && found < 0; ++i) {
            if (lines[i].text == wanted) {
                found = i;
            }
        }
    }
    if (found < 0) {
        return std::nullopt;
    }
    QByteArray changed = log;
    // The cut includes the line end, so no empty line is left behind.
    changed.remove(lines[found].from, lines[found].size);
    return changed;
}

std::optional<ErrorInfo> RemoveLocalLogLine(int row, const QString& line) {
    const QString path = localLogPath();
    // Without a log file there is nothing to remove, and no error is reported.
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    return lockedfile::update(
        path, [&](const QByteArray& current) { return WithoutLogLine(current, row, line); });
}
