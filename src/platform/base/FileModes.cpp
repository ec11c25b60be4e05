#include "FileModes.h"

#include <QFile>
#include <sys/stat.h>

namespace filemodes {
namespace {

// The process's umask as the system reports it: asking umask() means setting it, for a moment, for
// every thread of the program.
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) {
                    return static_cast<mode_t>(mask);
                }
            }
        }
    }
    return 022;
}

} // namespace

mode_t forReplacing(const QString& path) {
    struct stat replaced {};
    if (::stat(QFile::encodeName(path).constData(), &replaced) == 0) {
        return replaced.st_mode & 07777;
    }
    return 0666 & ~currentUmask();
}

} // namespace filemodes
