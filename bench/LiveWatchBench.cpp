// The watch of live pictures on the 16-camera screen: from the moment every camera stops to the
// mark on every tile (cameras frozen, then connections dropped), from the cameras' return to
// the pictures shown again, and over healthy minutes the marks (none expected) and the client's
// processor time with the watch and without it, in the same run. Or, on a desktop with a window
// manager, what a user sees after the screen was minimised, and of a camera slow to send its first
// picture.
#include "BenchSupport.h"
#include "DemoLogin.h"
#include "account/SessionModel.h"
#include "core/ViewState.h"
#include "live/CameraGrid.h"
#include "live/LiveLookups.h"
#include "live/LiveWatch.h"
#include "platform/browser/BrowserView.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

constexpr qint16 kFullPage = 2;
constexpr int kTiles = 16;

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

struct Screen {
    QWidget* grid = nullptr;
    LiveWatch* watch = nullptr;
    std::vector<BrowserView*> tiles;

    int marked() const {
        int count = 0;
        for (const BrowserView* tile : tiles) {
            count += watch->marked(tile) ? 1 : 0;
        }
        return count;
    }
};

// For each tile, the ms from since until want(tile) first holds; -1 for a tile that never did
// within ms.
template <typename Want>
std::vector<double> timesUntil(const Screen& screen, qint64 since, Want want, int ms) {
    std::vector<double> times(screen.tiles.size(), -1);
    waitUntil(
        [&] {
            bool all = true;
            for (size_t t = 0; t < screen.tiles.size(); ++t) {
                if (times[t] < 0 && want(screen.tiles[t])) {
                    times[t] = static_cast<double>(now() - since);
                }
                all = all && times[t] >= 0;
            }
            return all;
        },
        ms);
    return times;
}

double maximum(const std::vector<double>& values) {
    double most = -1;
    for (const double value : values) {
        most = value < 0 ? 1e9 : std::max(most, value);
    }
    return most;
}

void printTimes(const char* label, const std::vector<double>& times, const char* goal) {
    std::printf("%-44s median %6.0f ms  max %6.0f ms  (%s)\n", label, median(times), maximum(times),
                goal);
}

// One outage of every camera: the times to the marks, then to the pictures after the return.
void outage(testsupport::DemoService& demo, const Screen& screen, const char* state, int round) {
    const qint64 stopped = now();
    demo.setCameraOutage(QStringLiteral("all"), QString::fromLatin1(state));
    const auto marks = timesUntil(
        screen, stopped, [&](const BrowserView* tile) { return screen.watch->marked(tile); },
        20000);
    printTimes(qPrintable(QStringLiteral("%1 %2: last picture to mark").arg(state).arg(round)),
               marks, "goal median <= 6000, max <= 7000");
    if (const QString shots = shotsFolder(); !shots.isEmpty() && round == 1) {
        screen.grid->grab().save(
            QDir(shots).filePath(QStringLiteral("live16-%1.png").arg(QLatin1String(state))));
    }
    // Back some seconds into the retries, so that a dropped camera waits for its next reload.
    waitUntil([] { return false; }, 3000);
    std::vector<double> pauses;
    for (const BrowserView* tile : screen.tiles) {
        pauses.push_back(static_cast<double>(screen.watch->nextReload(tile) - now()));
    }
    const qint64 back = now();
    demo.setCameraOutage(QStringLiteral("all"), QStringLiteral("none"));
    const auto shown = timesUntil(
        screen, back, [&](const BrowserView* tile) { return !screen.watch->marked(tile); }, 40000);
    printTimes(qPrintable(QStringLiteral("%1 %2: return to picture shown").arg(state).arg(round)),
               shown,
               std::string(state) == "frozen" ? "goal median <= 2000" : "goal <= pause + 2000");
    if (std::string(state) != "frozen") {
        for (size_t t = 0; t < shown.size(); ++t) {
            pauses[t] = shown[t] - std::max(0.0, pauses[t]);
        }
        printTimes("  the same less the pause in force", pauses, "goal max <= 2000");
    }
    waitUntil([&] { return screen.marked() == 0; }, 10000);
}

// The processor time of the client per second over ms of streaming, in % of one core.
double cpuPercent(int ms, const Screen& screen, int& marksSeen) {
    const double before = clientCpuMs();
    QElapsedTimer clock;
    clock.start();
    waitUntil(
        [&] {
            marksSeen = std::max(marksSeen, screen.marked());
            return false;
        },
        ms);
    return 100.0 * (clientCpuMs() - before) / static_cast<double>(clock.elapsed());
}

// The screen minimised for seconds, then shown again: the most tiles marked at once over the ten
// seconds after (the screen two seconds after its return saved with --shots).
void minimised(const Screen& screen, int seconds) {
    screen.grid->showMinimized();
    waitUntil([] { return false; }, seconds * 1000);
    screen.grid->showNormal();
    const qint64 back = now();
    int most = 0;
    bool shot = false;
    waitUntil(
        [&] {
            most = std::max(most, screen.marked());
            if (const QString shots = shotsFolder();
                !shot && !shots.isEmpty() && now() - back > 2000) {
                screen.grid->grab().save(
                    QDir(shots).filePath(QStringLiteral("live16-restored.png")));
                shot = true;
            }
            return false;
        },
        10000);
    std::printf("after a %d s minimise: at most %d of %d tiles marked in the 10 s after (goal 0)\n",
                seconds, most, kTiles);
}

// The first tile's camera sends each stream's first picture 6 s late, and the screen is filled
// again: whether that tile was marked before its picture came, and how often its page was asked
// for.
void slowCamera(testsupport::DemoService& demo, const Screen& screen) {
    const QString camera = gSelTable[FindCameraAt(0)].SELCAMID;
    demo.setCameraOutage(camera, QStringLiteral("slow"));
    demo.clearRequests();
    const qint64 start = now();
    FillCameraGrid(kTiles, screen.grid);
    const BrowserView* tile = screen.tiles[0];
    bool marked = false;
    const bool shown = waitUntil(
        [&] {
            marked = marked || screen.watch->marked(tile);
            return screen.watch->lastPicture(tile) > start;
        },
        30000);
    int asked = 0;
    for (const testsupport::DemoRequest& request : demo.requests()) {
        asked += request.path.startsWith(QStringLiteral("/html/") + camera + u'/') ? 1 : 0;
    }
    std::printf("a camera whose first picture comes after 6 s: picture %s after %.1f s, marked "
                "before it: %s, page asked for %d times (goal: no, 1)\n",
                shown ? "shown" : "NOT shown", static_cast<double>(now() - start) / 1000,
                marked ? "yes" : "no", asked);
}

} // namespace

// --shots DIR: also saves the marked screen of the first outage of each kind there.
int main(int argc, char** argv) {
    preferOffscreen();
    BrowserView::prepareEngine();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // --minutes N: healthy streaming with the watch, then as long without (10 by default).
    const qsizetype minutesAt = args.indexOf(QStringLiteral("--minutes"));
    const int minutes = minutesAt > 0 ? qMax(1, args.value(minutesAt + 1).toInt()) : 10;
    testsupport::DemoService demo({"--no-ftp"});
    if (!logInToDemo(demo)) {
        return 1;
    }
    gCurPage = kFullPage;

    Screen screen;
    screen.grid = screens::switchTo(screens::name::frmLive16, nullptr);
    if (!screen.grid) {
        return 1;
    }
    screen.watch = LiveWatch::of(screen.grid);
    for (int t = 0; t < kTiles; ++t) {
        screen.tiles.push_back(
            screen.grid->findChild<BrowserView*>(QStringLiteral("ie_%1").arg(t)));
    }
    const auto seen = timesUntil(
        screen, now(), [&](const BrowserView* tile) { return screen.watch->lastPicture(tile) > 0; },
        20000);
    if (maximum(seen) > 20000) {
        std::fprintf(stderr, "not every tile showed pictures\n");
        return 1;
    }
    // --minimise S, --slow-camera: only what a user sees in these cases (run on a desktop with a
    // window manager: tests/common/on_desktop.sh).
    if (const qsizetype at = args.indexOf(QStringLiteral("--minimise")); at > 0) {
        minimised(screen, qMax(1, args.value(at + 1).toInt()));
    }
    if (args.contains(QStringLiteral("--slow-camera"))) {
        slowCamera(demo, screen);
    }
    if (args.contains(QStringLiteral("--minimise")) ||
        args.contains(QStringLiteral("--slow-camera"))) {
        delete screen.grid;
        return 0;
    }
    // --healthy-only: no outages, only the healthy minutes.
    for (int round = 1; round <= 3 && !args.contains(QStringLiteral("--healthy-only")); ++round) {
        outage(demo, screen, "frozen", round);
        outage(demo, screen, "dropped", round);
    }

    // --without-first: the healthy minutes without the watch come first, so that memory the
    // streams take in their first minutes counts against the run without the watch.
    const bool withoutFirst = args.contains(QStringLiteral("--without-first"));
    const int ms = minutes * 60 * 1000;
    double with = 0;
    double without = 0;
    for (const bool watching : {!withoutFirst, withoutFirst}) {
        if (!watching) {
            for (BrowserView* tile : screen.tiles) {
                screen.watch->forget(tile);
            }
        } else if (screen.watch->watched() == 0) {
            FillCameraGrid(kTiles, screen.grid); // watched again, as a page change does
        }
        int marks = 0;
        const double pssBefore = clientMemory().pssMb;
        const double cpu = cpuPercent(ms, screen, marks);
        std::printf("healthy, %d min %s the watch: %d marks (goal 0), client %.1f %% of a core, "
                    "PSS %.0f -> %.0f MB\n",
                    minutes, watching ? "with" : "without", marks, cpu, pssBefore,
                    clientMemory().pssMb);
        (watching ? with : without) = cpu;
    }
    std::printf("the watch costs %.2f %% of a core (goal <= 1)\n", with - without);
    delete screen.grid;
    return 0;
}
