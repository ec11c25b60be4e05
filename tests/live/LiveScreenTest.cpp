#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/LiveLookups.h"
#include "live/LivePage.h"
#include "live/Registration.h"
#include "live/frmAuto.h"
#include "live/frmLive.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/ProgramServices.h"
#include "screenkit/Screens.h"
#include "session/LoginFlow.h"
#include "session/Registration.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::click;
using testsupport::control;
using testsupport::DemoFault;
using testsupport::DemoRequest;
using testsupport::duringNextWait;

struct ProgramEnded {};

const QString kBusyMessage =
    QStringLiteral("ただいま通信中です。\r\nしばらくたってから再度処理ください。");

// The single view after a login of 100001 of the demo company. Page 0 holds C001 (本店, whose
// store address answers; sound on) at 0, C002 at 1, C004 (駅前店, global only; sound off) at 2,
// a gap at 3, C005 at 4, C007 (倉庫, a store address that is a name; sound on) at 5 and C003
// (no camera type) at 6. Page 1 holds cameras at 2, 5, 9 and 15 (C010, no camera type).
class LiveScreenTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(QFile::copy(demo->settingsFile(), folder.filePath("Inet.ini")));
        ReadSettings(); // the service's addresses and the cameras' administrator account
        QDir().mkpath(folder.filePath("html"));
        HttpTransfer inet;
        ASSERT_TRUE(LogIn(inet, QStringLiteral("1000000001"), QStringLiteral("100001"),
                          QStringLiteral("1234")));
        demo->clearRequests();
    }

    // Opens the single view at page and position, as a screen change does.
    std::unique_ptr<frmLive> open(int page = 0, int position = 0) {
        gCurPage = static_cast<qint16>(page);
        gSinglePos = static_cast<qint16>(position);
        auto live = std::make_unique<frmLive>();
        live->show();
        return live;
    }

    // The requests one camera received.
    QList<DemoRequest> cameraRequests(const QString& camId) const {
        QList<DemoRequest> found;
        for (const DemoRequest& request : demo->requests()) {
            if (request.camera == camId) {
                found.append(request);
            }
        }
        return found;
    }
    bool cameraStreamed(const QString& camId) const {
        return QTest::qWaitFor(
            [&] {
                for (const DemoRequest& request : cameraRequests(camId)) {
                    if (request.path == "/nphMotionJpeg" && request.grant == "camera") {
                        return true;
                    }
                }
                return false;
            },
            5000);
    }
    static QString title(const frmLive& live) { return control<QLabel>(&live, "lblTitle")->text(); }
    static bool shown(const frmLive& live, const char* name) {
        return control<QWidget>(&live, name)->isVisible();
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
};

TEST_F(LiveScreenTest, ALoginLandsOnTheLiveScreenShowingTheFirstCamera) {
    QFile::copy(demo->settingsFile(), folder.filePath("Inet.iniorg"));
    QFile::copy(QStringLiteral(":/session/logo.jpg"), folder.filePath("logo.jpg"));
    registerSessionScreens();
    registerLiveScreens();
    QWidget* login = screens::switchTo(screens::name::frmLogin, nullptr);
    ASSERT_NE(login, nullptr);
    testsupport::typeInto(login, "txtCID", "1000000001");
    testsupport::typeInto(login, "txtUID", "100001");
    testsupport::typeInto(login, "txtPWD", "1234");
    click(login, "cmdLogin");
    screens::unregisterAll();

    QWidget* screen = testsupport::shownWindow("frmLive");
    ASSERT_NE(screen, nullptr) << script.texts().join('|').toStdString();
    std::unique_ptr<QWidget> owned(screen);
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(screen->windowTitle(), "Kanshiro Monitaring");
    EXPECT_EQ(control<QLabel>(screen, "lblTitle")->text(), "①入口");
    EXPECT_EQ(control<BrowserView>(screen, "ie")->url().toString(),
              demo->baseUrl() + "html/C001/1L.html");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the login's hourglass is gone
    EXPECT_TRUE(cameraStreamed("C001"));
    EXPECT_EQ(gViewMode, 1);
}

TEST_F(LiveScreenTest, EachCameraIsReachedByTheAddressThatAnswers) {
    const struct {
        int position;
        const char* title;
        const char* page;
        const char* camera;
    } cases[] = {
        {0, "①入口", "html/C001/1L.html", "C001"},   // the store address answers
        {2, "③店頭", "html/C004/1G.html", "C004"},   // no store address
        {5, "⑥搬入口", "html/C007/1G.html", "C007"}, // a store address that is no IPv4 address
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        demo->clearRequests();
        auto live = open(0, c.position);
        EXPECT_EQ(title(*live), QString::fromUtf8(c.title));
        EXPECT_EQ(control<BrowserView>(live.get(), "ie")->url().toString(),
                  demo->baseUrl() + c.page);
        EXPECT_FALSE(shown(*live, "lblNoCamera"));
        EXPECT_TRUE(cameraStreamed(QString::fromLatin1(c.camera)));
    }
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

TEST_F(LiveScreenTest, SoundPlaysOnlyWhenTheCamerasAudioOutputIsOn) {
    const struct {
        int position;
        const char* camera;
        bool asked;  // the camera has sound, so its audio is queried
        bool played; // its reply says the output is on
        const char* page;
    } cases[] = {
        {0, "C001", true, true, "html/C001/SOUNDL.html"},
        {1, "C002", false, false, ""},
        {2, "C004", true, false, ""},
        {5, "C007", true, true, "html/C007/SOUNDG.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        demo->clearRequests();
        auto live = open(0, c.position);
        int queries = 0;
        for (const DemoRequest& request : cameraRequests(QString::fromLatin1(c.camera))) {
            if (request.path == "/Get" && request.query == "Func=AudioSetup&Kind=1") {
                ++queries;
                EXPECT_EQ(request.grant, "admin"); // the administrator account of the settings
            }
        }
        EXPECT_EQ(queries, c.asked ? 1 : 0);
        auto* sound = control<BrowserView>(live.get(), "sound");
        EXPECT_EQ(sound->isVisible(), c.played);
        if (c.played) {
            EXPECT_EQ(sound->url().toString(), demo->baseUrl() + c.page);
        }
        EXPECT_EQ(control<QLabel>(live.get(), "lblHOME")->text(), "HOME");
    }
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

// Stepping on from a camera whose sound plays: the sound page is silent at once and goes, and the
// sound view is left hidden and empty for the camera without sound.
TEST_F(LiveScreenTest, SteppingOnFromASoundCameraSilencesItsPage) {
    auto live = open(0, 0); // C001, whose audio output is on
    auto* sound = control<BrowserView>(live.get(), "sound");
    ASSERT_TRUE(sound->isVisible());
    QPointer<QWebEngineView> soundPage;
    for (QWebEngineView* page : sound->findChildren<QWebEngineView*>()) {
        if (page->isVisibleTo(sound)) {
            soundPage = page;
        }
    }
    ASSERT_TRUE(soundPage);
    bool silentDuringTheNextPage = false;
    duringNextWait(live.get(), [&] {
        silentDuringTheNextPage =
            soundPage.isNull() || (soundPage->page()->isAudioMuted() && !soundPage->isVisible());
    });
    click(live.get(), "lblCamAto"); // to C002, without sound
    EXPECT_TRUE(silentDuringTheNextPage);
    EXPECT_FALSE(sound->isVisible());
    EXPECT_EQ(sound->readyState(), "uninitialized");
    EXPECT_TRUE(QTest::qWaitFor([&] { return soundPage.isNull(); }, 5000));
}

TEST_F(LiveScreenTest, ArrowsStepOnePositionAndPagesKeepThePosition) {
    auto live = open(0, 0);
    EXPECT_FALSE(shown(*live, "lblCamMae"));
    EXPECT_TRUE(shown(*live, "lblCamAto"));
    // Next acts on the press of the button, previous on the click.
    QTest::mousePress(control<QWidget>(live.get(), "lblCamAto"), Qt::LeftButton);
    EXPECT_EQ(title(*live), "②レジ");
    EXPECT_TRUE(shown(*live, "lblCamMae"));
    QTest::mousePress(control<QWidget>(live.get(), "lblCamAto"), Qt::LeftButton);
    QTest::mousePress(control<QWidget>(live.get(), "lblCamAto"), Qt::LeftButton);
    EXPECT_EQ(gSinglePos, 3);
    EXPECT_EQ(title(*live), "④カメラ未選択");
    EXPECT_TRUE(shown(*live, "lblNoCamera"));
    click(live.get(), "lblCamMae");
    EXPECT_EQ(title(*live), "③店頭");
    EXPECT_FALSE(shown(*live, "lblNoCamera"));

    // Page 1 at the same position 2, then its last camera, which has no camera type.
    click(live.get(), "imgPage_1");
    EXPECT_EQ(gCurPage, 1);
    EXPECT_EQ(title(*live), "③保管庫");
    EXPECT_TRUE(shown(*live, "imgOn_1"));
    EXPECT_FALSE(shown(*live, "imgPage_1"));
    EXPECT_TRUE(shown(*live, "imgPage_0"));
    EXPECT_FALSE(shown(*live, "imgOn_0"));
    EXPECT_FALSE(shown(*live, "imgPage_5")); // a page without cameras
    EXPECT_TRUE(shown(*live, "imgNoPage_5"));
    EXPECT_FALSE(shown(*live, "lblCamMae")); // nothing on page 1 before position 2
    gSinglePos = 14;
    QTest::mousePress(control<QWidget>(live.get(), "lblCamAto"), Qt::LeftButton);
    EXPECT_EQ(title(*live), "⑯出荷口");
    EXPECT_FALSE(shown(*live, "lblCamAto"));
    // A camera without a type never loads a picture: the view keeps 保管庫's page.
    EXPECT_EQ(control<BrowserView>(live.get(), "ie")->url().toString(),
              demo->baseUrl() + "html/C008/1G.html");
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

TEST_F(LiveScreenTest, RightsDecideWhichCommandsShow) {
    const struct {
        qint16 kengen;
        qint16 spFlg;
        qint16 hasRecCam;
        bool panel;
        bool recording;
        bool users;
    } cases[] = {
        {0, 1, 1, true, true, true},    {0, 0, 1, true, true, false},
        {3, 0, 1, false, false, false}, {1, 0, 1, true, false, false},
        {0, 0, 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kengen << "/" << c.spFlg << "/" << c.hasRecCam);
        gKengen = c.kengen;
        gSpFlg = c.spFlg;
        gHasRecCam = c.hasRecCam;
        auto live = open(0, 3); // an empty position: no page to wait for
        // The panel goes with everything placed on it.
        for (const char* name :
             {"picCamCntl", "cmdUp", "cmdHome", "cmdNorm", "lblHOME", "cmdPreSet_1", "cmdPreSet_8",
              "Label1", "txtPreNm", "cmbPreGo", "cmdPreGo", "lblKeys"}) {
            EXPECT_EQ(shown(*live, name), c.panel) << name;
        }
        EXPECT_EQ(shown(*live, "cmdRecResv"), c.recording);
        EXPECT_EQ(shown(*live, "cmdRecLook"), c.recording);
        EXPECT_EQ(shown(*live, "cmdUser"), c.users);
    }
}

TEST_F(LiveScreenTest, APageThatNeverCompletesReleasesTheViewWithinTheWaits) {
    DemoFault stall;
    stall.stallAfter = 0; // the stream sends no frame, so the page never completes
    demo->setFault(QStringLiteral("/camera/C001/nphMotionJpeg"), stall);
    QElapsedTimer clock;
    clock.start();
    auto live = open(0, 0);
    EXPECT_LT(clock.elapsed(), 12000); // two waits of five seconds, and the echo
    EXPECT_EQ(title(*live), "①入口");
    EXPECT_FALSE(live->mNavError);
}

TEST_F(LiveScreenTest, ANavigationErrorEndsTheWaitAtOnce) {
    DemoFault cut;
    cut.cut = true;
    demo->setFault(QStringLiteral("/html/C001/1L.html"), cut);
    QElapsedTimer clock;
    clock.start();
    auto live = open(0, 0);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(live->mNavError);
    // With the error, a snapshot is refused.
    click(live.get(), "cmdSnap");
    EXPECT_EQ(script.texts(), QStringList({"現在このカメラの静止画の取得はできません。"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Information);
    EXPECT_TRUE(screens::requested().isEmpty());
}

TEST_F(LiveScreenTest, AQualityButtonWritesTheViewersPageAndShowsIt) {
    auto live = open(0, 2); // C004: reached by its global address 127.0.0.1
    click(live.get(), "cmdStandard");
    const QString path = folder.filePath("html/C004_LIVE.html");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const QString port = gSelTable[FindCameraAt(2)].SELCAMPORT;
    EXPECT_EQ(bytes, LivePageText(QStringLiteral("http://127.0.0.1:%1/ImageViewer?Mode=Motion&"
                                                 "Resolution=640x480&Quality=Standard")
                                      .arg(port),
                                  QStringLiteral("640x480")));
    EXPECT_FALSE(bytes.contains("cam4pw")); // the account stays out of the file
    auto* viewer = control<BrowserView>(live.get(), "ie");
    EXPECT_EQ(viewer->url(), QUrl::fromLocalFile(path));
    // The client's own wait first: QTest::qWaitFor sleeps between its looks, and the engine's
    // steps run as events of this thread, so on a busy machine the page alone outlasted it.
    WaitPageComplete(viewer);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const DemoRequest& request : cameraRequests("C004")) {
                if (request.path == "/ImageViewer" && request.grant == "camera" &&
                    request.query.endsWith("Quality=Standard")) {
                    return true;
                }
            }
            return false;
        },
        15000));
    EXPECT_FALSE(shown(*live, "cmdStandardOn"));

    // No camera at the position: nothing written.
    gSinglePos = 3;
    QFile::remove(path);
    click(live.get(), "cmdClarity");
    EXPECT_TRUE(QDir(folder.filePath("html")).isEmpty());
}

TEST_F(LiveScreenTest, AutomaticSwitchingStepsThroughTheCamerasOfThePage) {
    auto live = open(0, 3);
    click(live.get(), "lblCamAuto");
    auto* chooser = live->findChild<frmAuto*>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), "自動切替");
    EXPECT_EQ(control<QLabel>(chooser, "Label1")->text(), "自動切替間隔時間");
    auto* intervals = control<QComboBox>(chooser, "cmbMin");
    ASSERT_EQ(intervals->count(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(intervals->itemText(i), QStringLiteral("%1秒").arg((i + 1) * 5));
        EXPECT_EQ(intervals->itemData(i).toInt(), (i + 1) * 5);
    }
    EXPECT_EQ(intervals->currentIndex(), 0);
    intervals->setCurrentIndex(11);
    click(chooser, "cmdAuto");
    EXPECT_TRUE(gAutoSwitch);
    EXPECT_TRUE(live->timerAuto.isActive());
    EXPECT_EQ(live->timerAuto.interval(), 60000);
    EXPECT_TRUE(shown(*live, "imgAutoStop"));
    EXPECT_FALSE(shown(*live, "picAutoStart"));
    // A second chooser is not offered while switching runs.
    click(live.get(), "lblCamAuto");
    for (const frmAuto* other : live->findChildren<frmAuto*>()) {
        EXPECT_FALSE(other->isVisible());
    }

    // Each tick moves to the next position with a camera: over the gap, and from 6 round to 0.
    const std::pair<int, int> ticks[] = {{3, 4}, {4, 5}, {6, 0}};
    for (const auto& [from, to] : ticks) {
        gSinglePos = static_cast<qint16>(from);
        live->timerAuto_Timer();
        EXPECT_EQ(gSinglePos, to);
    }
    EXPECT_EQ(title(*live), "①入口");
    // A tick that comes while a request waits is skipped.
    gBusy = true;
    live->timerAuto_Timer();
    gBusy = false;
    EXPECT_EQ(gSinglePos, 0);

    click(live.get(), "lblCamStop");
    EXPECT_FALSE(gAutoSwitch);
    EXPECT_FALSE(live->timerAuto.isActive());
    EXPECT_TRUE(shown(*live, "picAutoStart"));
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

TEST_F(LiveScreenTest, CommandsAreRefusedWhileARequestRunsOrTheScreenChanges) {
    auto live = open(0, 3);
    gBusy = true;
    QTest::mousePress(control<QWidget>(live.get(), "lblCamAto"), Qt::LeftButton);
    click(live.get(), "lblCamMae");
    click(live.get(), "imgPage_1");
    click(live.get(), "lblCam4");
    click(live.get(), "lblCamAuto");
    gBusy = false;
    EXPECT_EQ(script.texts(), QStringList(5, kBusyMessage));
    gScreenSwitching = true;
    click(live.get(), "lblCamMae");
    click(live.get(), "imgPage_1");
    click(live.get(), "lblCamStop");
    gScreenSwitching = false;
    EXPECT_EQ(script.boxes.size(), 5); // nothing more said, nothing done
    EXPECT_EQ(gSinglePos, 3);
    EXPECT_EQ(gCurPage, 0);
    EXPECT_TRUE(screens::requested().isEmpty());
}

TEST_F(LiveScreenTest, ViewSwitchesChangeTheScreenByNameWithTheSwitchFlagSet) {
    auto live = open(0, 0);
    gQuadBlock = 2;
    // Until the 4-camera screen exists, the switch fails loudly and the view comes back.
    click(live.get(), "lblCam4");
    EXPECT_EQ(script.texts(), QStringList({"画面「frmLive4」を開けません。\r\n"
                                           "登録されていない画面です。"}));
    EXPECT_EQ(gQuadBlock, 0);
    EXPECT_FALSE(gScreenSwitching);
    EXPECT_TRUE(live->isVisible());
    EXPECT_TRUE(cameraStreamed("C001"));

    bool switchingMeanwhile = false;
    screens::registerScreen(screens::name::frmLive9, [&] {
        switchingMeanwhile = gScreenSwitching;
        return new QWidget;
    });
    gNineBlock = 1;
    click(live.get(), "lblCam9");
    screens::unregisterAll();
    EXPECT_TRUE(switchingMeanwhile);
    EXPECT_FALSE(gScreenSwitching);
    EXPECT_EQ(gNineBlock, 0);
    EXPECT_FALSE(live->isVisible());                                  // closed, and deleted later
    EXPECT_EQ(control<BrowserView>(live.get(), "ie")->url(), QUrl()); // its viewer was released
    EXPECT_EQ(screens::requested(), QStringList({"frmLive4", "frmLive9"}));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName().isEmpty() && window->isVisible()) {
            delete window; // the stand-in of the 9-camera screen
        }
    }
}

// The snapshot screen shows the camera that was shot: automatic switching waits meanwhile.
TEST_F(LiveScreenTest, AutomaticSwitchingWaitsWhileTheSnapshotIsOpen) {
    auto live = open(0, 0);
    live->startAutoSwitch(5);
    bool switchingMeanwhile = true;
    screens::registerScreen(screens::name::frmSnap, [&] {
        switchingMeanwhile = live->timerAuto.isActive();
        auto* standIn = new QDialog;
        QTimer::singleShot(0, standIn, &QDialog::accept);
        return standIn;
    });
    click(live.get(), "cmdSnap");
    screens::unregisterAll();
    EXPECT_EQ(screens::requested(), QStringList({"frmSnap"}));
    EXPECT_FALSE(switchingMeanwhile);
    EXPECT_TRUE(live->timerAuto.isActive());
    EXPECT_EQ(live->timerAuto.interval(), 5000);
}

TEST_F(LiveScreenTest, AViewersNewWindowBecomesOneCameraCommand) {
    auto live = open(0, 0);
    auto* viewer = control<BrowserView>(live.get(), "ie");
    const QString port = gSelTable[FindCurrentCamera()].SELCAMPORT;
    const QUrl pan(
        QStringLiteral("http://127.0.0.1:%1/nphControlCamera?Direction=PanLeft").arg(port));
    demo->clearRequests();
    bool handled = false;
    emit viewer->newWindowRequested(pan, handled);
    EXPECT_TRUE(handled); // no window opens
    const auto sent = cameraRequests("C001");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].path, "/nphControlCamera");
    EXPECT_EQ(sent[0].query, "Direction=PanLeft");
    EXPECT_EQ(sent[0].grant, "camera");

    // Without the right to control cameras nothing is sent and the window would open.
    gKengen = 3;
    handled = false;
    emit viewer->newWindowRequested(pan, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(script.texts(), QStringList({"カメラコントロール失敗"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(cameraRequests("C001").size(), 1);
}

TEST_F(LiveScreenTest, LogoutAsksAndEndsOrStays) {
    auto live = open(0, 3);
    program::setEndHook([] { throw ProgramEnded{}; });
    click(live.get(), "imgEnd"); // unscripted: "No"
    EXPECT_EQ(script.texts(), QStringList({"ログアウトしてアプリケーションを終了しますか？"}));
    EXPECT_FALSE(gScreenSwitching);
    EXPECT_FALSE(shown(*live, "imgEndOn"));
    EXPECT_TRUE(demo->requests().isEmpty());

    script.answerNext(dialogs::Answer::Yes);
    EXPECT_THROW(control<widgets::ClickableLabel>(live.get(), "imgEnd")->clicked(), ProgramEnded);
    ASSERT_FALSE(demo->requests().isEmpty());
    EXPECT_EQ(demo->requests().last().path, "/main/LogOut.php");
}

} // namespace
