#pragma once

// The client as the operating system sees it: this process and every process it started (the
// browser engine's), without the demo service, with their memory and processor time.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdio>
#include <unistd.h>

struct Memory {
    int processes = 0;
    double rssMb = 0;
    double pssMb = 0;
};

inline QByteArray readProc(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A figure ("Rss", "Pss") of /proc/PID/smaps_rollup, in MB.
inline double rollupMb(qint64 pid, const QByteArray& name) {
    for (const QByteArray& line :
         readProc(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)).split('\n')) {
        if (line.startsWith(name + ':')) {
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    return 0;
}

inline qint64 parentOf(qint64 pid) {
    const QByteArray stat = readProc(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end < 0 ? -1 : stat.mid(end + 2).split(' ').value(1).toLongLong();
}

// The demo service: this process starts it, but it is no part of the client.
inline qint64 gServicePid = -1;

inline void setServiceProcess(qint64 pid) {
    gServicePid = pid;
}

// This process and every process below it (the engine's), each once, without the demo service.
inline QList<qint64> clientProcesses() {
    QList<qint64> family = {::getpid()};
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& entry : entries) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            if (isPid && pid != gServicePid && !family.contains(pid) &&
                family.contains(parentOf(pid))) {
                family.append(pid);
                grew = true;
            }
        }
    }
    return family;
}

inline Memory clientMemory() {
    Memory memory;
    for (const qint64 pid : clientProcesses()) {
        ++memory.processes;
        memory.rssMb += rollupMb(pid, "Rss");
        memory.pssMb += rollupMb(pid, "Pss");
    }
    return memory;
}

// The processor time (user and system) the client and its engine processes have used so far, in
// ms, with that of the processes that have ended and been waited for by one of them (the
// renderer of pages that closed counts in its zygote's children's time).
inline double clientCpuMs() {
    static const double msPerTick = 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    double ticks = 0;
    for (const qint64 pid : clientProcesses()) {
        const QByteArray stat = readProc(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        for (const int field : {11, 12, 13, 14}) { // utime, stime, cutime, cstime
            ticks += fields.value(field).toDouble();
        }
    }
    return ticks * msPerTick;
}

inline void printMemory(const char* label, const Memory& memory) {
    std::printf("%-34s %2d processes  RSS %7.1f MB  PSS %7.1f MB\n", label, memory.processes,
                memory.rssMb, memory.pssMb);
}

// One line per process of the client: its kind (the engine's --type, or the program's name) and
// its PSS.
inline void printProcesses() {
    for (const qint64 pid : clientProcesses()) {
        const QList<QByteArray> args =
            readProc(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
        QByteArray kind = args.value(0).mid(args.value(0).lastIndexOf('/') + 1);
        for (const QByteArray& arg : args) {
            if (arg.startsWith("--type=")) {
                kind = arg.mid(7);
            }
        }
        std::printf("  process %7lld  %-22s PSS %7.1f MB\n", static_cast<long long>(pid),
                    kind.constData(), rollupMb(pid, "Pss"));
    }
}
