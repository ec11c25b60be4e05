/*
 * Plays an address in this widget through a QMediaPlayer, while keeping the rules for source
 * changes, playback, speed and status in one place. load stores the address and applies it at
 * once, unless the settling timer that pause starts is running; in that case the timer's timeout
 * applies it. An https address goes through fetchCopy and onCopyFetched, which write the body to a
 * temporary file and give the player that file's local address; a play() asked for during the
 * fetch is kept in playWhenFetched_. updateStatus folds the engine's state, the fetch and failed_
 * into one Status, which is emitted only when it changes.
 */
#include "MediaPlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <utility>

namespace {

// How long the engine (GStreamer) takes to let go of a player that left playback: it needs the
// user-interface thread for it, and a change of address before that waits up to 300 ms for it.
constexpr int kSettlingMs = 100;
// The largest file fetched into a local copy: a minute of recording is a few MB.
constexpr qint64 kLargestCopy = 256 * 1024 * 1024;

// The scheme is compared without regard to case, so "HTTPS" is fetched too.
bool isHttps(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

} // namespace

MediaPlayer::MediaPlayer(QWidget* parent) : QVideoWidget(parent), player_(new QMediaPlayer(this)) {
    player_->setObjectName(QStringLiteral("player"));
    player_->setVideoOutput(this);
    // A single shot: one timeout after the last pause applies whatever address is pending at that
    // moment.
    settling_.setSingleShot(true);
    settling_.setInterval(kSettlingMs);
    connect(&settling_, &QTimer::timeout, this, &MediaPlayer::applySource);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &MediaPlayer::updateStatus);
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &MediaPlayer::updateStatus);
    connect(&fetch_, &HttpTransfer::finished, this, &MediaPlayer::onCopyFetched);
    // Only a real error sets failed_, and updateStatus then reports Failed whatever the media
    // status says, until a new source or fetch clears the flag.
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError) {
            failed_ = true;
            updateStatus();
        }
    });
}

void MediaPlayer::load(const QString& url) {
    url_ = url;
    sourcePending_ = true;
    // While settling runs, only the address is stored, and the timeout applies it; several loads
    // in that time apply just the last one.
    if (!settling_.isActive()) {
        applySource();
    }
}

void MediaPlayer::applySource() {
    // When play() has already applied the address, the timer's later call does nothing.
    if (!sourcePending_) {
        return;
    }
    sourcePending_ = false;
    const QUrl wanted(url_);
    if (!isHttps(wanted)) {
        setPlayerSource(wanted);
    } else if (copyOf_ != wanted || failed_) {
        fetchCopy(wanted);
    } else {
        setPlayerSource(QUrl::fromLocalFile(copy_->fileName()));
    }
}

void MediaPlayer::setPlayerSource(const QUrl& source) {
    dropFetch();
    playWhenFetched_ = false;
    // If the source is the same but failed, it is cleared first, so the player is handed a changed
    // source and takes the address afresh.
    if (player_->source() != source || failed_) {
        // An address that failed before is asked for afresh: it may play now.
        failed_ = false;
        if (player_->source() == source) {
            player_->setSource(QUrl());
        }
        player_->setSource(source);
    } else if (player_->position() != 0) {
        player_->setPosition(0);
    }
}

void MediaPlayer::dropFetch() {
    fetching_.clear(); // first, so that the cancelled fetch's end is not taken for its result
    fetch_.cancel();
}

void MediaPlayer::fetchCopy(const QUrl& source) {
    dropFetch();
    // failed_ is cleared so that updateStatus, where failed_ outranks a running fetch, reports
    // Loading during the fetch.
    failed_ = false;
    fetching_ = source;
    fetch_.setUrl(source.toString());
    // The body is capped at kLargestCopy, 256 * 1024 * 1024 = 268435456 bytes.
    fetch_.setMaxBodySize(kLargestCopy);
    fetch_.start();
    updateStatus();
}

void MediaPlayer::onCopyFetched() {
    if (fetching_.isEmpty()) {
        return; // cancelled for another address
    }
    // Both the fetch and the deferred play are taken and cleared before any early return, so
    // nothing later sees a fetch under way.
    const QUrl fetched = std::exchange(fetching_, QUrl());
    const bool play = std::exchange(playWhenFetched_, false);
    // The file name keeps the suffix of the address path; for a path ending in ".avi", the copy
    // ends in ".avi".
    auto copy = std::make_unique<QTemporaryFile>(QDir::temp().filePath(
        QStringLiteral("kanshiro-XXXXXX.") + QFileInfo(fetched.path()).suffix()));
    // On any error or short write, the new file is dropped when copy goes out of scope, and copy_
    // and copyOf_ stay as they were.
    if (fetch_.error() || !copy->open() || copy->write(fetch_.body()) != fetch_.body().size() ||
        !copy->flush()) {
        failed_ = true;
        player_->setSource(QUrl()); // nothing of the address before plays in its place
        updateStatus();
        return;
    }
    copy_ = std::move(copy);
    copyOf_ = fetched;
    setPlayerSource(QUrl::fromLocalFile(copy_->fileName()));
    if (play) {
        // this-> is needed because the local bool play hides the member function.
        this->play();
    }
}

void MediaPlayer::play() {
    // Stopping the timer and applying at once means play never waits out the settling time.
    settling_.stop();
    applySource();
    // While an https copy is still being fetched, play is deferred; onCopyFetched calls play()
    // again once the copy is written.
    if (!fetching_.isEmpty()) {
        playWhenFetched_ = true;
        return;
    }
    // The rate stays marked applied only when both the wanted rate and the player's rate are 1.0;
    // otherwise applyRate sets it once the media is playing and buffered.
    rateApplied_ = rate_ == 1.0 && player_->playbackRate() == 1.0;
    player_->play();
    applyRate();
}

void MediaPlayer::pause() {
    playWhenFetched_ = false;
    if (player_->playbackState() == QMediaPlayer::PlayingState) {
        player_->pause();
        // Settling starts only after a real pause from playing, so a load that follows waits
        // kSettlingMs, 100 ms.
        settling_.start();
    }
}

void MediaPlayer::close() {
    pause();
    // An empty address is not https, so the player is given an empty source, after settling when
    // it was playing.
    load(QString());
}

void MediaPlayer::setRate(double rate) {
    rate_ = rate;
    rateApplied_ = false;
    applyRate();
}

void MediaPlayer::applyRate() {
    // The rate is set only while the player is Playing with BufferedMedia; updateStatus calls
    // applyRate on every change, so the rate lands once both hold.
    if (rateApplied_ || player_->playbackState() != QMediaPlayer::PlayingState ||
        player_->mediaStatus() != QMediaPlayer::BufferedMedia) {
        return;
    }
    rateApplied_ = true;
    // A new address leaves the player believing it still has the speed it had, so setting the
    // same speed again would change nothing.
    player_->setPlaybackRate(1.0);
    player_->setPlaybackRate(rate_);
}

void MediaPlayer::updateStatus() {
    Status status = Status::Closed;
    const bool playing = player_->playbackState() == QMediaPlayer::PlayingState;
    switch (player_->mediaStatus()) {
    case QMediaPlayer::NoMedia:
        status = Status::Closed;
        break;
    case QMediaPlayer::LoadingMedia:
        status = Status::Loading;
        break;
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::BufferingMedia:
        // Stalled or buffering media counts as Waiting while playing, and as Loading before play.
        status = playing ? Status::Waiting : Status::Loading;
        break;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        status = playing                                                 ? Status::Playing
                 : player_->playbackState() == QMediaPlayer::PausedState ? Status::Paused
                                                                         : Status::Ready;
        break;
    case QMediaPlayer::EndOfMedia:
        status = Status::Ended;
        break;
    case QMediaPlayer::InvalidMedia:
        status = Status::Failed;
        break;
    }
    // A fetch overrides the engine's status, and a failure overrides both. For example, EndOfMedia
    // from the previous address reads as Loading while the next address is fetched.
    if (!fetching_.isEmpty()) {
        status = Status::Loading;
    }
    if (failed_) {
        status = Status::Failed;
    }
    applyRate();
    if (status != status_) {
        status_ = status;
        emit statusChanged(status);
    }
}

QString MediaPlayer::statusText(Status status) {
    switch (status) {
    case Status::Closed:
        return QStringLiteral("再生終了");
    case Status::Loading:
        return QStringLiteral("接続中");
    case Status::Ready:
        return QStringLiteral("準備完了");
    case Status::Waiting:
        return QStringLiteral("バッファ中");
    case Status::Playing:
        return QStringLiteral("再生中");
    case Status::Paused:
        return QStringLiteral("一時停止");
    case Status::Ended:
        return QStringLiteral("停止");
    case Status::Failed:
        return QStringLiteral("再生できません");
    }
    // Reached only for a value outside the enum.
    return {};
}
