#include "ExportJob.h"

#include "GapPicture.h"
#include "platform/base/FileModes.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace videoexport {

namespace {

// How often the copy reports its progress.
constexpr qint64 kProgressEveryMs = 100;
// A piece of a stored recording: one minute.
constexpr qint64 kMinuteMs = 60 * 1000;

// Forces a file's bytes to disk, so the rename never publishes a file the disk does not hold.
bool syncToDisk(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

// Within this time of its making a temporary file may not be locked yet by the export that made it.
constexpr qint64 kYoungestAbandonedSecs = 60;

// Removes the hidden temporary files that exports ended by a crash left in folder: only names of
// the export's own pattern, and only files no export holds (a running one keeps its file locked).
void removeAbandonedParts(const QDir& folder) {
    static const QRegularExpression own(QStringLiteral(R"(^\..+\.[A-Za-z0-9]{6}\.part$)"));
    const QDateTime youngest = QDateTime::currentDateTime().addSecs(-kYoungestAbandonedSecs);
    for (const QFileInfo& part : folder.entryInfoList(
             {QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!own.match(part.fileName()).hasMatch() || part.lastModified() > youngest) {
            continue;
        }
        const QByteArray path = QFile::encodeName(part.absoluteFilePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.constData());
        }
        ::close(fd);
    }
}

} // namespace

ExportJob::ExportJob(Plan plan, QString target, Container container, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), target_(std::move(target)), container_(container) {
    transfer_.setParent(this);
    connect(&transfer_, &HttpTransfer::finished, this, &ExportJob::onFetched);
}

ExportJob::~ExportJob() {
    raiseCancel();
    if (worker_.joinable()) {
        worker_.join();
    }
    releasePart();
}

void ExportJob::releasePart() {
    if (partLock_ >= 0) {
        ::close(partLock_);
        partLock_ = -1;
    }
}

void ExportJob::start() {
    running_ = true;
    result_ = {};
    result_.missingMinutes = plan_.missingMinutes;
    // The temporary name is taken now, in the target's folder, so the rename stays on one disk.
    const QFileInfo target(target_);
    removeAbandonedParts(target.absoluteDir());
    QTemporaryFile temporary(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() +
                                                           QStringLiteral(".XXXXXX.part")));
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        Result failed = result_;
        failed.reason = QStringLiteral("フォルダに書き込めません: ") + temporary.errorString();
        QMetaObject::invokeMethod(
            this, [this, failed] { end(failed); }, Qt::QueuedConnection);
        return;
    }
    const QString path = temporary.fileName();
    // Held until the export ends: the file is in use, and no other export's clean-up removes it.
    partLock_ = ::dup(temporary.handle());
    ::flock(partLock_, LOCK_EX);
    // The temporary file is its owner's only; the finished one the user's as any file they make.
    ::fchmod(temporary.handle(), filemodes::forReplacing(target_));
    temporary.close();
    worker_ = std::thread([this, path] { run(path); });
    fetchNext();
}

void ExportJob::cancel() {
    raiseCancel();
    transfer_.cancel();
}

void ExportJob::raiseCancel() {
    // Set under the lock the copy's wait checks it with: set between that check and the wait's
    // sleep, the wake-up would be lost and the copy would wait for ever.
    {
        const std::lock_guard lock(mutex_);
        cancel_ = true;
    }
    arrived_.notify_all();
}

void ExportJob::stopWithReason(const QString& reason) {
    {
        const std::lock_guard lock(mutex_);
        if (failure_.isEmpty()) {
            failure_ = reason;
        }
    }
    arrived_.notify_all();
}

void ExportJob::fetchNext() {
    if (cancel_ || fetching_ >= 0 || !running_) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (!failure_.isEmpty() || fetchedCount_ - consumed_ >= kFetchAhead) {
            return;
        }
    }
    while (nextFetch_ < plan_.pieces.size() && plan_.pieces[nextFetch_].url.isEmpty()) {
        ++nextFetch_;
    }
    if (nextFetch_ >= plan_.pieces.size()) {
        return;
    }
    fetching_ = nextFetch_++;
    transfer_.setUrl(plan_.pieces[fetching_].url);
    transfer_.setMaxBodySize(kMaxMinuteBytes);
    transfer_.start();
}

void ExportJob::onFetched() {
    const int piece = std::exchange(fetching_, -1);
    if (piece < 0) {
        return;
    }
    if (const auto& error = transfer_.error()) {
        if (!cancel_) {
            const QDateTime minute = plan_.start.addMSecs(plan_.pieces[piece].atMs);
            stopWithReason(
                QStringLiteral("%1 の録画ファイルを取得できません (%2)")
                    .arg(minute.toString(QStringLiteral("yyyy/MM/dd hh:mm")), error->description));
        }
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        fetched_[piece] = transfer_.body();
        ++fetchedCount_;
    }
    arrived_.notify_all();
    fetchNext();
}

bool ExportJob::waitForPiece(int i, QByteArray& bytes) {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return cancel_ || !failure_.isEmpty() || fetched_.contains(i); });
    if (cancel_ || !failure_.isEmpty()) {
        return false;
    }
    bytes = std::move(fetched_[i]);
    fetched_.erase(i);
    ++consumed_;
    return true;
}

void ExportJob::run(QString temporary) {
    Result result;
    result.missingMinutes = plan_.missingMinutes;
    QString error;
    auto muxer = Muxer::open(temporary, container_, plan_.cameraName, plan_.start, error);
    const qsizetype total = std::max<qsizetype>(1, plan_.pieces.size() - plan_.missingMinutes);
    qsizetype done = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    bool ok = muxer != nullptr;
    for (qsizetype i = 0; ok && i < plan_.pieces.size(); ++i) {
        const Piece& piece = plan_.pieces[i];
        if (cancel_) {
            ok = false;
            break;
        }
        switch (piece.kind) {
        case Piece::Kind::Missing:
            if (i == 0 || plan_.pieces[i - 1].kind != Piece::Kind::Missing) {
                ok = addGapPicture(*muxer, i, error);
                ++result.gapPictures;
            }
            continue;
        case Piece::Kind::Jpeg: {
            QFile file(piece.path);
            if (!file.open(QIODevice::ReadOnly)) {
                error = QDir::toNativeSeparators(piece.path) + QStringLiteral(" を読めません (") +
                        file.errorString() + u')';
                ok = false;
                break;
            }
            ok = muxer->addJpeg(file.readAll(), piece.atMs, plan_.pictureMs, error);
            break;
        }
        case Piece::Kind::Avi:
            if (!piece.path.isEmpty()) {
                ok = muxer->addAviFile(piece.path, piece.atMs, error);
            } else {
                QByteArray bytes;
                if (!waitForPiece(static_cast<int>(i), bytes)) {
                    ok = false;
                    break;
                }
                // The fetch may go on with the next minute now.
                QMetaObject::invokeMethod(this, &ExportJob::fetchNext, Qt::QueuedConnection);
                const QDateTime minute = plan_.start.addMSecs(piece.atMs);
                ok = muxer->addAvi(bytes, piece.atMs, error);
                if (!ok) {
                    error = minute.toString(QStringLiteral("yyyy/MM/dd hh:mm ")) + error;
                }
            }
            break;
        }
        ++done;
        if (sinceReport.elapsed() >= kProgressEveryMs || done == total) {
            sinceReport.restart();
            const qint64 bytes = muxer->bytesWritten();
            const double fraction = double(done) / double(total);
            QMetaObject::invokeMethod(
                this, [this, bytes, fraction] { emit progress(bytes, fraction); },
                Qt::QueuedConnection);
        }
    }
    if (ok) {
        ok = muxer->finish(error);
    }
    result.frames = muxer ? muxer->frames() - result.gapPictures : 0;
    if (ok) {
        result.bytes = QFileInfo(temporary).size();
        if (!syncToDisk(temporary) || std::rename(QFile::encodeName(temporary).constData(),
                                                  QFile::encodeName(target_).constData()) != 0) {
            error = QStringLiteral("ファイルを仕上げられません: ") +
                    QString::fromLocal8Bit(std::strerror(errno));
            ok = false;
        }
    }
    muxer.reset(); // closes the file before it goes
    if (!ok) {
        QFile::remove(temporary);
        const std::lock_guard lock(mutex_);
        result.cancelled = cancel_ && failure_.isEmpty();
        result.reason = !failure_.isEmpty() ? failure_ : error;
    }
    result.ok = ok;
    QMetaObject::invokeMethod(
        this, [this, result] { end(result); }, Qt::QueuedConnection);
}

bool ExportJob::addGapPicture(Muxer& muxer, qsizetype first, QString& error) const {
    qsizetype after = first;
    while (after < plan_.pieces.size() && plan_.pieces[after].kind == Piece::Kind::Missing) {
        ++after;
    }
    const qint64 fromMs = plan_.pieces[first].atMs;
    const qint64 toMs = after < plan_.pieces.size() ? plan_.pieces[after].atMs
                                                    : plan_.pieces[after - 1].atMs + kMinuteMs;
    const QSize size = muxer.pictureSize().isEmpty() ? kGapPictureSize : muxer.pictureSize();
    const QByteArray picture =
        gapPicture(size, plan_.start.addMSecs(fromMs), plan_.start.addMSecs(toMs));
    return muxer.addJpeg(picture, fromMs, toMs - fromMs, error);
}

void ExportJob::end(Result result) {
    if (worker_.joinable()) {
        worker_.join();
    }
    transfer_.cancel();
    releasePart();
    result_ = std::move(result);
    running_ = false;
    emit finished();
}

} // namespace videoexport
