// The 16-camera screen against the single view: time to the first frames, what the user waits
// for from the click on a view switch until the new screen's last tile shows its picture, the
// memory of the client with all its browser engine processes while 16 tiles stream, and that
// memory after 50 round trips between the two screens against after one.
#include "BenchSupport.h"
#include "ClientProcesses.h"
#include "DemoLogin.h"
#include "core/ViewState.h"
#include "platform/browser/BrowserView.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint16 kFullPage = 2;
// Rounds of the four timed switches; the medians count.
int gSwitchRounds = 7;
// Round trips before the memory is read for the last time.
int gTrips = 50;
// The tile whose title leads from the 16-camera screen back to the single view.
constexpr int kTitleTile = 5;

// Lets deleted screens go and the tiles stream for a while.
void settle(int ms) {
    QTest::qWait(ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool allTilesComplete(const QWidget* grid) {
    for (int t = 0; t < 16; ++t) {
        const auto* view = grid->findChild<BrowserView*>(QStringLiteral("ie_%1").arg(t));
        if (!view || view->readyState() != QLatin1String("complete")) {
            return false;
        }
    }
    return true;
}

// The views of a live screen: "ie" of the single view, "ie_t" of the grids.
QList<BrowserView*> viewsOf(QWidget* screen) {
    QList<BrowserView*> views;
    for (BrowserView* view : screen->findChildren<BrowserView*>()) {
        if (view->objectName().startsWith(QLatin1String("ie")) && view->isVisible()) {
            views.append(view);
        }
    }
    return views;
}

// A tile shows its camera once most of its page's picture is in colour: neither the white of a
// page that has drawn nothing yet nor the black background of a live page still waiting for its
// picture. The page's own picture, not a grab of the view: a view on a stage draws nothing itself
// (a grab of it is the window's grey).
bool showsPicture(BrowserView* view) {
    const QImage image = view->snapshot();
    int samples = 0;
    int coloured = 0;
    for (int y = image.height() / 10; y < image.height(); y += qMax(1, image.height() / 10)) {
        for (int x = image.width() / 10; x < image.width(); x += qMax(1, image.width() / 10)) {
            const QColor c = image.pixelColor(x, y);
            const int high = std::max({c.red(), c.green(), c.blue()});
            const int low = std::min({c.red(), c.green(), c.blue()});
            ++samples;
            coloured += low < 240 && high > 40 ? 1 : 0;
        }
    }
    return samples > 0 && coloured * 2 > samples;
}

struct SwitchTimes {
    double shownMs = 0;    // the click until its handler has shown the new screen
    double picturesMs = 0; // the click until every view of the new screen shows its picture
    double cpuMs = 0;      // the processor time the client and its engine used meanwhile
};

// Clicks control as a person does and times until the screen named target is shown with a
// picture on every one of its views. The click comes from inside an event loop, as a person's
// clicks reach the program, so the screen left is deleted as soon as the click's handler has
// returned, while the new screen draws its first pictures.
SwitchTimes clickToPictures(QWidget* control, const QString& target) {
    constexpr int kLookMs = 10;
    constexpr int kLimitMs = 20000;
    QElapsedTimer clock;
    SwitchTimes times;
    QEventLoop loop;
    QTimer look;
    bool shown = false;
    QSet<const BrowserView*> painted; // a view that shows its picture keeps showing it
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        QWidget* screen = shownScreen(target);
        const QList<BrowserView*> views = screen ? viewsOf(screen) : QList<BrowserView*>();
        for (BrowserView* view : views) {
            if (!painted.contains(view) && showsPicture(view)) {
                painted.insert(view);
            }
        }
        shown = !views.isEmpty() && std::all_of(views.begin(), views.end(),
                                                [&](auto* view) { return painted.contains(view); });
        if (shown || clock.elapsed() > kLimitMs) {
            loop.quit();
        }
    });
    QTimer::singleShot(0, &loop, [&] {
        times.cpuMs = clientCpuMs();
        clock.start();
        QTest::mouseClick(control, Qt::LeftButton);
        times.shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        look.start(kLookMs);
    });
    loop.exec();
    if (!shown) {
        std::fprintf(stderr, "%s did not show every picture\n", qPrintable(target));
        std::exit(1);
    }
    times.picturesMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    times.cpuMs = clientCpuMs() - times.cpuMs;
    return times;
}

template <typename T> T* control(const char* screen, const QString& name) {
    QWidget* shown = shownScreen(QLatin1String(screen));
    T* found = shown ? shown->findChild<T*>(name) : nullptr;
    if (!found) {
        std::fprintf(stderr, "no %s on %s\n", qPrintable(name), screen);
        std::exit(1);
    }
    return found;
}

// The four switches a person makes all day, each from the click to the last picture on the new
// screen, and the way back to the single view to start the next round.
void timeSwitches() {
    struct Switch {
        const char* label;
        const char* from;
        QString control;
        const char* to;
        double goalMs; // 0: no goal of its own
        std::vector<double> ms;
        std::vector<double> shownMs;
        std::vector<double> cpuMs;
    };
    Switch switches[] = {
        {"1 -> 16", "frmLive", QStringLiteral("lblCam16"), "frmLive16", 1000, {}, {}, {}},
        {"16 -> 1 (tile title)",
         "frmLive16",
         QStringLiteral("lblTitle_%1").arg(kTitleTile),
         "frmLive",
         500,
         {},
         {},
         {}},
        {"1 -> 4", "frmLive", QStringLiteral("lblCam4"), "frmLive4", 500, {}, {}, {}},
        {"4 -> 9", "frmLive4", QStringLiteral("lblCam9"), "frmLive9", 0, {}, {}, {}},
        {"9 -> 1", "frmLive9", QStringLiteral("lblCam1"), "frmLive", 0, {}, {}, {}},
    };
    for (int round = 0; round < gSwitchRounds; ++round) {
        for (Switch& step : switches) {
            const SwitchTimes times =
                clickToPictures(control<QWidget>(step.from, step.control), QLatin1String(step.to));
            step.ms.push_back(times.picturesMs);
            step.shownMs.push_back(times.shownMs);
            step.cpuMs.push_back(times.cpuMs);
            settle(500);
        }
    }
    for (const Switch& step : switches) {
        std::printf("click to all pictures, %-22s median %6.0f ms  (", step.label, median(step.ms));
        for (const double ms : step.ms) {
            std::printf(" %.0f", ms);
        }
        if (step.goalMs > 0) {
            std::printf(" ) goal <= %.0f ms: %s\n", step.goalMs,
                        median(step.ms) <= step.goalMs ? "met" : "NOT met");
        } else {
            std::printf(" )\n");
        }
    }
    for (const Switch& step : switches) {
        std::printf("click to screen shown, %-21s median %6.0f ms, processor %6.0f ms\n",
                    step.label, median(step.shownMs), median(step.cpuMs));
    }
}

// Pictures of the three screens on the full page, the 16-camera one as it streams now.
void saveShots(const QString& folder, QWidget* grid16) {
    grid16->grab().save(QDir(folder).filePath(QStringLiteral("live16.png")));
    for (const screens::Name name : {screens::name::frmLive4, screens::name::frmLive9}) {
        std::unique_ptr<QWidget> grid(screens::switchTo(name, nullptr));
        settle(3000);
        grid->grab().save(QDir(folder).filePath(name.toString().mid(3).toLower() + ".png"));
    }
}

// Lets the 16 tiles stream for minutes, printing the memory at 1, 5 and 10 minutes and at the
// end, and the processor time of the client and its engine over each stretch.
void streamFor(int minutes) {
    int done = 0;
    for (const int mark : {1, 5, 10, minutes}) {
        if (mark > minutes || mark <= done) {
            continue;
        }
        const double cpuBefore = clientCpuMs();
        QElapsedTimer clock;
        clock.start();
        waitUntil([] { return false; }, (mark - done) * 60 * 1000);
        const double cores = (clientCpuMs() - cpuBefore) / static_cast<double>(clock.elapsed());
        printMemory(qPrintable(QStringLiteral("after %1 min of streaming").arg(mark)),
                    clientMemory());
        std::printf("%-34s %.2f of a core from minute %d to %d\n", "", cores, done, mark);
        done = mark;
    }
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    BrowserView::prepareEngine();
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it comes, also into a pipe
    // --shots DIR: also saves a picture of each multi-camera screen there.
    const QString shots = shotsFolder();
    const QStringList args = QCoreApplication::arguments();
    // --trips N, --rounds N: fewer round trips and rounds, for a quick look.
    const auto option = [&](const char* name, int fallback) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at > 0 ? qMax(1, args.value(at + 1).toInt()) : fallback;
    };
    gTrips = option("--trips", gTrips);
    gSwitchRounds = option("--rounds", gSwitchRounds);
    // --stream-minutes N: the 16 tiles stream this long first, memory and processor time read at
    // 1, 5 and 10 minutes and at the end.
    const int streamMinutes =
        args.contains(QLatin1String("--stream-minutes")) ? option("--stream-minutes", 10) : 0;
    // --own-camera-hosts: every camera on a loopback address of its own, as users have them.
    QStringList serviceArgs = {QStringLiteral("--no-ftp")};
    if (args.contains(QLatin1String("--own-camera-hosts"))) {
        serviceArgs.append(QStringLiteral("--own-camera-hosts"));
    }
    testsupport::DemoService demo(serviceArgs);
    if (!logInToDemo(demo)) {
        return 1;
    }
    gCurPage = kFullPage;

    // The engine starts once, before anything is timed.
    {
        BrowserView warmUp;
        warmUp.navigate(QUrl(QStringLiteral("about:blank")));
        if (!QTest::qWaitFor([&] { return warmUp.readyState() == QLatin1String("complete"); },
                             10000)) {
            std::fprintf(stderr, "the browser engine did not start\n");
            return 1;
        }
    }
    settle(200);

    // Each screen's load returns once its pages are complete: a live page completes with the
    // first frame of its camera.
    QElapsedTimer clock;
    clock.start();
    QWidget* single = screens::switchTo(screens::name::frmLive, nullptr);
    const qint64 singleMs = clock.elapsed();
    clock.restart();
    QWidget* grid = screens::switchTo(screens::name::frmLive16, single);
    const qint64 gridMs = clock.elapsed();
    if (!grid || !allTilesComplete(grid)) {
        std::fprintf(stderr, "not every tile of the 16-camera screen completed\n");
        return 1;
    }
    std::printf("single view, first frame           %6lld ms\n", singleMs);
    std::printf(
        "16-camera screen, all 16 frames    %6lld ms  (%.2f x the single view, goal <= 2)\n",
        gridMs, double(gridMs) / double(qMax<qint64>(singleMs, 1)));
    // --first-screen-only: ends here. A first screen comes once in a run, so its median takes
    // runs of its own.
    if (args.contains(QLatin1String("--first-screen-only"))) {
        delete grid;
        settle(200); // the released pages go before their profile
        return 0;
    }

    settle(3000);
    printProcesses();
    const Memory streaming = clientMemory();
    printMemory("16 tiles streaming", streaming);
    streamFor(streamMinutes);
    std::printf("%-34s goal PSS <= 400 MB: %s\n", "", streaming.pssMb <= 400 ? "met" : "NOT met");

    // Round trips as a person makes them: 1画面 on the 16-camera screen, 16画面 on the single view.
    Memory afterOne;
    for (int trip = 1; trip <= gTrips; ++trip) {
        clickToPictures(control<QWidget>("frmLive16", QStringLiteral("cmdOne")),
                        QStringLiteral("frmLive"));
        clickToPictures(control<QWidget>("frmLive", QStringLiteral("lblCam16")),
                        QStringLiteral("frmLive16"));
        settle(300);
        if (trip == 1) {
            afterOne = clientMemory();
            printMemory("after 1 round trip", afterOne);
        } else if (trip % 10 == 0 && trip < gTrips) {
            printMemory(qPrintable(QStringLiteral("after %1 round trips").arg(trip)),
                        clientMemory());
        }
    }
    settle(2000);
    const Memory afterLast = clientMemory();
    printMemory(qPrintable(QStringLiteral("after %1 round trips").arg(gTrips)), afterLast);
    const double growth = afterLast.pssMb / qMax(afterOne.pssMb, 1.0);
    std::printf("%-34s PSS %+.1f MB (%.2f x after 1, goal <= 1.1: %s; goal <= 450 MB: %s)\n",
                qPrintable(QStringLiteral("growth from 1 to %1 round trips").arg(gTrips)),
                afterLast.pssMb - afterOne.pssMb, growth, growth <= 1.1 ? "met" : "NOT met",
                afterLast.pssMb <= 450 ? "met" : "NOT met");

    clickToPictures(control<QWidget>("frmLive16", QStringLiteral("cmdOne")),
                    QStringLiteral("frmLive"));
    settle(1000);
    timeSwitches();
    grid = screens::switchTo(screens::name::frmLive16, shownScreen(QStringLiteral("frmLive")));
    settle(3000);
    if (!shots.isEmpty()) {
        saveShots(shots, grid);
    }
    delete grid;
    return 0;
}
