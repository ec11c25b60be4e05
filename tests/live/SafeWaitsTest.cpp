// Clicks that come while a screen change, a page fill or a request waits: none of them may
// unload a screen under a handler still running in it, leave a second live screen, or run with
// the busy flag off.
#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "SessionLogin.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/LivePage.h"
#include "live/Registration.h"
#include "live/frmLive.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/Waits.h"
#include "platform/browser/BrowserView.h"
#include "screenkit/Screens.h"
#include "session/LoginFlow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;
using testsupport::duringNextWait;

// Page 2 of the demo layout has a camera at every position.
constexpr qint16 kFullPage = 2;

// The visible top-level windows whose objectName is one of the live screens'.
QStringList shownLiveScreens() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName().startsWith(QLatin1String("frmLive"))) {
            shown.append(window->objectName());
        }
    }
    return shown;
}

class SafeWaits : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(testsupport::startSession(*demo, folder, QStringLiteral("100001"),
                                              QStringLiteral("1234")));
        registerLiveScreens();
        screens::registerScreen(screens::name::frmUser, [] {
            auto* standIn = new QWidget;
            standIn->setObjectName(QStringLiteral("frmUser"));
            return standIn;
        });
        demo->clearRequests();
    }

    void TearDown() override {
        testsupport::deleteWindows([](const QWidget*) { return true; });
        EXPECT_FALSE(waits::running());
        EXPECT_FALSE(gBusy);
        EXPECT_FALSE(gScreenSwitching);
    }

    QWidget* open(screens::Name name, qint16 page, qint16 position = 0) {
        gCurPage = page;
        gSinglePos = position;
        QWidget* screen = screens::switchTo(name, nullptr);
        EXPECT_NE(screen, nullptr);
        screens::clearRequested();
        return screen;
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
};

// A tile title clicked again while the single view it opened is being built: the second click
// does nothing, and the grid goes only once the single view stands.
TEST_F(SafeWaits, ATileTitleClickedAgainDuringTheSwitchIsIgnored) {
    QWidget* grid = open(screens::name::frmLive16, kFullPage);
    QWidget* title = control<QWidget>(grid, "lblTitle_3");
    bool clickedAgain = false;
    duringNextWait(grid, [&] {
        QTest::mouseClick(title, Qt::LeftButton);
        QTest::mouseClick(control<QWidget>(grid, "lblTitle_5"), Qt::LeftButton);
        clickedAgain = true;
    });
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_TRUE(clickedAgain);
    EXPECT_EQ(screens::requested(), QStringList({"frmLive"}));
    EXPECT_EQ(gSinglePos, 3);
    EXPECT_EQ(shownLiveScreens(), QStringList({"frmLive"}));
    EXPECT_TRUE(script.boxes.isEmpty());
}

// A tile's picture double clicked while a title's switch builds the single view, and while the
// grid fills a page: both are refused as the title is, and the grid goes only once.
TEST_F(SafeWaits, APictureDoubleClickedDuringASwitchOrAFillIsIgnored) {
    QWidget* grid = open(screens::name::frmLive16, kFullPage);
    auto* tile = control<BrowserView>(grid, "ie_5");
    ASSERT_TRUE(testsupport::waitUntil([&] { return tile->inputWidget() != nullptr; }, 10000));
    QWidget* picture = tile->inputWidget();
    int doubleClicks = 0;
    QObject::connect(tile, &BrowserView::doubleClicked, grid, [&] { ++doubleClicks; });
    duringNextWait(
        grid, [&] { QTest::mouseDClick(picture, Qt::LeftButton, {}, tile->inputArea().center()); });
    QTest::mouseClick(control<QWidget>(grid, "lblTitle_3"), Qt::LeftButton);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(screens::requested(), QStringList({"frmLive"}));
    EXPECT_EQ(gSinglePos, 3);
    EXPECT_EQ(shownLiveScreens(), QStringList({"frmLive"}));

    testsupport::deleteWindows([](const QWidget*) { return true; });
    grid = open(screens::name::frmLive16, kFullPage);
    tile = control<BrowserView>(grid, "ie_5");
    ASSERT_TRUE(testsupport::waitUntil([&] { return tile->inputWidget() != nullptr; }, 10000));
    picture = tile->inputWidget();
    doubleClicks = 0;
    QObject::connect(tile, &BrowserView::doubleClicked, grid, [&] { ++doubleClicks; });
    duringNextWait(
        grid, [&] { QTest::mouseDClick(picture, Qt::LeftButton, {}, tile->inputArea().center()); });
    click(grid, "imgPage_0");
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(gCurPage, 0);
    EXPECT_TRUE(screens::requested().isEmpty());
    EXPECT_EQ(shownLiveScreens(), QStringList({"frmLive16"}));
    EXPECT_TRUE(script.boxes.isEmpty());
}

// A title clicked while the grid fills a page is ignored; the grid shows the page.
TEST_F(SafeWaits, ATileTitleClickedDuringAPageFillIsIgnored) {
    QWidget* grid = open(screens::name::frmLive16, 0);
    duringNextWait(
        grid, [&] { QTest::mouseClick(control<QWidget>(grid, "lblTitle_0"), Qt::LeftButton); });
    click(grid, "imgPage_2");
    EXPECT_EQ(gCurPage, kFullPage);
    EXPECT_TRUE(screens::requested().isEmpty());
    EXPECT_EQ(shownLiveScreens(), QStringList({"frmLive16"}));
    EXPECT_TRUE(script.boxes.isEmpty());
}

// The user button pressed while a camera change waits, and while the 4-camera screen it left
// for is being built: both presses do nothing.
TEST_F(SafeWaits, TheUserButtonDuringARequestOrASwitchIsIgnored) {
    QWidget* live = open(screens::name::frmLive, 0, 1);
    testsupport::duringNextRequest(live, [&] { click(live, "cmdUser"); });
    click(live, "lblCamMae");
    EXPECT_EQ(gSinglePos, 0);
    EXPECT_TRUE(screens::requested().isEmpty());

    duringNextWait(live, [&] { click(live, "cmdUser"); });
    click(live, "lblCam4");
    EXPECT_EQ(screens::requested(), QStringList({"frmLive4"}));
    EXPECT_EQ(shownLiveScreens(), QStringList({"frmLive4"}));
    EXPECT_EQ(testsupport::shownWindow("frmUser"), nullptr);
    EXPECT_TRUE(script.boxes.isEmpty());
}

// The audio query of C001 ends inside the camera change: the page wait after it still runs with
// the busy flag set, so an automatic switching tick meanwhile is skipped and the view shows the
// camera its title names.
TEST_F(SafeWaits, TheBusyFlagStaysSetAfterTheAudioQuery) {
    auto* live = static_cast<frmLive*>(open(screens::name::frmLive, 0, 1));
    auto* sound = control<BrowserView>(live, "sound");
    bool checked = false;
    bool busyAfterQuery = false;
    auto* poll = new QTimer(live);
    QObject::connect(poll, &QTimer::timeout, live, [&] {
        if (sound->isVisible() && waits::running() && !live->objInet.stillExecuting()) {
            poll->stop();
            busyAfterQuery = gBusy;
            live->timerAuto_Timer();
            checked = true;
        }
    });
    poll->start(0);
    click(live, "lblCamMae"); // to C001, whose audio output is on
    ASSERT_TRUE(checked);
    EXPECT_TRUE(busyAfterQuery);
    EXPECT_EQ(gSinglePos, 0);
    EXPECT_TRUE(control<QLabel>(live, "lblTitle")->text().startsWith("①"));
    EXPECT_EQ(control<BrowserView>(live, "ie")->url().path(), "/html/C001/1L.html");
}

// A sound query that fails shows its one message, not the transfer's error besides.
TEST_F(SafeWaits, AFailedAudioQueryShowsOneBox) {
    testsupport::DemoFault refused;
    refused.status = 500;
    refused.body = "broken";
    demo->setFault(QStringLiteral("/camera/C001/Get"), refused);
    open(screens::name::frmLive, 0, 0);
    EXPECT_EQ(script.texts(), QStringList({"カメラコントロール失敗"}));
}

} // namespace
