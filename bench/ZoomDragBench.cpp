// Dragging a zoomed picture: how many times a second the zoomed picture is painted while the
// mouse drags it (a move every 5 ms, along a circle), in the recording player (4x, a recording of
// the demo service playing) and in the single view (4x, a demo camera streaming), with the longest
// pause between two paints, and, for the single view, how many fresh pictures of the page the
// paints showed.
#include "BenchSupport.h"
#include "DemoService.h"
#include "ProgramFolder.h"
#include "SessionLogin.h"
#include "core/ViewState.h"
#include "live/Registration.h"
#include "live/frmLive.h"
#include "platform/base/Dialogs.h"
#include "platform/browser/BrowserView.h"
#include "platform/gui/Grid.h"
#include "platform/gui/ZoomOverlay.h"
#include "platform/media/MediaPlayer.h"
#include "recordings/Registration.h"
#include "schedules/RecordingCamera.h"
#include "schedules/Registration.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kWaitMs = 30000;
constexpr int kDragMs = 3000;
constexpr int kMoveEveryMs = 5;
constexpr double kGoalFps = 30.0;

struct DragFigures {
    double fps = 0;
    qint64 longestGapMs = 0;
    int lateGaps = 0;
    double freshPerSecond = 0; // paints that showed a picture not painted before, a second
};

// Counts the overlay's paints and the pictures they showed.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(ZoomOverlay* overlay) : m_overlay(overlay) {
        m_clock.start();
        overlay->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_overlay && event->type() == QEvent::Paint) {
            const qint64 now = m_clock.elapsed();
            if (paints > 0) {
                longestGapMs = std::max(longestGapMs, now - m_last);
                lateGaps += now - m_last > 1000 / kGoalFps;
            }
            m_last = now;
            ++paints;
            if (m_overlay->picture().cacheKey() != m_lastPicture) {
                m_lastPicture = m_overlay->picture().cacheKey();
                ++freshPictures;
            }
        }
        return false;
    }
    int paints = 0;
    int freshPictures = 0;
    qint64 longestGapMs = 0;
    int lateGaps = 0; // pauses between two paints longer than a frame at the goal's rate

private:
    ZoomOverlay* m_overlay;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastPicture = 0;
};

void wheel(QWidget* widget, int notches) {
    const QPointF at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void mouse(ZoomOverlay* overlay, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, overlay->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(overlay, &event);
}

// Drags the zoomed picture for kDragMs, a move every kMoveEveryMs along a circle round the
// middle, as the window system delivers them: through the event loop, between the paints.
DragFigures drag(ZoomOverlay* overlay) {
    const QPointF middle = overlay->rect().center();
    const double radius = overlay->height() / 4.0;
    mouse(overlay, QEvent::MouseButtonPress, middle + QPointF(radius, 0));
    PaintCounter counter(overlay);
    QElapsedTimer clock;
    clock.start();
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, overlay, [&] {
        const double angle = clock.elapsed() / 1000.0 * 2 * M_PI; // one turn a second
        mouse(overlay, QEvent::MouseMove,
              middle + QPointF(radius * std::cos(angle), radius * std::sin(angle)));
    });
    mover.start(kMoveEveryMs);
    waitUntil([&] { return clock.elapsed() >= kDragMs; }, kDragMs * 2);
    mover.stop();
    const double seconds = clock.elapsed() / 1000.0;
    mouse(overlay, QEvent::MouseButtonRelease, middle);
    return {counter.paints / seconds, counter.longestGapMs, counter.lateGaps,
            counter.freshPictures / seconds};
}

void report(const char* where, const DragFigures& figures) {
    std::printf("%s: %.1f paints a second while dragging (goal >= %.0f): %s; longest pause %lld "
                "ms, %d pauses longer than a frame; %.1f fresh pictures a second\n",
                where, figures.fps, kGoalFps, figures.fps >= kGoalFps ? "met" : "NOT met",
                figures.longestGapMs, figures.lateGaps, figures.freshPerSecond);
}

MediaPlayer* shownPlayer(const QWidget* screen) {
    for (MediaPlayer* player : screen->findChildren<MediaPlayer*>()) {
        if (player->isVisible() && player->status() == MediaPlayer::Status::Playing) {
            return player;
        }
    }
    return nullptr;
}

bool player(const QString& shots) {
    gCurRecCam = 1;
    QWidget* list = screens::switchTo(screens::name::frmTrecPlay, nullptr);
    if (!list) {
        return false;
    }
    list->findChild<Grid*>(QStringLiteral("vsfgRec"))->setGridRow(1);
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("cmdPlay")), Qt::LeftButton);
    QWidget* screen = shownScreen(QStringLiteral("RecAviPlayerf"));
    if (!screen || !waitUntil([&] { return shownPlayer(screen) != nullptr; }, kWaitMs)) {
        std::fprintf(stderr, "the player plays nothing\n");
        return false;
    }
    auto* overlay = screen->findChild<ZoomOverlay*>(QStringLiteral("picZoom"));
    wheel(shownPlayer(screen), 6); // 1.25 ^ 6: about 3.8x
    if (!waitUntil([&] { return !overlay->picture().isNull(); }, kWaitMs)) {
        std::fprintf(stderr, "the zoom gets no frame\n");
        return false;
    }
    report("recording player", drag(overlay));
    if (!shots.isEmpty()) {
        screen->grab().save(QDir(shots).filePath(QStringLiteral("recording-player-zoomed.png")));
    }
    return true;
}

bool singleView(const QString& shots) {
    gCurPage = 0;
    gSinglePos = 1;
    auto screen = std::make_unique<frmLive>();
    screen->show();
    BrowserView* view = screen->ie;
    if (!waitUntil([&] { return view->readyState() == QLatin1String("complete"); }, kWaitMs) ||
        !waitUntil([&] { return view->inputWidget() != nullptr; }, kWaitMs)) {
        std::fprintf(stderr, "the single view shows no page\n");
        return false;
    }
    QTest::qWait(1000); // the camera's first pictures
    ZoomOverlay* overlay = view->pictureZoom();
    wheel(view->inputWidget(), 6);
    if (!waitUntil([&] { return !overlay->picture().isNull(); }, kWaitMs)) {
        std::fprintf(stderr, "the zoom gets no picture\n");
        return false;
    }
    report("single view", drag(overlay));
    if (!shots.isEmpty()) {
        screen->grab().save(QDir(shots).filePath(QStringLiteral("single-view-zoomed.png")));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    BrowserView::prepareEngine();
    QApplication app(argc, argv);
    // --shots DIR: also saves a picture of each zoomed screen there.
    const QString shots = shotsFolder();
    testsupport::DemoService demo({"--no-ftp"});
    const testsupport::ProgramFolder folder;
    if (!demo.isReady() || !testsupport::startSession(demo, folder, QStringLiteral("100002"),
                                                      QStringLiteral("5678"))) {
        return 1;
    }
    registerLiveScreens();
    registerScheduleScreens();
    registerRecordingScreens();
    dialogs::Script script;
    const bool ran = player(shots) && singleView(shots);
    if (!script.boxes.isEmpty()) {
        std::fprintf(stderr, "boxes: %s\n", qPrintable(script.texts().join(QStringLiteral(" / "))));
        return 1;
    }
    return ran ? 0 : 1;
}
