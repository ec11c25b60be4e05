// The local recordings library at scale: a log of 1,000 recordings of 100 small pictures each
// (100,000 files). Times the list's load from the open of the screen, the player page from the
// click on cmdLook to its first picture, and 16 times speed over a whole recording, counting
// the pictures the page shows. Medians end the output.
#include "BenchSupport.h"
#include "account/CameraLists.h"
#include "core/Settings.h"
#include "localrec/LoadLocalRecordings.h"
#include "localrec/LocalLibraryRegistration.h"
#include "localrec/LocalRecState.h"
#include "platform/base/Dialogs.h"
#include "platform/browser/BrowserView.h"
#include "platform/gui/Grid.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRecordings = 1000;
constexpr int kPictures = 100;
constexpr int kRounds = 7;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// Small pictures (320 x 240, a few kB), each with its number, written into every recording.
QList<QByteArray> pictures() {
    QList<QByteArray> made;
    for (int n = 1; n <= kPictures; ++n) {
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((n * 37) % 360, 160, 200));
        QPainter painter(&picture);
        painter.setFont(QFont(QStringLiteral("Sans"), 48));
        painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(n));
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 60);
        made.append(jpeg);
    }
    return made;
}

// The recordings below base and their log in the program folder.
void makeRecordings(const QString& base, const QString& programDir) {
    const QList<QByteArray> jpegs = pictures();
    QByteArray log;
    for (int r = 0; r < kRecordings; ++r) {
        const QString folder = base + QStringLiteral("/C%1_20251213%2%3")
                                          .arg(r % 16 + 1, 3, 10, QChar(u'0'))
                                          .arg(r / 60 % 24, 2, 10, QChar(u'0'))
                                          .arg(r % 60 * 100, 4, 10, QChar(u'0'));
        QDir().mkpath(folder);
        for (int n = 1; n <= kPictures; ++n) {
            QFile file(folder + QStringLiteral("/%1.jpg").arg(n, 7, 10, QChar(u'0')));
            if (!file.open(QIODevice::WriteOnly) || file.write(jpegs[n - 1]) < 0) {
                fail("cannot write the pictures");
            }
        }
        QFile index(folder + QStringLiteral("/LRecIndex.ini"));
        if (!index.open(QIODevice::WriteOnly)) {
            fail("cannot write an index file");
        }
        const QString stamp = folder.right(14);
        log += QStringLiteral("C%1,%2,34,3,%3,%4,time,%5\r\n")
                   .arg(r % 16 + 1, 3, 10, QChar(u'0'))
                   .arg(stamp.left(12), folder)
                   .arg(kPictures)
                   .arg(stamp)
                   .toUtf8();
    }
    QFile file(programDir + QStringLiteral("/LRec.log"));
    if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size()) {
        fail("cannot write the log");
    }
}

QWidget* topLevel(const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shownScreen(QLatin1String(name));
}

// The page's account of itself: progress() while it plays (cheap), state() with every picture
// shown and when.
QJsonObject playerState(QWebEnginePage* page, const char* what = "progress") {
    QVariant result;
    bool done = false;
    page->runJavaScript(QStringLiteral("window.lrecPlayer ? JSON.stringify(lrecPlayer.%1()) : '{}'")
                            .arg(QLatin1String(what)),
                        [&](const QVariant& value) {
                            result = value;
                            done = true;
                        });
    if (!waitUntil([&] { return done; }, 10000)) {
        fail("the page does not answer");
    }
    return QJsonDocument::fromJson(result.toString().toUtf8()).object();
}

// Lets events run for ms milliseconds.
void runEventsFor(int ms) {
    const QDeadlineTimer until(ms);
    waitUntil([&] { return until.hasExpired(); }, ms + 100);
}

// Asks the page for its progress every 50 ms until done(progress) holds, at most ms
// milliseconds; events run as they come in between, as in the program.
template <typename Done> bool pollPage(QWebEnginePage* page, Done done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done(playerState(page))) {
        if (deadline.hasExpired()) {
            return false;
        }
        runEventsFor(50);
    }
    return true;
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// From the open of the list until it shows every recording with its size: the time, and the
// processor time of the whole process, on all its threads (what it would take on an idle machine
// with one core; the folder sizes are read on every core, and the browser engine's threads of the
// process have little to do meanwhile).
double openList(QWidget*& list, double& cpuMs) {
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = processCpuMs();
    list = screens::switchTo(screens::name::frmLRECdata, nullptr);
    cpuMs = processCpuMs() - cpuStart;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!list || list->findChild<Grid*>(QStringLiteral("vsfgRec"))->rows() != kRecordings + 1) {
        fail("the list does not show every recording");
    }
    return ms;
}

// Where the screenshot of the player goes (the first argument); none without one.
QString gScreenshot;

struct Play {
    double firstPictureMs = 0;
    double picturesPerSecond = 0;
    bool everyPicture = false;
};

// From the click on cmdLook (row 1 chosen) until the page shows its first picture; then the
// whole recording again at 16 times speed.
Play play(QWidget* list, bool atSpeed) {
    auto* grid = list->findChild<Grid*>(QStringLiteral("vsfgRec"));
    grid->setGridRow(1);
    const qint64 clicked = QDateTime::currentMSecsSinceEpoch();
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("cmdLook")), Qt::LeftButton);
    QWidget* player = topLevel("frmLRecPlayer");
    auto* view = player ? player->findChild<QWebEngineView*>() : nullptr;
    if (!view) {
        fail("the player did not open");
    }
    QWebEnginePage* page = view->page();
    Play result;
    // The page notes when it drew its first picture, on the same clock as the click.
    QJsonObject progress;
    if (!pollPage(
            page,
            [&](const QJsonObject& now) {
                progress = now;
                return progress["shownCount"].toInt() > 0;
            },
            20000)) {
        fail("the page shows no picture");
    }
    result.firstPictureMs = progress["firstShownAt"].toDouble() - double(clicked);
    if (atSpeed) {
        page->runJavaScript(QStringLiteral("lrecPlayer.pause(); lrecPlayer.setSpeed(16);"
                                           "lrecPlayer.seek(1);"));
        pollPage(
            page, [](const QJsonObject& now) { return now["current"].toInt() == 1; }, 5000);
        page->runJavaScript(QStringLiteral("lrecPlayer.play();"));
        if (!pollPage(
                page,
                [&](const QJsonObject& now) {
                    return !now["playing"].toBool() && now["current"].toInt() == kPictures;
                },
                30000)) {
            fail("the page did not reach the end");
        }
        const QJsonObject state = playerState(page, "state");
        const QJsonArray shown = state["shown"].toArray();
        const QJsonArray times = state["shownTimes"].toArray();
        // The pictures shown since the seek: 1, 2, ..., 100, none passed over or repeated.
        QList<int> tail;
        for (qsizetype i = shown.size() - kPictures; i >= 0 && i < shown.size(); ++i) {
            tail.append(shown[i].toInt());
        }
        result.everyPicture = tail.size() == kPictures;
        for (int n = 0; n < tail.size() && result.everyPicture; ++n) {
            result.everyPicture = tail[n] == n + 1;
        }
        // The rate of the pictures that playing showed, 2 to 100: picture 1 is the seek's, shown
        // before play was asked for.
        const double seconds =
            (times.last().toDouble() - times[times.size() - kPictures + 1].toDouble()) / 1e3;
        result.picturesPerSecond = (kPictures - 2) / seconds;
    }
    if (atSpeed && !gScreenshot.isEmpty()) {
        page->runJavaScript(QStringLiteral("lrecPlayer.seek(37);"));
        if (!pollPage(
                page, [](const QJsonObject& now) { return now["current"].toInt() == 37; }, 5000)) {
            fail("the page did not go to picture 37");
        }
        runEventsFor(200); // the drawn picture reaches the view
        player->grab().save(gScreenshot);
        gScreenshot.clear();
    }
    QTest::mouseClick(player->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    BrowserView::prepareEngine();
    QApplication app(argc, argv);
    if (argc > 1) {
        gScreenshot = QString::fromLocal8Bit(argv[1]);
    }
    const dialogs::Script script; // a box would spoil the timing; it is reported at the end
    QTemporaryDir program;
    QTemporaryDir base;
    qputenv("KANSHIRO_PROGRAM_DIR", program.path().toLocal8Bit());
    QFile::copy(QStringLiteral(LREC_PLAYER_TEMPLATE), program.filePath("LRectmp.html"));
    gLRecDir = base.path() + u'/';
    for (int c = 1; c <= 16; ++c) {
        gCamId.append(QStringLiteral("C%1").arg(c, 3, 10, QChar(u'0')));
        gCamNm.append(QStringLiteral("カメラ%1").arg(c));
    }
    registerLocalLibraryScreens();
    gLocalListMode = QStringLiteral("L");

    QElapsedTimer made;
    made.start();
    makeRecordings(base.path(), program.path());
    std::printf("made %d recordings of %d pictures in %.1f s\n", kRecordings, kPictures,
                double(made.elapsed()) / 1000);

    std::vector<double> lists;
    std::vector<double> listCpus;
    std::vector<double> firsts;
    std::vector<double> rates;
    int everyPicture = 0;
    QWidget* list = nullptr;
    double cpuMs = 0;
    openList(list, cpuMs);
    std::printf("engine start and first page: %.0f ms\n", play(list, false).firstPictureMs);
    for (int round = 0; round < kRounds; ++round) {
        list = topLevel("frmLRECdata");
        delete list;
        lists.push_back(openList(list, cpuMs));
        listCpus.push_back(cpuMs);
        const Play result = play(list, true);
        firsts.push_back(result.firstPictureMs);
        rates.push_back(result.picturesPerSecond);
        everyPicture += result.everyPicture ? 1 : 0;
        std::printf("round %d: list %.0f ms (%.0f ms processor), first picture %.0f ms, 16x %.1f "
                    "pictures/s, %s\n",
                    round + 1, lists.back(), listCpus.back(), firsts.back(), rates.back(),
                    result.everyPicture ? "every picture shown in order" : "PICTURES DROPPED");
    }
    std::printf("median: list %.0f ms, %.0f ms processor (goal 1000), first picture %.0f ms "
                "(goal 500), 16x %.1f pictures/s (goal 48); %d of %d rounds showed every "
                "picture\n",
                median(lists), median(listCpus), median(firsts), median(rates), everyPicture,
                kRounds);
    if (!script.boxes.isEmpty()) {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(script.boxes.first().text));
        return 1;
    }
    return 0;
}
