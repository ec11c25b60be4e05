// The recording player against a bare media player: the time from the click on 再生 to the first
// frame of the seeded recording's first minute, against a bare QMediaPlayer showing the same file;
// and the gap between the last frame of a minute and the first frame of the next at automatic
// advances of the player (within a block, to the next block, over a minute without video, to the
// next half-hour).
#include "BenchSupport.h"
#include "DemoService.h"
#include "ProgramFolder.h"
#include "SessionLogin.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/ViewState.h"
#include "platform/base/Dialogs.h"
#include "platform/gui/Grid.h"
#include "platform/media/MediaPlayer.h"
#include "recordings/Registration.h"
#include "schedules/Registration.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kRounds = 5;
constexpr int kWaitMs = 30000;
constexpr qint64 kFirstFrameGoalMs = 1500;
constexpr double kFirstFrameRatioGoal = 1.5;
constexpr qint64 kGapGoalMs = 100;
// The seeded timer recording of C001 (09:30 to 10:35, one picture a second).
const QString kFirstFile = QStringLiteral("VQR1000000001/C001/timer-1/20261130/202611300930.avi");
// The minutes whose end is measured, with the minute that follows each: within a block, to the
// next block, over 09:47 (no video), to the next half-hour, and so on.
const struct {
    const char* from;
    const char* to;
} kAdvances[] = {{"0930", "0931"}, {"0939", "0940"}, {"0946", "0948"}, {"0959", "1000"},
                 {"1009", "1010"}, {"1011", "1013"}, {"1029", "1030"}, {"1033", "1034"}};

// Waits for the first frame that reaches the sink while its picture is on the screen; the time
// from the clock's start, or -1 after kWaitMs.
qint64 firstFrame(QVideoSink* sink, const QWidget* picture, const QElapsedTimer& clock) {
    qint64 shownAt = -1;
    const QMetaObject::Connection connection =
        QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, [&](const QVideoFrame& f) {
            if (shownAt < 0 && f.isValid() && picture->isVisible()) {
                shownAt = clock.elapsed();
            }
        });
    const bool shown = waitUntil([&] { return shownAt >= 0; }, kWaitMs);
    QObject::disconnect(connection);
    return shown ? shownAt : -1;
}

// A bare player showing the file from the service, from its creation (the screen makes its own
// players too) to its first frame.
qint64 bareFirstFrame(const QString& url) {
    QElapsedTimer clock;
    clock.start();
    QVideoWidget picture;
    picture.resize(640, 480);
    picture.show();
    QMediaPlayer player;
    player.setVideoOutput(&picture);
    player.setSource(QUrl(url));
    player.play();
    return firstFrame(picture.videoSink(), &picture, clock);
}

MediaPlayer* shownPlayer(const QWidget* screen) {
    for (MediaPlayer* player : screen->findChildren<MediaPlayer*>()) {
        if (player->isVisible()) {
            return player;
        }
    }
    return nullptr;
}

QString shownMinute(const QWidget* screen) {
    const MediaPlayer* player = shownPlayer(screen);
    return player ? QUrl(player->url()).fileName().mid(8, 4) : QString();
}

bool waitForMinute(const QWidget* screen, const QString& minute) {
    return waitUntil(
        [&] {
            const MediaPlayer* player = shownPlayer(screen);
            return shownMinute(screen) == minute &&
                   player->status() == MediaPlayer::Status::Playing;
        },
        kWaitMs);
}

// The play list of C001's timer recordings with its one row chosen.
QWidget* openPlayList() {
    gCurRecCam = 1;
    QWidget* list = screens::switchTo(screens::name::frmTrecPlay, nullptr);
    if (list) {
        list->findChild<Grid*>(QStringLiteral("vsfgRec"))->setGridRow(1);
    }
    return list;
}

// From the click on 再生 to the player's first frame; the player is left open.
qint64 screenFirstFrame(QWidget* list, QWidget** player) {
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("cmdPlay")), Qt::LeftButton);
    *player = shownScreen(QStringLiteral("RecAviPlayerf"));
    if (!*player) {
        return -1;
    }
    // The load runs once the window shows: a frame of either player counts.
    qint64 shownAt = -1;
    for (MediaPlayer* media : (*player)->findChildren<MediaPlayer*>()) {
        QObject::connect(media->videoSink(), &QVideoSink::videoFrameChanged, *player,
                         [&shownAt, &clock, media](const QVideoFrame& frame) {
                             if (shownAt < 0 && frame.isValid() && media->isVisible()) {
                                 shownAt = clock.elapsed();
                             }
                         });
    }
    return waitUntil([&] { return shownAt >= 0; }, kWaitMs) ? shownAt : -1;
}

// Closes the player once its load (the thumbnails) is over; the play list shows again.
QWidget* closePlayer(QWidget* player) {
    if (!waitUntil([] { return !gBusy && !QApplication::overrideCursor(); }, kWaitMs)) {
        return nullptr;
    }
    QTest::mouseClick(player->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shownScreen(QStringLiteral("frmTrecPlay"));
}

// One frame as it reached a player's picture.
struct Shown {
    const MediaPlayer* player;
    qint64 at;      // ms on the clock
    qint64 lastsMs; // how long the frame is meant to stay
};

// The gap at the end of the minute playing: it is moved to its last seconds and runs out; the
// gap is the time from the end of its last frame (when the frame was shown plus its duration)
// to the first frame of the next minute. Empty when the next minute did not come.
std::optional<qint64> advanceGap(QWidget* screen, const QString& next) {
    QElapsedTimer clock;
    clock.start();
    QList<Shown> shown;
    QList<QMetaObject::Connection> connections;
    for (MediaPlayer* media : screen->findChildren<MediaPlayer*>()) {
        connections.append(QObject::connect(
            media->videoSink(), &QVideoSink::videoFrameChanged, screen,
            [&shown, &clock, media](const QVideoFrame& frame) {
                if (frame.isValid() && media->isVisible()) {
                    const qint64 lasts = frame.endTime() > frame.startTime()
                                             ? (frame.endTime() - frame.startTime()) / 1000
                                             : 1000;
                    shown.append({media, clock.elapsed(), lasts});
                }
            }));
    }
    MediaPlayer* ending = shownPlayer(screen);

    auto* media = ending->findChild<QMediaPlayer*>();
    const bool ran = waitUntil(
        [&] {
            if (shownMinute(screen) == next && !shown.isEmpty() && shown.last().player != ending) {
                return true;
            }
            if (shownPlayer(screen) == ending && media->position() > 0 &&
                media->position() < media->duration() - 4000) {
                media->setPosition(media->duration() - 2500);
            }
            return false;
        },
        kWaitMs);
    for (const QMetaObject::Connection& connection : connections) {
        QObject::disconnect(connection);
    }
    if (!ran) {
        return std::nullopt;
    }
    const auto first = std::find_if(shown.begin(), shown.end(),
                                    [&](const Shown& s) { return s.player != ending; });
    if (first == shown.begin()) {
        return std::nullopt;
    }
    const Shown& last = *(first - 1);
    return first->at - (last.at + last.lastsMs);
}

// Brings the player to the minute by steps of one minute forward.
bool stepTo(QWidget* screen, const QString& minute) {
    auto* forward = screen->findChild<QPushButton*>(QStringLiteral("cmdST"));
    for (int step = 0; step < 70 && shownMinute(screen) < minute; ++step) {
        const QString before = shownMinute(screen);
        QTest::mouseClick(forward, Qt::LeftButton);
        if (!waitUntil(
                [&] {
                    return shownMinute(screen) != before &&
                           shownPlayer(screen)->status() == MediaPlayer::Status::Playing;
                },
                kWaitMs)) {
            return false;
        }
    }
    return waitForMinute(screen, minute);
}

// A picture of the player on the half-hour from 10:00, with the video's frame drawn in where the
// window system would show it.
void shoot(QWidget* screen, const QString& file) {
    auto* list = screen->findChild<QListWidget*>(QStringLiteral("lstDet"));
    list->setCurrentRow(1);
    waitForMinute(screen, QStringLiteral("1000"));
    QTest::qWait(2500);
    QImage picture = screen->grab().toImage();
    if (const MediaPlayer* player = shownPlayer(screen)) {
        QPainter painter(&picture);
        const QRect place(player->mapTo(screen, QPoint(0, 0)), player->size());
        painter.fillRect(place, Qt::black);
        const QImage frame = player->videoSink()->videoFrame().toImage();
        painter.drawImage(place, frame.scaled(place.size(), Qt::KeepAspectRatio));
    }
    picture.save(file);
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    QApplication app(argc, argv);
    // --shots DIR: also saves a picture of the player there.
    const QString shots = shotsFolder();
    testsupport::DemoService demo({"--no-ftp"});
    // The program folder takes the thumbnails' passing files.
    const testsupport::ProgramFolder folder;
    if (!demo.isReady() || !testsupport::startSession(demo, folder, QStringLiteral("100002"),
                                                      QStringLiteral("5678"))) {
        return 1;
    }
    registerScheduleScreens();
    registerRecordingScreens();
    dialogs::Script script;
    const QString firstFile = service::recordingFileUrl(kFirstFile);

    // The media engine loads its plugins with the first player of the process: not timed.
    if (bareFirstFrame(firstFile) < 0) {
        std::fprintf(stderr, "the bare player shows no frame\n");
        return 1;
    }
    QWidget* list = openPlayList();
    if (!list) {
        return 1;
    }
    QList<qint64> bare;
    QList<qint64> screen;
    QWidget* player = nullptr;
    for (int round = 1; round <= kRounds; ++round) {
        const qint64 bareMs = bareFirstFrame(firstFile);
        const qint64 screenMs = screenFirstFrame(list, &player);
        if (bareMs < 0 || screenMs < 0 || !script.boxes.isEmpty()) {
            std::fprintf(stderr, "round %d: no first frame (%s)\n", round,
                         qPrintable(script.texts().join(QStringLiteral(" / "))));
            return 1;
        }
        std::printf("round %d: click to first frame %5lld ms   bare player %5lld ms   ratio %.2f\n",
                    round, screenMs, bareMs, double(screenMs) / double(bareMs));
        bare.append(bareMs);
        screen.append(screenMs);
        if (round < kRounds) {
            list = closePlayer(player);
            if (!list) {
                return 1;
            }
            list->findChild<Grid*>(QStringLiteral("vsfgRec"))->setGridRow(1);
        }
    }
    const double ratio = double(median(screen)) / double(median(bare));
    std::printf("median: click to first frame %lld ms (goal <= %lld): %s; %.2f x the bare player "
                "(goal <= %.1f): %s\n",
                median(screen), kFirstFrameGoalMs,
                median(screen) <= kFirstFrameGoalMs ? "met" : "NOT met", ratio,
                kFirstFrameRatioGoal, ratio <= kFirstFrameRatioGoal ? "met" : "NOT met");

    QList<qint64> gaps;
    for (const auto& advance : kAdvances) {
        const QString from = QString::fromLatin1(advance.from);
        if (!stepTo(player, from)) {
            std::fprintf(stderr, "the player does not reach %s\n", advance.from);
            return 1;
        }
        // The stills of a new half-hour have arrived.
        if (!waitUntil([] { return !gBusy; }, kWaitMs)) {
            return 1;
        }
        const std::optional<qint64> gap = advanceGap(player, QString::fromLatin1(advance.to));
        if (!gap) {
            std::fprintf(stderr, "no advance from %s to %s\n", advance.from, advance.to);
            return 1;
        }
        std::printf("advance %s -> %s: gap %4lld ms\n", advance.from, advance.to, *gap);
        gaps.append(*gap);
    }
    const qint64 worst = *std::max_element(gaps.begin(), gaps.end());
    std::printf("gap at the end of a minute: median %lld ms, maximum %lld ms (goal <= %lld): %s\n",
                median(gaps), worst, kGapGoalMs,
                median(gaps) <= kGapGoalMs && worst <= kGapGoalMs ? "met" : "NOT met");
    if (!shots.isEmpty()) {
        shoot(player, QDir(shots).filePath(QStringLiteral("recording-player.png")));
    }
    if (!script.boxes.isEmpty()) {
        std::fprintf(stderr, "boxes: %s\n", qPrintable(script.texts().join(QStringLiteral(" / "))));
        return 1;
    }
    return 0;
}
