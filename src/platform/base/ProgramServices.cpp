#include "ProgramServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

// An installation puts the executable in PREFIX/bin, shipped files in PREFIX/share/kanshiro
// and the master settings copy in PREFIX/etc/kanshiro, or in /etc/kanshiro beside PREFIX /usr
// (also below an unpacked package's root). The installation is the one whose master copy exists.
QString installedEtcDir() {
    const QDir prefix(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    for (const QString& etc : {QStringLiteral("../etc/kanshiro"), QStringLiteral("etc/kanshiro")}) {
        if (QFileInfo::exists(prefix.filePath(etc + QStringLiteral("/Inet.iniorg")))) {
            return QDir::cleanPath(prefix.filePath(etc));
        }
    }
    return {};
}

} // namespace

QString chooseProgramDir(const FolderFacts& facts) {
    if (!facts.override.isEmpty()) {
        return QDir(facts.override).absolutePath();
    }
    if (facts.executableDirWritable && !facts.installed) {
        return facts.executableDir;
    }
    return QDir(facts.userDataDir).filePath(QStringLiteral("kanshiro"));
}

Version version() {
    return {KANSHIRO_VERSION_MAJOR, KANSHIRO_VERSION_MINOR, KANSHIRO_VERSION_REVISION};
}

QString programDir() {
    const QString executableDir = QCoreApplication::applicationDirPath();
    const QString chosen =
        chooseProgramDir({qEnvironmentVariable("KANSHIRO_PROGRAM_DIR"), executableDir,
                          QFileInfo(executableDir).isWritable(), !installedEtcDir().isEmpty(),
                          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)});
    if (chosen != executableDir) {
        QDir().mkpath(chosen);
    }
    return chosen;
}

QString masterSettingsPath() {
    const QString etc = installedEtcDir();
    return etc.isEmpty() ? programPath(QStringLiteral("Inet.iniorg"))
                         : QDir(etc).filePath(QStringLiteral("Inet.iniorg"));
}

QString shippedFilePath(const QString& name) {
    if (installedEtcDir().isEmpty()) {
        return programPath(name);
    }
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kanshiro"))
        .filePath(name);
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
