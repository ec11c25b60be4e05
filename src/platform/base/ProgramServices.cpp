#include "ProgramServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace program {

namespace {

std::function<void()>& endHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

Version version() {
    return {KANSHIRO_VERSION_MAJOR, KANSHIRO_VERSION_MINOR, KANSHIRO_VERSION_REVISION};
}

QString programDir() {
    const QString overridden = qEnvironmentVariable("KANSHIRO_PROGRAM_DIR");
    if (!overridden.isEmpty()) {
        return QDir(overridden).absolutePath();
    }
    return QCoreApplication::applicationDirPath();
}

QString programPath(const QString& name) {
    return QDir(programDir()).filePath(name);
}

bool previousInstance() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    // Held for the life of the process; a crashed holder's stale lock is taken over.
    static QLockFile lock(QDir(folder).filePath(QStringLiteral("kanshiro.lock")));
    lock.setStaleLockTime(0);
    return !lock.isLocked() && !lock.tryLock(0);
}

void endProgram() {
    if (endHook()) {
        endHook()();
    }
    std::fflush(nullptr);
    ::_exit(0);
}

void setEndHook(std::function<void()> hook) {
    endHook() = std::move(hook);
}

} // namespace program
