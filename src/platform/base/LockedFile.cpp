#include "LockedFile.h"

#include "FileModes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lockedfile {

namespace {

// A change holds the lock for a read and a write of a small file; a holder that keeps it this
// long is stuck, and the caller hears so instead of waiting for ever.
constexpr int kLockWaitMs = 5000;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The exclusive lock on the lock file of a folder, held while the object lives.
class FolderLock {
public:
    explicit FolderLock(const QString& folder) : path_(folder + u'/' + kLockName) {
        // Close-on-exec: a program started while the lock is held (the recorder) must not keep
        // the lock through an inherited descriptor.
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = ErrorInfo{QFileDevice::OpenError,
                               QStringLiteral("ロックファイルを開けません。: ") + path_ +
                                   QStringLiteral(" (") + systemError(errno) + u')'};
            return;
        }
        const QDeadlineTimer deadline(kLockWaitMs);
        unsigned long pauseMs = 1;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
                error_ = ErrorInfo{QFileDevice::OpenError,
                                   QStringLiteral("ファイルを他のプログラムが更新中です。: ") +
                                       path_ + QStringLiteral(" (") + systemError(errno) + u')'};
                ::close(fd_);
                fd_ = -1;
                return;
            }
            QThread::msleep(pauseMs);
            pauseMs = std::min(pauseMs * 2, 16ul);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) {
            ::close(fd_); // releases the lock
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::optional<ErrorInfo>& error() const { return error_; }

private:
    QString path_;
    int fd_ = -1;
    std::optional<ErrorInfo> error_;
};

} // namespace

std::optional<ErrorInfo> update(const QString& path, const Change& change, Sync sync) {
    const FolderLock lock(QFileInfo(path).absolutePath());
    if (lock.error()) {
        return lock.error();
    }
    QByteArray current;
    QFile file(path);
    if (file.exists()) {
        // A file that exists but cannot be read is never replaced by a change of nothing.
        if (!file.open(QIODevice::ReadOnly)) {
            return ErrorInfo{file.error(), file.errorString()};
        }
        current = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            return ErrorInfo{file.error(), file.errorString()};
        }
    }
    const std::optional<QByteArray> changed = change(current);
    if (!changed) {
        return std::nullopt;
    }
    return replace(path, *changed, sync);
}

std::optional<ErrorInfo> replace(const QString& path, const QByteArray& contents, Sync sync) {
    if (sync == Sync::Now) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
            !file.commit()) {
            return ErrorInfo{file.error(), file.errorString()};
        }
        return std::nullopt;
    }
    // As QSaveFile does, without forcing the contents to disk before the rename.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        return ErrorInfo{file.error(), file.errorString()};
    }
    if (::fchmod(file.handle(), filemodes::forReplacing(path)) != 0 ||
        file.write(contents) != contents.size() || !file.flush()) {
        return ErrorInfo{QFileDevice::WriteError,
                         file.errorString() + QStringLiteral(" (") + systemError(errno) + u')'};
    }
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(path).constData()) != 0) {
        return ErrorInfo{QFileDevice::RenameError,
                         QStringLiteral("ファイルを置き換えられません。: ") + path +
                             QStringLiteral(" (") + systemError(errno) + u')'};
    }
    file.setAutoRemove(false); // it is the file now
    return std::nullopt;
}

std::optional<ErrorInfo> syncToDisk(const QString& path) {
    for (const QString& name : {path, QFileInfo(path).absolutePath()}) {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            const int error = errno;
            if (fd >= 0) {
                ::close(fd);
            }
            return ErrorInfo{QFileDevice::WriteError,
                             name + QStringLiteral(" (") + systemError(error) + u')'};
        }
        ::close(fd);
    }
    return std::nullopt;
}

} // namespace lockedfile
