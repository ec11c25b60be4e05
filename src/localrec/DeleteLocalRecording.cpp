#include "DeleteLocalRecording.h"

#include "platform/base/LockedFile.h"
#include "platform/base/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

// The recorder's index file, which marks a folder as one of its recordings.
const QString kRecordingIndexName = QStringLiteral("LRecIndex.ini");

// A line of the log with its line end, as it lies in the file.
struct RawLine {
    qsizetype from = 0;
    qsizetype size = 0; // with the line end
    QByteArray text;    // without it
};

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
    if (canonicalFolder.isEmpty() || canonicalBase.isEmpty() ||
        !canonicalFolder.startsWith(canonicalBase + u'/')) {
        return false;
    }
    const QFileInfo index(QDir(canonicalFolder).filePath(kRecordingIndexName));
    return index.isFile() && !index.isSymLink();
}

FolderOutcome DeleteRecordingFolder(const QString& folder, const QString& base,
                                    const LocalFaultReporter& report) {
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        return FolderOutcome::Deleted;
    }
    if (!IsRecordingFolder(folder, base)) {
        return FolderOutcome::LeftAlone;
    }
    QDir dir(QFileInfo(folder).canonicalFilePath());
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        QFile victim(file.filePath());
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
    const QByteArray wanted = textcodec::toShiftJis(line);
    const QList<RawLine> lines = rawLines(log);
    qsizetype found = -1;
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
    changed.remove(lines[found].from, lines[found].size);
    return changed;
}

std::optional<ErrorInfo> RemoveLocalLogLine(int row, const QString& line) {
    const QString path = localLogPath();
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    return lockedfile::update(
        path, [&](const QByteArray& current) { return WithoutLogLine(current, row, line); });
}
