#include "DemoHttp.h"
#include "DemoServiceSuite.h"
#include "ScreenDriver.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/CameraAddress.h"
#include "live/CameraGrid.h"
#include "live/LiveControls.h"
#include "live/LiveLookups.h"
#include "live/Registration.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/Waits.h"
#include "platform/browser/BrowserView.h"
#include "screenkit/ScreenNames.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QWebEngineView>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;
using testsupport::waitUntil;

// Pages of the demo layout: page 2 has a camera at every position, page 5 none.
constexpr qint16 kFullPage = 2;
constexpr qint16 kEmptyPage = 5;

QString titleOf(const QWidget* screen, int tile) {
    return control<QLabel>(screen, QStringLiteral("lblTitle_%1").arg(tile).toLatin1())->text();
}

bool placeholderShown(const QWidget* screen, int tile) {
    return !control<QWidget>(screen, QStringLiteral("lblNoCamera_%1").arg(tile).toLatin1())
                ->isHidden();
}

void press(const QWidget* screen, const char* name) {
    QTest::mousePress(control<QWidget>(screen, name), Qt::LeftButton);
}

class GridScreens : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        gCid = QStringLiteral("VQR1000000001");
        gUserId = QStringLiteral("100001");
        gPassword = QStringLiteral("1234");
        HttpTransfer inet;
        ASSERT_TRUE(SendRequest(inet, service::loginUrl(gCid, gUserId, gPassword)));
        ASSERT_TRUE(LoadLoginData(QStringLiteral("NO1")));
        BuildCameraLists();
        registerLiveScreens();
        demo->clearRequests();
    }

    void TearDown() override {
        testsupport::deleteWindows([](const QWidget*) { return true; });
        screens::clearRequested();
    }

    // Opens the named screen as a switch from no screen does.
    QWidget* open(screens::Name name) {
        QWidget* screen = screens::switchTo(name, nullptr);
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // The live pages the service was asked for, as "CAMID/KIND" + suffix ("C010/4G").
    QStringList livePagesAsked() const {
        static const QRegularExpression page(QStringLiteral("^/html/(C\\d+)/(\\d+[LG])\\.html$"));
        QStringList asked;
        for (const testsupport::DemoRequest& request : demo->requests()) {
            const QRegularExpressionMatch match = page.match(request.path);
            if (match.hasMatch()) {
                asked.append(match.captured(1) + u'/' + match.captured(2));
            }
        }
        asked.sort();
        return asked;
    }

    // What each camera's page would be asked as with one echo per camera, for the positions.
    QStringList expectedPages(int kind, int from, int to) const {
        QStringList expected;
        for (int position = from; position <= to; ++position) {
            const SelEntry& camera = gSelTable[FindCameraAt(position)];
            expected.append(camera.SELCAMID + u'/' + QString::number(kind) +
                            SiteSuffix(camera.SELCAMURL, camera.SELCAMGURL));
        }
        expected.sort();
        return expected;
    }

    // The viewers of the camera's 240x180 feed: one per tile that streams it.
    static int tileViewers(const demohttp::DemoCamera& camera) {
        int viewers = 0;
        for (const auto& [key, value] : demohttp::cameraState(camera)) {
            if (key.starts_with("feed 240x180 ")) {
                viewers += QString::fromStdString(value).section(' ', 0, 0).section('=', 1).toInt();
            }
        }
        return viewers;
    }

    dialogs::Script script;
};

// The 4- and 9-camera screens offer the recording buttons by the single view's rule: a
// recordable camera and every right; the company's recording flag does not decide.
TEST_F(GridScreens, RecordingButtonsFollowTheSingleViewsRule) {
    const struct {
        qint16 kengen;
        qint16 hasRecCam;
        qint16 recUmu;
        bool shown;
    } cases[] = {{0, 1, 0, true}, {0, 0, 1, false}, {1, 1, 1, false}, {3, 1, 1, false}};
    gCurPage = kEmptyPage;
    for (const auto& c : cases) {
        for (const screens::Name name : {screens::name::frmLive4, screens::name::frmLive9}) {
            SCOPED_TRACE(testing::Message() << name.toString().toStdString() << " " << c.kengen
                                            << "/" << c.hasRecCam << "/" << c.recUmu);
            gKengen = c.kengen;
            gHasRecCam = c.hasRecCam;
            gRecUmu = c.recUmu;
            QWidget* screen = open(name);
            ASSERT_NE(screen, nullptr);
            for (const char* button : {"cmdRecResv", "cmdRecLook"}) {
                EXPECT_EQ(control<QWidget>(screen, button)->isVisible(), c.shown) << button;
            }
            for (const char* pressed : {"cmdRecResvOn", "cmdRecLookOn"}) {
                EXPECT_FALSE(control<QWidget>(screen, pressed)->isVisible()) << pressed;
            }
            testsupport::deleteWindows([](const QWidget*) { return true; });
        }
    }
}

TEST_F(GridScreens, NineBlockOneShowsPositionsTenToSixteenAndAsksForKindFourPages) {
    gCurPage = kFullPage;
    gNineBlock = 1;
    QWidget* screen = open(screens::name::frmLive9);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(gViewMode, 9);
    EXPECT_EQ(titleOf(screen, 0), "⑩" + gSelTable[FindCameraAt(9)].SELCAMNM);
    for (int tile = 0; tile < 7; ++tile) {
        EXPECT_EQ(titleOf(screen, tile),
                  PositionMark(10 + tile) + gSelTable[FindCameraAt(9 + tile)].SELCAMNM);
        EXPECT_FALSE(placeholderShown(screen, tile)) << tile;
    }
    EXPECT_EQ(titleOf(screen, 6).left(1), "⑯");
    for (int tile : {7, 8}) {
        EXPECT_EQ(titleOf(screen, tile), "") << tile;
        EXPECT_TRUE(placeholderShown(screen, tile)) << tile;
    }
    EXPECT_EQ(livePagesAsked(), expectedPages(4, 9, 15));
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('\n').toStdString();
}

TEST_F(GridScreens, SixteenAsksForKindSixteenPagesAndEveryTileCompletes) {
    gCurPage = kFullPage;
    QWidget* screen = open(screens::name::frmLive16);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(gViewMode, 16);
    EXPECT_EQ(livePagesAsked(), expectedPages(16, 0, 15));
    for (int tile = 0; tile < 16; ++tile) {
        auto* view = control<BrowserView>(screen, QStringLiteral("ie_%1").arg(tile).toLatin1());
        EXPECT_EQ(view->readyState(), "complete") << tile;
        EXPECT_EQ(view->parentWidget()->objectName(), "picCamSel");
    }
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('\n').toStdString();
}

// Quitting the tiles (as every switch does before the next screen loads) ends each camera's
// stream at once and leaves nothing on the tiles, though the screen is still there; a refill then
// shows every camera again on its own tile.
TEST_F(GridScreens, QuittingTheTilesEndsTheirStreamsAndARefillBringsThemBack) {
    gCurPage = kFullPage;
    QWidget* screen = open(screens::name::frmLive16);
    ASSERT_NE(screen, nullptr);
    const auto view = [&](int tile) {
        return control<BrowserView>(screen, QStringLiteral("ie_%1").arg(tile).toLatin1());
    };
    QList<demohttp::DemoCamera> cameras;
    for (int tile = 0; tile < 16; ++tile) {
        cameras.append(demohttp::camera(*demo, gSelTable[FindCameraAt(tile)].SELCAMID));
    }
    ASSERT_EQ(tileViewers(cameras[0]), 1);

    {
        // As in a switch, whose next screen loads inside the click's handler: the quit pages are
        // not deleted yet, and the streams must end all the same.
        const waits::Scope waiting;
        QuitBrowsers(screen, 16);
        for (const demohttp::DemoCamera& camera : cameras) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return tileViewers(camera) == 0; }, 5000))
                << camera.id.toStdString();
        }
    }
    for (int tile = 0; tile < 16; ++tile) {
        for (const QWebEngineView* page : view(tile)->findChildren<QWebEngineView*>()) {
            EXPECT_FALSE(page->isVisibleTo(view(tile))) << tile;
        }
        EXPECT_EQ(view(tile)->readyState(), "uninitialized") << tile;
    }

    FillCameraGrid(16, screen);
    for (int tile = 0; tile < 16; ++tile) {
        EXPECT_EQ(view(tile)->readyState(), "complete") << tile;
        EXPECT_TRUE(view(tile)->url().path().startsWith("/html/" + cameras[tile].id + "/16"))
            << tile;
        EXPECT_EQ(tileViewers(cameras[tile]), 1) << tile;
    }
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('\n').toStdString();
}

// A layout page with fewer cameras: the tiles left without one stop streaming the last page's
// camera and hold no engine page (a page that has loaded nothing gets a renderer process of its
// own from the engine).
TEST_F(GridScreens, TilesLeftWithoutACameraEndTheirStreamAndHoldNoEnginePage) {
    gCurPage = kFullPage;
    QWidget* screen = open(screens::name::frmLive16);
    ASSERT_NE(screen, nullptr);
    QList<demohttp::DemoCamera> before;
    for (int tile = 0; tile < 16; ++tile) {
        before.append(demohttp::camera(*demo, gSelTable[FindCameraAt(tile)].SELCAMID));
    }

    click(screen, "imgPage_0");
    ASSERT_EQ(gCurPage, 0);
    QList<int> emptied;
    for (int tile = 0; tile < 16; ++tile) {
        if (FindGridCamera(16, 0, tile) < 0) {
            emptied.append(tile);
        }
    }
    ASSERT_FALSE(emptied.isEmpty());
    ASSERT_LT(emptied.size(), 16);
    for (const int tile : emptied) {
        auto* view = control<BrowserView>(screen, QStringLiteral("ie_%1").arg(tile).toLatin1());
        EXPECT_TRUE(placeholderShown(screen, tile)) << tile;
        EXPECT_EQ(view->readyState(), "uninitialized") << tile;
        for (const QWebEngineView* page : view->findChildren<QWebEngineView*>()) {
            EXPECT_FALSE(page->isVisibleTo(view)) << tile;
        }
        const demohttp::DemoCamera& camera = before[tile];
        const bool shownElsewhere =
            std::any_of(gSelTable.begin(), gSelTable.end(), [&](const SelEntry& entry) {
                return entry.SELPAGE == 0 && entry.SELCAMID == camera.id;
            });
        if (!shownElsewhere) {
            EXPECT_TRUE(waitUntil([&] { return tileViewers(camera) == 0; }, 5000))
                << camera.id.toStdString();
        }
    }
}

TEST_F(GridScreens, AStalledCameraLeavesOnlyItsOwnTileLoading) {
    testsupport::DemoFault stall;
    stall.stallAfter = 0;
    demo->setFault(QStringLiteral("/camera/C005/nphMotionJpeg"), stall);
    gCurPage = kFullPage;
    QWidget* screen = open(screens::name::frmLive16); // returns after the bounded waits
    ASSERT_NE(screen, nullptr);
    for (int tile = 0; tile < 16; ++tile) {
        auto* view = control<BrowserView>(screen, QStringLiteral("ie_%1").arg(tile).toLatin1());
        if (tile == 4) {
            EXPECT_NE(view->readyState(), "complete");
        } else {
            EXPECT_EQ(view->readyState(), "complete") << tile;
        }
    }
}

struct EmptyPageCase {
    screens::Name screen;
    int tiles;
};

class GridScreensOnAnEmptyPage : public GridScreens,
                                 public ::testing::WithParamInterface<EmptyPageCase> {};

TEST_P(GridScreensOnAnEmptyPage, ShowsPlaceholdersAndMarksOnEveryTile) {
    gCurPage = kEmptyPage;
    QWidget* screen = open(GetParam().screen);
    ASSERT_NE(screen, nullptr);
    for (int tile = 0; tile < GetParam().tiles; ++tile) {
        EXPECT_TRUE(placeholderShown(screen, tile)) << tile;
        EXPECT_EQ(titleOf(screen, tile), PositionMark(tile + 1) + "カメラ未選択");
    }
    EXPECT_TRUE(livePagesAsked().isEmpty());
    // The current page is marked; pages with cameras offer their button.
    EXPECT_FALSE(control<QLabel>(screen, "imgOn_5")->isHidden());
    EXPECT_TRUE(control<QLabel>(screen, "imgPage_5")->isHidden());
    EXPECT_FALSE(control<QLabel>(screen, "imgPage_2")->isHidden());
}

INSTANTIATE_TEST_SUITE_P(All, GridScreensOnAnEmptyPage,
                         ::testing::Values(EmptyPageCase{screens::name::frmLive4, 4},
                                           EmptyPageCase{screens::name::frmLive9, 9},
                                           EmptyPageCase{screens::name::frmLive16, 16}));

struct ArrowCase {
    screens::Name screen;
    qint16* block;
    qint16 value;
    bool previous;
    bool next;
};

class GridArrows : public GridScreens, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(GridArrows, AreOfferedOnlyTowardsAnotherBlock) {
    gCurPage = kEmptyPage;
    *GetParam().block = GetParam().value;
    QWidget* screen = open(GetParam().screen);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(!control<QLabel>(screen, "lblCamMae")->isHidden(), GetParam().previous);
    EXPECT_EQ(!control<QLabel>(screen, "lblCamAto")->isHidden(), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, GridArrows,
    ::testing::Values(ArrowCase{screens::name::frmLive4, &gQuadBlock, 0, false, true},
                      ArrowCase{screens::name::frmLive4, &gQuadBlock, 1, true, true},
                      ArrowCase{screens::name::frmLive4, &gQuadBlock, 3, true, false},
                      ArrowCase{screens::name::frmLive9, &gNineBlock, 0, false, true},
                      ArrowCase{screens::name::frmLive9, &gNineBlock, 1, true, false}));

TEST_F(GridScreens, ArrowsStepTheBlockAndRefill) {
    gCurPage = kEmptyPage;
    QWidget* screen = open(screens::name::frmLive4);
    ASSERT_NE(screen, nullptr);
    press(screen, "lblCamAto");
    EXPECT_EQ(gQuadBlock, 1);
    EXPECT_EQ(titleOf(screen, 0), "⑤カメラ未選択");
    click(screen, "lblCamMae");
    EXPECT_EQ(gQuadBlock, 0);
    EXPECT_EQ(titleOf(screen, 0), "①カメラ未選択");
    EXPECT_FALSE(gBusy);
}

TEST_F(GridScreens, TitlesOpenTheSingleViewOnlyOnACamera) {
    gCurPage = kEmptyPage;
    QPointer<QWidget> screen = open(screens::name::frmLive16);
    ASSERT_TRUE(screen);
    click(screen, "lblTitle_5");
    EXPECT_TRUE(screens::requested().endsWith(screens::name::frmLive16.toString()));
    EXPECT_EQ(gSinglePos, 0);

    // On the full page the same title opens frmLive at position 5.
    screens::clearRequested();
    click(screen, "imgPage_2");
    EXPECT_EQ(gCurPage, kFullPage);
    EXPECT_EQ(titleOf(screen, 5), "⑥" + gSelTable[FindCameraAt(5)].SELCAMNM);
    click(screen, "lblTitle_5");
    EXPECT_EQ(screens::requested(), QStringList({"frmLive"}));
    EXPECT_EQ(gSinglePos, 5);
    EXPECT_EQ(gViewMode, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, 5000));
}

TEST_F(GridScreens, PageButtonsAndArrowsRefuseWhileBusy) {
    gCurPage = kEmptyPage;
    QWidget* screen = open(screens::name::frmLive4);
    ASSERT_NE(screen, nullptr);
    gBusy = true;
    click(screen, "imgPage_2");
    press(screen, "lblCamAto");
    EXPECT_EQ(script.texts(), QStringList({kBusyMessage, kBusyMessage}));
    EXPECT_EQ(gCurPage, kEmptyPage);
    EXPECT_EQ(gQuadBlock, 0);
    EXPECT_TRUE(livePagesAsked().isEmpty());
}

TEST_F(GridScreens, SwitchesDoNothingWhileTheScreenChanges) {
    gCurPage = kEmptyPage;
    QWidget* screen = open(screens::name::frmLive9);
    ASSERT_NE(screen, nullptr);
    screens::clearRequested();
    gScreenSwitching = true;
    for (const char* name : {"lblCam1", "lblCam4", "lblCam16", "imgPage_2"}) {
        click(screen, name);
    }
    press(screen, "imgEnd");
    EXPECT_TRUE(screens::requested().isEmpty());
    EXPECT_TRUE(script.boxes.isEmpty());
    EXPECT_EQ(gCurPage, kEmptyPage);
}

class GridLogout : public GridScreens, public ::testing::WithParamInterface<screens::Name> {};

TEST_P(GridLogout, AsksAndStaysWhenTheUserSaysNo) {
    gCurPage = kEmptyPage;
    QPointer<QWidget> screen = open(GetParam());
    ASSERT_TRUE(screen);
    press(screen, "imgEnd"); // unscripted question: No
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_EQ(script.boxes[0].text, "ログアウトしてアプリケーションを終了しますか？");
    EXPECT_TRUE(screen);
    EXPECT_TRUE(control<QLabel>(screen, "imgEndOn")->isHidden());
    EXPECT_FALSE(gScreenSwitching);
}

INSTANTIATE_TEST_SUITE_P(FourAndNine, GridLogout,
                         ::testing::Values(screens::name::frmLive4, screens::name::frmLive9));

struct RoundTripCase {
    screens::Name screen;
    const char* toSingle; // the control that leads to the single view
    qint16* block;        // the block the screen shows (none for 16)
    qint16 value;
    const char* firstTitle;
};

class GridRoundTrip : public GridScreens, public ::testing::WithParamInterface<RoundTripCase> {};

// Away to the single view (at position 0) and back by the name in gViewMode, as the screens
// opened from a live screen return: the grid shows the block it showed.
TEST_P(GridRoundTrip, KeepsTheBlock) {
    const RoundTripCase& c = GetParam();
    gCurPage = kEmptyPage;
    gSinglePos = 7;
    if (c.block) {
        *c.block = c.value;
    }
    QPointer<QWidget> grid = open(c.screen);
    ASSERT_TRUE(grid);
    if (QString::fromLatin1(c.toSingle) == "cmdOne") {
        press(grid, c.toSingle);
    } else {
        click(grid, c.toSingle);
    }
    EXPECT_EQ(gSinglePos, 0);
    EXPECT_EQ(gViewMode, 1);
    QWidget* single = QApplication::activeWindow();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "frmLive") {
            single = window;
        }
    }
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.isNull(); }, 5000));
    QWidget* back = screens::switchTo(c.screen, single);
    ASSERT_NE(back, nullptr);
    if (c.block) {
        EXPECT_EQ(*c.block, c.value);
    }
    EXPECT_EQ(titleOf(back, 0), QString::fromUtf8(c.firstTitle) + "カメラ未選択");
}

INSTANTIATE_TEST_SUITE_P(
    EachScreen, GridRoundTrip,
    ::testing::Values(RoundTripCase{screens::name::frmLive4, "lblCam1", &gQuadBlock, 2, "⑨"},
                      RoundTripCase{screens::name::frmLive9, "lblCam1", &gNineBlock, 1, "⑩"},
                      RoundTripCase{screens::name::frmLive16, "cmdOne", nullptr, 0, "①"}));

struct PictureCase {
    screens::Name screen;
    qint16* block; // the block the screen shows (none for 16)
    qint16 value;
    int tile;
    qint16 position; // the layout position the tile shows
};

class GridPictureDoubleClick : public GridScreens,
                               public ::testing::WithParamInterface<PictureCase> {};

// A single click on a tile's picture is the camera viewer's; a double click opens the single
// view on that tile's camera, as its title does.
TEST_P(GridPictureDoubleClick, OpensTheSingleViewOnThatTilesCamera) {
    const PictureCase& c = GetParam();
    gCurPage = kFullPage;
    if (c.block) {
        *c.block = c.value;
    }
    QPointer<QWidget> grid = open(c.screen);
    ASSERT_TRUE(grid);
    screens::clearRequested();
    auto* tile = control<BrowserView>(grid, QStringLiteral("ie_%1").arg(c.tile).toLatin1());
    ASSERT_TRUE(waitUntil([&] { return tile->inputWidget() != nullptr; }, 10000));
    QWidget* picture = tile->inputWidget();
    const QPoint middle = tile->inputArea().center();

    QTest::mouseClick(picture, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(screens::requested().isEmpty());
    EXPECT_TRUE(grid->isVisible());

    QTest::mouseDClick(picture, Qt::LeftButton, {}, middle);
    EXPECT_EQ(screens::requested(), QStringList({"frmLive"}));
    EXPECT_EQ(gSinglePos, c.position);
    EXPECT_EQ(gViewMode, 1);
    const QWidget* single = testsupport::shownWindow("frmLive");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(control<QLabel>(single, "lblTitle")->text(),
              PositionMark(c.position + 1) + gSelTable[FindCameraAt(c.position)].SELCAMNM);
    EXPECT_TRUE(waitUntil([&] { return grid.isNull(); }, 5000));
    EXPECT_TRUE(script.boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EachScreen, GridPictureDoubleClick,
    ::testing::Values(PictureCase{screens::name::frmLive4, &gQuadBlock, 2, 1, 9},
                      PictureCase{screens::name::frmLive9, &gNineBlock, 1, 3, 12},
                      PictureCase{screens::name::frmLive16, nullptr, 0, 5, 5}));

// 16 -> single view by a tile's title -> 16, as a person clicks: the grid comes back with every
// camera on its own tile, each page that camera's and streamed with that camera's own account;
// once the last screen is gone, no browser page is left.
TEST_F(GridScreens, ARoundTripShowsEveryCameraOnItsOwnTileAndLeavesNoPage) {
    gCurPage = kFullPage;
    QPointer<QWidget> grid = open(screens::name::frmLive16);
    ASSERT_TRUE(grid);
    click(grid, "lblTitle_5");
    QWidget* single = testsupport::shownWindow("frmLive");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(gSinglePos, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.isNull(); }, 5000));
    demo->clearRequests();
    click(single, "lblCam16");
    grid = testsupport::shownWindow("frmLive16");
    ASSERT_TRUE(grid);

    QStringList streamedWith;
    for (const testsupport::DemoRequest& request : demo->requests()) {
        if (request.path == "/nphMotionJpeg" && request.grant != "none") {
            streamedWith.append(request.camera + u' ' + request.grant);
        }
    }
    streamedWith.removeDuplicates();
    streamedWith.sort();
    QStringList expected;
    for (int tile = 0; tile < 16; ++tile) {
        const SelEntry& camera = gSelTable[FindCameraAt(tile)];
        expected.append(camera.SELCAMID + QStringLiteral(" camera"));
        EXPECT_EQ(titleOf(grid, tile), PositionMark(tile + 1) + camera.SELCAMNM);
        auto* view = control<BrowserView>(grid, QStringLiteral("ie_%1").arg(tile).toLatin1());
        EXPECT_EQ(view->readyState(), "complete") << tile;
        EXPECT_TRUE(view->url().path().startsWith("/html/" + camera.SELCAMID + "/16")) << tile;
    }
    expected.sort();
    EXPECT_EQ(streamedWith, expected);

    grid->close();
    waits::retire(grid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.isNull(); }, 5000));
    QStringList pagesLeft;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (qobject_cast<QWebEngineView*>(widget)) {
            pagesLeft.append(widget->window()->objectName());
        }
    }
    EXPECT_TRUE(pagesLeft.isEmpty()) << pagesLeft.join(' ').toStdString();
}

// Each tile sends its camera's account with its first request to that camera, so no camera has to
// refuse a request first; no other host gets an account: neither another camera nor the service.
TEST_F(GridScreens, EachCameraGetsItsOwnAccountAtOnceAndNoOtherHostGetsOne) {
    gCurPage = kFullPage;
    QWidget* grid = open(screens::name::frmLive16);
    ASSERT_NE(grid, nullptr);
    QSet<QString> streamed;
    QStringList wrong;
    for (const testsupport::DemoRequest& request : demo->requests()) {
        if (request.camera.isEmpty() && request.grant != "none") {
            wrong.append(request.path + " got an account");
        } else if (!request.camera.isEmpty() && request.grant != "camera") {
            wrong.append(request.camera + request.path + " " + request.grant);
        } else if (request.path == "/nphMotionJpeg") {
            streamed.insert(request.camera);
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
    EXPECT_EQ(streamed.size(), 16);
}

// A camera's account goes only with what its own tile asks of it: camera B's viewer showing a
// picture of camera A and opening a window on camera A acts with no account of A's, while A's own
// tile streams with it; a tile that a page change empties keeps no account.
TEST_F(GridScreens, AnotherCamerasPageNeverActsWithThisCamerasAccount) {
    gCurPage = kFullPage;
    const SelEntry a = gSelTable[FindCameraAt(0)];
    const SelEntry b = gSelTable[FindCameraAt(1)];
    const QString aBase = QStringLiteral("http://%1:%2")
                              .arg(a.SELCAMURL.isEmpty() ? a.SELCAMGURL : a.SELCAMURL)
                              .arg(a.SELCAMPORT);
    testsupport::DemoFault viewer;
    viewer.body =
        QStringLiteral("<body style='margin:0'><img src='%1/SnapshotJPEG?Resolution=320x240'>"
                       "<div style='position:fixed;inset:0' onclick=\"window.open("
                       "'/nphControlCamera?Direction=PanRight')\"></div><script>"
                       "window.open('%1/nphControlCamera?Direction=PanLeft');</script></body>")
            .arg(aBase)
            .toUtf8();
    viewer.raw = true; // sent as the viewer's own page is, as HTML
    demo->setFault("/camera/" + b.SELCAMID + "/ImageViewer", viewer);
    QWidget* grid = open(screens::name::frmLive4);
    ASSERT_NE(grid, nullptr);
    const auto grantsOfA = [&](const QString& path) {
        QStringList grants;
        for (const testsupport::DemoRequest& request : demo->requests()) {
            if (request.camera == a.SELCAMID && request.path == path) {
                grants.append(request.grant);
            }
        }
        return grants;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            return !grantsOfA("/SnapshotJPEG").isEmpty() &&
                   !grantsOfA("/nphControlCamera").isEmpty() &&
                   grantsOfA("/nphMotionJpeg").contains("camera");
        },
        10000))
        << grantsOfA("/SnapshotJPEG").join(' ').toStdString() << " / "
        << grantsOfA("/nphControlCamera").join(' ').toStdString();
    // No account at all, and the window's page asks once: it answers no challenge.
    for (const QString& path :
         {QStringLiteral("/SnapshotJPEG"), QStringLiteral("/nphControlCamera")}) {
        const QStringList grants = grantsOfA(path);
        EXPECT_EQ(grants, QStringList(grants.size(), "none")) << path.toStdString();
    }
    EXPECT_FALSE(waitUntil([&] { return grantsOfA("/nphControlCamera").size() > 1; }, 1000));

    // A window that B's viewer asks for when the user presses B's tile is B's command.
    auto* tileOfB = control<BrowserView>(grid, "ie_1");
    QTest::mouseClick(tileOfB->inputWidget(), Qt::LeftButton, {}, tileOfB->inputArea().center());
    EXPECT_TRUE(waitUntil(
        [&] {
            const QList<testsupport::DemoRequest> requests = demo->requests();
            return std::any_of(requests.begin(), requests.end(), [&](const auto& request) {
                return request.camera == b.SELCAMID && request.grant == "camera" &&
                       request.query == "Direction=PanRight";
            });
        },
        5000));

    auto* tileOfA = control<BrowserView>(grid, "ie_0");
    const QUrl ofA(aBase + QStringLiteral("/nphControlCamera?Direction=PanLeft"));
    EXPECT_FALSE(tileOfA->withCameraAccount(ofA).userName().isEmpty());
    click(grid, QStringLiteral("imgPage_%1").arg(kEmptyPage).toLatin1());
    EXPECT_TRUE(tileOfA->withCameraAccount(ofA).userName().isEmpty());
}

// Switching between the 4- and the 9-camera screen starts the target at its first block.
TEST_F(GridScreens, SwitchingBetweenFourAndNineResetsTheTargetsBlock) {
    gCurPage = kEmptyPage;
    gQuadBlock = 3;
    gNineBlock = 1;
    QWidget* nine = open(screens::name::frmLive9);
    ASSERT_NE(nine, nullptr);
    click(nine, "lblCam4");
    EXPECT_EQ(gQuadBlock, 0);
    EXPECT_EQ(gNineBlock, 1);
    EXPECT_EQ(gViewMode, 4);
    QWidget* four = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "frmLive4") {
            four = window;
        }
    }
    ASSERT_NE(four, nullptr);
    click(four, "lblCam9");
    EXPECT_EQ(gNineBlock, 0);
    EXPECT_EQ(gViewMode, 9);
}

} // namespace
