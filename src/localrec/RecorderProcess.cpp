/*
 * Finds the recorder executable, starts it detached with the camera's account in its environment,
 * and later tests by process ID whether it still runs. The PID that StartRecorder returns is the
 * one ProcessRuns checks.
 */
#include "RecorderProcess.h"

#include "lrec/RecordingOrder.h"
#include "platform/base/ProgramServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <csignal>

QStringList RecorderPlaces() {
    return {program::programPath(QStringLiteral("lrec")),
            QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../lib/kanshiro/lrec"))};
}

std::optional<QString> RecorderProgram() {
    for (const QString& place : RecorderPlaces()) {
        const QFileInfo file(place);
        // A directory or a file without execute permission is skipped, and the next place is
        // tried.
        if (file.isFile() && file.isExecutable()) {
            return place;
        }
    }
    return std::nullopt;
}

std::optional<qint64> StartRecorder(const QString& program, const QString& argument,
                                    const QString& user, const QString& password,
                                    ErrorInfo& error) {
    const QString programDir = program::programDir();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KANSHIRO_PROGRAM_DIR"), programDir);
    environment.insert(QString::fromLatin1(kUserVariable), user);
    environment.insert(QString::fromLatin1(kPasswordVariable), password);
    QProcess process;
    process.setProgram(program);
    process.setArguments({argument});
    process.setWorkingDirectory(programDir);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    // Detached, the recorder outlives the client. On failure the QProcess error code and text go
    // back through error.
    if (!process.startDetached(&pid)) {
        error = {static_cast<int>(process.error()), process.errorString()};
        return std::nullopt;
    }
    return pid;
}

bool ProcessRuns(qint64 pid) {
    // Signal 0 only probes. EPERM means the process exists under another user, so it counts as
    // running.
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) {
        return false;
    }
    // A process that has ended but was not yet reaped still answers the signal test.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    // The state letter sits two bytes after the last ')', because the name may itself hold ')' or
    // spaces. For "123 (lrec) Z 1", afterName is 9 and mid(11, 1) is "Z", a zombie.
    return afterName < 0 || line.mid(afterName + 2, 1) != "Z";
}
