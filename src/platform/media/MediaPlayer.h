#pragma once

#include "platform/base/HttpTransfer.h"

#include <QString>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <memory>

class QMediaPlayer;

// One embedded media player: the picture of a video and the player that streams it from an
// address. It has no sound output: recordings carry no sound, and a player with sound output
// hangs where no sound server runs. An https address is fetched by the program's own requests,
// which verify the server's certificate against the authorities the program trusts (the media
// engine knows only the system's, and says nothing of a refusal), and played from a local copy.
class MediaPlayer : public QVideoWidget {
    Q_OBJECT

public:
    enum class Status { Closed, Loading, Ready, Waiting, Playing, Paused, Ended, Failed };

    explicit MediaPlayer(QWidget* parent = nullptr);

    // Makes the player ready at the start of the address without playing it, so that a later
    // play() starts at once.
    void load(const QString& url);
    // The address loaded last.
    QString url() const { return url_; }
    // Plays what is loaded, from where it stands.
    void play();
    // Holds the picture where it is.
    void pause();
    // Stops and forgets the address: the player shows nothing more.
    void close();
    // The speed at which this player plays, 1.0 the normal one; kept across addresses.
    void setRate(double rate);
    double rate() const { return rate_; }

    Status status() const { return status_; }
    // The status as the screens show it: "停止" when the video has played to its end.
    static QString statusText(Status status);

signals:
    void statusChanged(MediaPlayer::Status status);

private:
    // Gives the player the address loaded last, unless it has it.
    void applySource();
    void setPlayerSource(const QUrl& source);
    // Fetches the https address into a local copy, which the player gets once it is whole.
    void fetchCopy(const QUrl& source);
    void onCopyFetched();
    // Ends a fetch under way, unheard.
    void dropFetch();
    void updateStatus();
    // The player takes a new speed only while it plays.
    void applyRate();

    QMediaPlayer* player_;
    QString url_;
    bool sourcePending_ = false;
    // Runs while a player that just left playback is let go by the media engine; a new address
    // waits for it, since giving one earlier blocks the user interface until the engine is done.
    QTimer settling_;
    Status status_ = Status::Closed;
    double rate_ = 1.0;
    bool rateApplied_ = true;
    bool failed_ = false;
    HttpTransfer fetch_;
    QUrl fetching_; // the address fetch_ fetches
    std::unique_ptr<QTemporaryFile> copy_;
    QUrl copyOf_; // the address copy_ holds
    bool playWhenFetched_ = false;
};
