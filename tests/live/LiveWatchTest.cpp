#include "live/LiveWatch.h"
#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/LiveControls.h"
#include "live/LiveLookups.h"
#include "live/Registration.h"
#include "live/frmLive.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/Waits.h"
#include "platform/browser/BrowserView.h"
#include "screenkit/ScreenNames.h"
#include "screenkit/Screens.h"
#include "session/LoginFlow.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::click;
using testsupport::control;
using testsupport::waitUntil;

// Page 0 of the demo layout starts with C001 (the single view's camera at position 0); page 2
// has a camera at every position.
constexpr qint16 kFullPage = 2;
// From the last picture to the mark: the stall limit, the watch's own look and the page's.
constexpr int kMarkWithinMs = LiveWatch::kStalledMs + 3000;
// From the end of a page's load to the mark of a view that shows no picture.
constexpr int kNoPictureMarkWithinMs = LiveWatch::kFirstPictureMs + 3000;

const QString kStopped = QStringLiteral("映像が停止しています");
const QString kRetrying = QStringLiteral("再接続中…");

QLabel* markOf(const QWidget* screen, const QString& name) {
    return screen->findChild<QLabel*>(name);
}

class LiveWatchTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(QFile::copy(demo->settingsFile(), folder.filePath("Inet.ini")));
        ReadSettings();
        QDir().mkpath(folder.filePath("html"));
        HttpTransfer inet;
        ASSERT_TRUE(LogIn(inet, QStringLiteral("1000000001"), QStringLiteral("100001"),
                          QStringLiteral("1234")));
        registerLiveScreens();
    }

    void TearDown() override {
        testsupport::deleteWindows([](const QWidget*) { return true; });
        screens::clearRequested();
    }

    std::unique_ptr<frmLive> openSingle(int page, int position) {
        gCurPage = static_cast<qint16>(page);
        gSinglePos = static_cast<qint16>(position);
        auto live = std::make_unique<frmLive>();
        live->show();
        return live;
    }

    QWidget* openGrid(screens::Name name, qint16 page) {
        gCurPage = page;
        gQuadBlock = 0;
        QWidget* screen = screens::switchTo(name, nullptr);
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // The camera's live pages the service was asked for, in order ("/html/C009/4L.html").
    QStringList livePages(const QString& camId) const {
        QStringList pages;
        for (const testsupport::DemoRequest& request : demo->requests()) {
            if (request.path.startsWith("/html/" + camId + "/") &&
                !request.path.contains("SOUND")) {
                pages.append(request.path);
            }
        }
        return pages;
    }
    int pageLoads(const QString& camId) const { return static_cast<int>(livePages(camId).size()); }

    static QString cameraAt(int position) { return gSelTable[FindCameraAt(position)].SELCAMID; }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
};

// The single view: a frozen camera is marked with the time of its last picture, its picture
// dimmed; it comes back by itself once the camera sends pictures again.
TEST_F(LiveWatchTest, AFrozenSingleViewIsMarkedAndComesBack) {
    auto live = openSingle(0, 0);
    auto* viewer = control<BrowserView>(live.get(), "ie");
    LiveWatch* watch = LiveWatch::of(live.get());
    ASSERT_TRUE(waitUntil([&] { return watch->lastPicture(viewer) > 0; }, kMarkWithinMs));
    demo->setCameraOutage(cameraAt(0), "frozen");
    QElapsedTimer frozen;
    frozen.start();
    ASSERT_TRUE(waitUntil([&] { return watch->marked(viewer); }, kMarkWithinMs));
    EXPECT_GE(frozen.elapsed(), LiveWatch::kStalledMs - 1000); // not before the picture stopped
    QLabel* mark = markOf(live.get(), "lblStopped");
    ASSERT_NE(mark, nullptr);
    const QStringList lines = mark->text().split('\n');
    ASSERT_EQ(lines.size(), 3) << mark->text().toStdString();
    EXPECT_EQ(lines[0], kStopped);
    EXPECT_TRUE(QRegularExpression("^最終映像 \\d\\d:\\d\\d:\\d\\d$").match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], kRetrying);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->geometry(), viewer->geometry());
    EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents)); // clicks reach the view
    EXPECT_TRUE(control<QLabel>(live.get(), "lblTitle")->isVisible());

    demo->setCameraOutage(cameraAt(0), "none");
    EXPECT_TRUE(waitUntil([&] { return !watch->marked(viewer); }, 20000));
    EXPECT_EQ(markOf(live.get(), "lblStopped"), nullptr);
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

// A tile whose camera drops every connection is marked, loaded again after growing pauses with
// the same page, and shows pictures again once the camera is back; its neighbours stay clean.
TEST_F(LiveWatchTest, ADroppedTileIsRetriedWithGrowingPausesAndRecovers) {
    QWidget* grid = openGrid(screens::name::frmLive4, kFullPage);
    ASSERT_NE(grid, nullptr);
    auto* tile = control<BrowserView>(grid, "ie_1");
    LiveWatch* watch = LiveWatch::of(grid);
    const QString camera = cameraAt(1);
    ASSERT_TRUE(waitUntil([&] { return watch->lastPicture(tile) > 0; }, kMarkWithinMs));
    demo->clearRequests();
    demo->setCameraOutage(camera, "dropped");
    ASSERT_TRUE(waitUntil([&] { return watch->marked(tile); }, kMarkWithinMs));
    QLabel* mark = markOf(grid, "lblStopped_1");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->text().startsWith(kStopped)) << mark->text().toStdString();
    EXPECT_TRUE(mark->text().endsWith(kRetrying));

    // Three reloads: the pauses between them grow (2 s, then 4 s, then 8 s).
    QElapsedTimer clock;
    clock.start();
    QList<qint64> loadsAt;
    const int before = pageLoads(camera);
    for (int reload = 1; reload <= 3; ++reload) {
        ASSERT_TRUE(waitUntil([&] { return pageLoads(camera) >= before + reload; }, 12000))
            << "reload " << reload;
        loadsAt.append(clock.elapsed());
        EXPECT_TRUE(watch->marked(tile)); // the mark stays while it retries
    }
    const qint64 firstPause = loadsAt[1] - loadsAt[0];
    const qint64 secondPause = loadsAt[2] - loadsAt[1];
    EXPECT_GE(firstPause, 3000);
    EXPECT_GE(secondPause, firstPause + 2000);
    const QStringList pages = livePages(camera);
    EXPECT_EQ(pages, QStringList(pages.size(), pages.value(0))); // the same page every time
    for (const int other : {0, 2, 3}) {
        EXPECT_FALSE(watch->marked(
            control<BrowserView>(grid, QStringLiteral("ie_%1").arg(other).toLatin1())))
            << "tile " << other;
    }

    demo->setCameraOutage(camera, "none");
    EXPECT_TRUE(waitUntil([&] { return !watch->marked(tile); }, 20000));
    EXPECT_EQ(markOf(grid, "lblStopped_1"), nullptr);
}

// A camera whose port refuses every connection from the start: its tile is marked as one that
// never showed a picture.
TEST_F(LiveWatchTest, ATileThatNeverShowedAPictureIsMarkedWithItsOwnText) {
    gCurPage = kFullPage;
    const QString camera = cameraAt(2);
    demo->setCameraOutage(camera, "refused");
    QWidget* grid = openGrid(screens::name::frmLive4, kFullPage);
    ASSERT_NE(grid, nullptr);
    LiveWatch* watch = LiveWatch::of(grid);
    ASSERT_TRUE(waitUntil([&] { return watch->marked(control<BrowserView>(grid, "ie_2")); },
                          kNoPictureMarkWithinMs));
    EXPECT_EQ(markOf(grid, "lblStopped_2")->text(), "映像を受信できません\n" + kRetrying);
    demo->setCameraOutage(camera, "none");
    EXPECT_TRUE(
        waitUntil([&] { return !watch->marked(control<BrowserView>(grid, "ie_2")); }, 20000));
}

// What a page shows before its picture counts as live: a page that changes once and then stays
// (a frame laid out, then the engine's error page in it: seen on a loaded machine) shows none, and
// is marked as a view that never showed a picture; a page whose picture keeps changing is live.
TEST_F(LiveWatchTest, APageThatChangesOnceAndStaysShowsNoLivePicture) {
    QWidget form;
    form.resize(640, 240);
    const QString page = QStringLiteral(
        "<body style='margin:0;background:#000'><div id=p style='width:100px;height:30px;"
        "background:#fff'></div><script>%1</script></body>");
    struct Case {
        const char* name;
        QString script;
        BrowserView* view = nullptr;
    };
    Case cases[] = {
        {"ie_0",
         "setTimeout(() => { p.style.width = '300px'; p.style.background = '#ddd'; }, 1500)"},
        {"ie_1", "let n = 0; setInterval(() => { p.textContent = ++n; }, 100)"},
    };
    LiveWatch* watch = LiveWatch::of(&form);
    for (int i = 0; i < 2; ++i) {
        cases[i].view = new BrowserView(&form);
        cases[i].view->setObjectName(cases[i].name);
        cases[i].view->setGeometry(320 * i, 0, 320, 240);
        cases[i].view->navigate(
            QUrl("data:text/html;base64," + page.arg(cases[i].script).toUtf8().toBase64()));
        watch->watch(cases[i].view, {QString(), [](const QString&) {}});
    }
    form.show();
    BrowserView* settling = cases[0].view;
    BrowserView* streaming = cases[1].view;
    ASSERT_TRUE(waitUntil([&] { return watch->marked(settling); }, kMarkWithinMs + 2000));
    EXPECT_EQ(markOf(&form, "lblStopped_0")->text(), "映像を受信できません\n" + kRetrying);
    EXPECT_GT(watch->lastPicture(streaming), 0);
    EXPECT_FALSE(watch->marked(streaming));
}

// A camera whose every stream gives its first picture only after 6 s (a store's slow line) is
// neither marked nor loaded again: its page's load runs until that picture, and the wait for the
// picture starts only then.
TEST_F(LiveWatchTest, ACameraSlowToGiveItsFirstPictureIsNeitherMarkedNorReloaded) {
    const QString camera = cameraAt(1);
    demo->setCameraOutage(camera, "slow");
    QWidget* grid = openGrid(screens::name::frmLive4, kFullPage);
    ASSERT_NE(grid, nullptr);
    auto* tile = control<BrowserView>(grid, "ie_1");
    LiveWatch* watch = LiveWatch::of(grid);
    bool everMarked = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            everMarked = everMarked || watch->marked(tile);
            return watch->lastPicture(tile) > 0;
        },
        kNoPictureMarkWithinMs + 6000));
    EXPECT_FALSE(everMarked);
    EXPECT_EQ(pageLoads(camera), 1);
}

// While the window cannot be seen (minimised, or hidden) nothing is judged: a camera that stops
// meanwhile is neither marked nor loaded again, and no other tile is marked. Once the window is
// seen again every view waits for pictures afresh: the stopped camera is marked then, the others
// never are.
TEST_F(LiveWatchTest, AWindowThatCannotBeSeenIsNotJudged) {
    struct Case {
        const char* name;
        void (QWidget::*away)();
        void (QWidget::*back)();
    };
    const Case cases[] = {
        {"minimised", &QWidget::showMinimized, &QWidget::showNormal},
        {"hidden", &QWidget::hide, &QWidget::show},
    };
    QWidget* grid = openGrid(screens::name::frmLive4, kFullPage);
    ASSERT_NE(grid, nullptr);
    LiveWatch* watch = LiveWatch::of(grid);
    const auto tile = [&](int t) {
        return control<BrowserView>(grid, QStringLiteral("ie_%1").arg(t).toLatin1());
    };
    const auto marks = [&] {
        QStringList names;
        for (const StoppedMark* mark : grid->findChildren<StoppedMark*>()) {
            names.append(mark->objectName());
        }
        names.sort();
        return names;
    };
    const QString camera = cameraAt(0);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(waitUntil(
            [&] {
                for (int t = 0; t < 4; ++t) {
                    if (watch->lastPicture(tile(t)) == 0 || watch->marked(tile(t))) {
                        return false;
                    }
                }
                return true;
            },
            kNoPictureMarkWithinMs));
        (grid->*each.away)();
        demo->clearRequests();
        demo->setCameraOutage(camera, "frozen");
        EXPECT_FALSE(waitUntil([&] { return !marks().isEmpty(); }, kMarkWithinMs));
        EXPECT_EQ(pageLoads(camera), 0);

        (grid->*each.back)();
        EXPECT_TRUE(waitUntil([&] { return !marks().isEmpty(); }, kNoPictureMarkWithinMs));
        EXPECT_FALSE(waitUntil([&] { return marks() != QStringList{"lblStopped_0"}; }, 3000))
            << marks().join(' ').toStdString();
        demo->setCameraOutage(camera, "none");
        ASSERT_TRUE(waitUntil([&] { return marks().isEmpty(); }, 20000));
    }
}

// Sixteen healthy cameras stream for half a minute: no tile is ever marked.
TEST_F(LiveWatchTest, HealthyTilesAreNeverMarked) {
    QWidget* grid = openGrid(screens::name::frmLive16, kFullPage);
    ASSERT_NE(grid, nullptr);
    LiveWatch* watch = LiveWatch::of(grid);
    EXPECT_EQ(watch->watched(), 16);
    const auto anyMark = [&] { return !grid->findChildren<StoppedMark*>().isEmpty(); };
    EXPECT_FALSE(waitUntil(anyMark, 30000));
    for (const StoppedMark* mark : grid->findChildren<StoppedMark*>()) {
        ADD_FAILURE() << mark->objectName().toStdString() << ": " << mark->text().toStdString();
    }
    EXPECT_EQ(watch->watched(), 16);
}

// A reload never starts inside a wait or while the screen is being left: it waits for both to end.
TEST_F(LiveWatchTest, NoReloadRunsInsideAWaitOrAScreenChange) {
    QWidget* grid = openGrid(screens::name::frmLive4, kFullPage);
    ASSERT_NE(grid, nullptr);
    auto* tile = control<BrowserView>(grid, "ie_0");
    LiveWatch* watch = LiveWatch::of(grid);
    const QString camera = cameraAt(0);
    demo->setCameraOutage(camera, "frozen");
    ASSERT_TRUE(waitUntil([&] { return watch->marked(tile); }, kMarkWithinMs));
    const int loads = pageLoads(camera);
    const auto reloaded = [&] { return pageLoads(camera) > loads; };
    {
        const waits::Scope waiting;
        EXPECT_FALSE(waitUntil(reloaded, LiveWatch::kFirstPauseMs + 1500));
    }
    {
        const QScopedValueRollback switching(gScreenSwitching, true);
        EXPECT_FALSE(waitUntil(reloaded, 1000));
    }
    {
        const QScopedValueRollback busy(gBusy, true);
        EXPECT_FALSE(waitUntil(reloaded, 1000));
    }
    EXPECT_TRUE(waitUntil(reloaded, 2000));
}

// Leaving a screen with marked tiles ends their watch: no mark, no timer, no reload.
TEST_F(LiveWatchTest, LeavingAScreenWithMarkedTilesLeavesNoTimer) {
    QWidget* grid = openGrid(screens::name::frmLive4, kFullPage);
    ASSERT_NE(grid, nullptr);
    LiveWatch* watch = LiveWatch::of(grid);
    demo->setCameraOutage(QStringLiteral("all"), "frozen");
    ASSERT_TRUE(
        waitUntil([&] { return grid->findChildren<StoppedMark*>().size() == 4; }, kMarkWithinMs));
    QuitBrowsers(grid, 4);
    EXPECT_EQ(watch->watched(), 0);
    EXPECT_FALSE(watch->ticking());
    EXPECT_TRUE(grid->findChildren<StoppedMark*>().isEmpty());
    demo->clearRequests();
    EXPECT_FALSE(
        waitUntil([&] { return pageLoads(cameraAt(0)) > 0; }, LiveWatch::kFirstPauseMs + 1000));
}

// The snapshot of a marked single view asks first; "いいえ" takes none.
TEST_F(LiveWatchTest, TheSnapshotOfAMarkedViewAsksFirst) {
    auto live = openSingle(0, 0);
    LiveWatch* watch = LiveWatch::of(live.get());
    demo->setCameraOutage(cameraAt(0), "frozen");
    ASSERT_TRUE(waitUntil([&] { return watch->marked(control<BrowserView>(live.get(), "ie")); },
                          kMarkWithinMs));
    screens::registerScreen(screens::name::frmSnap, [] {
        auto* standIn = new QDialog;
        QTimer::singleShot(0, standIn, &QDialog::accept);
        return standIn;
    });
    script.answerNext(dialogs::Answer::No);
    click(live.get(), "cmdSnap");
    EXPECT_TRUE(screens::requested().isEmpty());
    script.answerNext(dialogs::Answer::Yes);
    click(live.get(), "cmdSnap");
    screens::unregisterAll();
    EXPECT_EQ(script.texts(),
              QStringList(2, QStringLiteral("映像が停止しています。最後の映像を保存しますか？")));
    ASSERT_EQ(script.boxes.size(), 2);
    EXPECT_EQ(script.boxes[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(screens::requested(), QStringList({"frmSnap"}));
}

} // namespace
