/*
 * Runs one recording on Qt's event loop. start makes the folder and opens the stream; after that,
 * a single-shot tick timer writes the newest picture at each due tick, a state timer polls LRECST,
 * and a reconnect timer reopens a lost stream. StreamReader's signals drive pictureArrived,
 * streamLost and the refusal, which keep newest_ and the gaps in index_. Every way of ending goes
 * through finish, guarded by ended_, which writes the index, the log line and LRECST "0" in that
 * order and then emits finished.
 */
#include "Recorder.h"

#include "Handshake.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

// A stream that sends nothing this long is lost (a camera sends several pictures a second).
constexpr std::chrono::milliseconds kStallTimeout = 5s;
// Pauses before reconnecting: the first, doubled after each failed attempt up to the longest.
constexpr std::chrono::milliseconds kFirstPause = 1s;
constexpr std::chrono::milliseconds kLongestPause = 30s;
// How often LRECST is read: a stop takes effect well within a second.
constexpr std::chrono::milliseconds kStateCheck = 250ms;
// How often the index tells a watcher the pictures taken so far.
constexpr qint64 kIndexEveryMs = 1000;

void report(const QString& text) {
    std::fprintf(stderr, "lrec: %s\n", text.toLocal8Bit().constData());
}

} // namespace

Recorder::Recorder(const RecordingOrder& order, const QString& programDir, QObject* parent)
    : QObject(parent), order_(order), programDir_(programDir),
      reader_(order.stream, order.user, order.password, kStallTimeout), pause_(kFirstPause) {
    tickTimer_.setSingleShot(true);
    tickTimer_.setTimerType(Qt::PreciseTimer);
    connect(&tickTimer_, &QTimer::timeout, this, &Recorder::tick);
    stateTimer_.setInterval(kStateCheck);
    connect(&stateTimer_, &QTimer::timeout, this, &Recorder::checkState);
    reconnectTimer_.setSingleShot(true);
    connect(&reconnectTimer_, &QTimer::timeout, &reader_, &StreamReader::open);
    connect(&reader_, &StreamReader::picture, this, &Recorder::pictureArrived);
    connect(&reader_, &StreamReader::lost, this, &Recorder::streamLost);
    // A refused account ends the recording at once, and no reconnect is tried.
    connect(&reader_, &StreamReader::refused, this, [this] { finish(Ending::Account); });
}

void Recorder::start() {
    clock_.start();
    startTime_ = QDateTime::currentDateTime();
    ErrorInfo error;
    folder_ = RecordingFolder::make(order_.folder, order_.cameraId, startTime_, error);
    if (!folder_) {
        report(QStringLiteral("cannot make the recording's folder: ") + error.description);
        // Without a folder nothing can be written, so only LRECST "0" with kFolder goes out, and
        // no timer is started.
        endWithoutRecording(exitstatus::kFolder);
        return;
    }
    index_ = {order_.cameraId, order_.picturesPerSecond, order_.minutes, startTime_, 0, {}, {}, {}};
    writeIndex();
    report(QStringLiteral("recording %1 from %2 into %3, %4 a second for %5 minutes")
               .arg(order_.cameraId, order_.stream.toString(QUrl::RemoveUserInfo),
                    QDir::toNativeSeparators(folder_->path()))
               .arg(order_.picturesPerSecond)
               .arg(order_.minutes));
    // Example: 5 minutes at 3 pictures a second gives 900 ticks.
    totalTicks_ = order_.minutes * 60 * order_.picturesPerSecond;
    reader_.open();
    stateTimer_.start();
    scheduleTick();
}

void Recorder::scheduleTick() {
    // Each tick keeps its place on the clock, so the spacing does not drift with the load.
    const qint64 due = qint64(ticks_ + 1) * 1000 / order_.picturesPerSecond;
    tickTimer_.start(std::max<qint64>(0, due - clock_.elapsed()));
}

void Recorder::tick() {
    ++ticks_;
    // newest_ is written once per arrival, so a tick with no new picture writes nothing. None are
    // written before the first picture, since newestTaken_ starts true.
    if (!newestTaken_) {
        newestTaken_ = true;
        if (const auto error = folder_->addPicture(newest_)) {
            report(QStringLiteral("cannot write picture %1: %2")
                       .arg(folder_->pictures() + 1)
                       .arg(error->description));
            finish(Ending::Disk);
            return;
        }
    }
    if (ticks_ >= totalTicks_) {
        finish(Ending::Time);
        return;
    }
    // Between other events the index goes out about once a second; pictureArrived, streamLost and
    // finish write it at once.
    if (clock_.elapsed() - indexWrittenAt_ >= kIndexEveryMs) {
        writeIndex();
    }
    scheduleTick();
}

void Recorder::checkState() {
    if (handshake::readState(programDir_) == u"9") {
        finish(Ending::Stopped);
    }
}

void Recorder::pictureArrived(const QByteArray& jpeg) {
    newest_ = jpeg;
    newestTaken_ = false;
    lastPictureTime_ = startTime_.addMSecs(clock_.elapsed());
    pause_ = kFirstPause;
    // An open gap is the last one with no end time; the first picture after a loss closes it with
    // that picture's time and resets the pause to 1 s.
    if (!index_.gaps.isEmpty() && !index_.gaps.last().to.isValid()) {
        index_.gaps.last().to = lastPictureTime_;
        report(QStringLiteral("the stream is back"));
        writeIndex();
    }
}

void Recorder::streamLost(const QString& reason) {
    if (index_.gaps.isEmpty() || index_.gaps.last().to.isValid()) {
        // A gap opens only once per loss, so failed reconnects do not add more. It holds the
        // number of pictures written so far and starts at the last picture's time, or at the start
        // when none came.
        index_.gaps.append(
            {folder_->pictures(), lastPictureTime_.isValid() ? lastPictureTime_ : startTime_, {}});
        writeIndex();
    }
    report(QStringLiteral("stream lost (%1); trying again in %2 s")
               .arg(reason)
               .arg(double(pause_.count()) / 1000));
    reconnectTimer_.start(pause_);
    // The pauses run 1, 2, 4, 8 and 16 s, then 30 s for every later attempt.
    pause_ = std::min(pause_ * 2, kLongestPause);
}

void Recorder::writeIndex() {
    // The time is noted even when the write fails, so a failing index is retried only a second
    // later.
    indexWrittenAt_ = clock_.elapsed();
    if (const auto error = folder_->writeIndex(index_)) {
        report(QStringLiteral("cannot write the index: ") + error->description);
    }
}

void Recorder::finish(Ending ending) {
    if (ended_) {
        return;
    }
    ended_ = true;
    // The timers stop and the stream closes first, so no tick, poll or reconnect runs while the
    // end is written.
    tickTimer_.stop();
    stateTimer_.stop();
    reconnectTimer_.stop();
    reader_.close();

    static const struct {
        const char* word;
        int status;
    } kEndings[] = {{"time", exitstatus::kTime},
                    {"stopped", exitstatus::kStopped},
                    {"account", exitstatus::kAccount},
                    {"disk", exitstatus::kDisk}};
    // The rows must stay in the order of Ending, because its value picks the row.
    const auto& how = kEndings[static_cast<int>(ending)];
    const qint64 elapsedMs = clock_.elapsed();
    const QDateTime end = startTime_.addMSecs(elapsedMs);
    if (!index_.gaps.isEmpty() && !index_.gaps.last().to.isValid()) {
        index_.gaps.last().to = end;
    }
    index_.ending = QString::fromLatin1(how.word);
    index_.end = end;
    writeIndex();

    // The log line: camera ID, start (yyyyMMddhhmm), seconds recorded, pictures a second,
    // folder, pictures, how it ended, end (yyyyMMddhhmmss).
    const QStringList fields = {order_.cameraId,
                                startTime_.toString(QStringLiteral("yyyyMMddhhmm")),
                                QString::number(elapsedMs / 1000),
                                QString::number(order_.picturesPerSecond),
                                QDir::toNativeSeparators(folder_->path()),
                                QString::number(folder_->pictures()),
                                index_.ending,
                                end.toString(QStringLiteral("yyyyMMddhhmmss"))};
    bool written = true;
    if (const auto error = handshake::appendLogLine(programDir_, fields.join(u','))) {
        report(QStringLiteral("cannot append to LRec.log: ") + error->description);
        written = false;
    }
    // A failed log line still sets LRECST "0", with kFiles as LRECEND, so the client hears of the
    // end.
    if (const auto error =
            handshake::writeEnd(programDir_, written ? how.status : exitstatus::kFiles)) {
        report(QStringLiteral("cannot set LRECST to 0: ") + error->description);
        written = false;
    }
    // The client has its "0": now the end's files are forced to disk, however long a busy disk
    // takes, before the recorder ends.
    if (const auto error = folder_->syncIndex()) {
        report(QStringLiteral("cannot force the index to disk: ") + error->description);
    }
    if (const auto error = handshake::syncEnd(programDir_)) {
        report(QStringLiteral("cannot force the log and settings to disk: ") + error->description);
    }
    report(QStringLiteral("ended (%1): %2 pictures in %3")
               .arg(index_.ending)
               .arg(folder_->pictures())
               .arg(QDir::toNativeSeparators(folder_->path())));
    // The status is kFiles when either the log line or the end could not be written.
    emit finished(written ? how.status : exitstatus::kFiles);
}

void Recorder::endWithoutRecording(int status) {
    ended_ = true;
    if (const auto error = handshake::writeEnd(programDir_, status)) {
        report(QStringLiteral("cannot set LRECST to 0: ") + error->description);
        status = exitstatus::kFiles;
    } else if (const auto error = handshake::syncEnd(programDir_)) {
        report(QStringLiteral("cannot force the settings to disk: ") + error->description);
    }
    emit finished(status);
}
