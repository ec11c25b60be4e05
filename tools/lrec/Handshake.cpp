/*
 * Handles the recorder's side of the handshake files in the program folder: LRECST and LRECEND in
 * Inet.ini through profile, and LRec.log. Every change goes through lockedfile::update, which
 * passes the current bytes to a lambda and writes what the lambda returns. writeEnd and
 * appendLogLine leave the flush to syncEnd, which runs after them.
 */
#include "Handshake.h"

#include "platform/base/LockedFile.h"
#include "platform/base/Profile.h"
#include "platform/base/TextCodec.h"

#include <QDir>
#include <QFile>

namespace handshake {

namespace {

const QString kSection = QStringLiteral("SYSTEM");
const QString kStateKey = QStringLiteral("LRECST");
const QString kEndKey = QStringLiteral("LRECEND");

QString settingsPath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("Inet.ini"));
}

} // namespace

QString programDir() {
    // A relative KANSHIRO_PROGRAM_DIR is made absolute against the working folder at the time of
    // the call.
    const QString set = qEnvironmentVariable("KANSHIRO_PROGRAM_DIR");
    return set.isEmpty() ? QDir::currentPath() : QDir(set).absolutePath();
}

QString readState(const QString& programDir) {
    return profile::readString(settingsPath(programDir), kSection, kStateKey, {}).trimmed();
}

std::optional<ErrorInfo> writeState(const QString& programDir, const QString& value) {
    return profile::writeString(settingsPath(programDir), kSection, kStateKey, value);
}

std::optional<ErrorInfo> writeEnd(const QString& programDir, int exitStatus) {
    return lockedfile::update(
        settingsPath(programDir),
        [&](const QByteArray& current) {
            // LRECEND is set first and LRECST second on the same bytes, and both land in a single
            // rewrite of the file under one lock.
            return std::optional(profile::withString(
                profile::withString(current, kSection, kEndKey, QString::number(exitStatus)),
                kSection, kStateKey, QStringLiteral("0")));
        },
        lockedfile::Sync::Later);
}

std::optional<ErrorInfo> syncEnd(const QString& programDir) {
    const QString log = QDir(programDir).filePath(QStringLiteral("LRec.log"));
    if (QFile::exists(log)) {
        if (auto error = lockedfile::syncToDisk(log)) {
            return error;
        }
    }
    return lockedfile::syncToDisk(settingsPath(programDir));
}

std::optional<ErrorInfo> appendLogLine(const QString& programDir, const QString& line) {
    const QByteArray added = textcodec::toShiftJis(line) + "\r\n";
    return lockedfile::update(
        QDir(programDir).filePath(QStringLiteral("LRec.log")),
        [&](QByteArray log) {
            // Example: the log "a\r\n\r\n" becomes "a", then "a\r\n" followed by the new line and
            // its "\r\n"; an empty log gets only the new line.
            while (log.endsWith('\n') || log.endsWith('\r')) {
                log.chop(1);
            }
            if (!log.isEmpty()) {
                log += "\r\n";
            }
            return std::optional(log + added);
        },
        lockedfile::Sync::Later);
}

} // namespace handshake
