// The single view's digital zoom: the wheel and the keys on the picture zoom it within 1x..8x,
// a double click returns to 1x, nothing of it reaches the camera, it ends with the camera, and
// the picture watch still sees the whole picture meanwhile.
#include "DemoServiceSuite.h"
#include "PageScript.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "SessionLogin.h"
#include "account/SessionModel.h"
#include "core/ViewState.h"
#include "live/LiveLookups.h"
#include "live/LiveWatch.h"
#include "live/frmLive.h"
#include "platform/base/Dialogs.h"
#include "platform/browser/BrowserView.h"
#include "platform/gui/ZoomOverlay.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::control;
using testsupport::turnWheel;
using testsupport::waitUntil;

// Positions of page 0 of the demo layout: C002 at 1, C004 at 2.
constexpr qint16 kFirst = 1;

class LiveZoom : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(testsupport::logInAs(QStringLiteral("100002"), QStringLiteral("5678")));
        gCurPage = 0;
        gSinglePos = kFirst;
        screen = std::make_unique<frmLive>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(waitUntil([&] { return picture() != nullptr; }, 10000));
        zoom = screen->ie->pictureZoom();
        ASSERT_NE(zoom, nullptr);
        demo->clearRequests();
    }
    void TearDown() override { screen.reset(); }

    // The widget of the viewer's page that takes the mouse and the keys.
    QWidget* picture() const { return screen->ie->inputWidget(); }
    QPoint middle() const { return picture()->rect().center(); }
    double factor() const { return zoom->zoom().factor(); }
    QString factorShown() const {
        const auto* label = control<QLabel>(screen.get(), "lblZoom");
        return label->isVisible() ? label->text() : QString();
    }

    // The requests the camera of the single view received since the last clear.
    QStringList cameraRequests() const {
        const QString camId = gSelTable[FindCurrentCamera()].SELCAMID;
        QStringList paths;
        for (const testsupport::DemoRequest& request : demo->requests()) {
            if (request.camera == camId) {
                paths.append(request.path + u'?' + request.query);
            }
        }
        return paths;
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
    std::unique_ptr<frmLive> screen;
    ZoomOverlay* zoom = nullptr;
};

TEST_F(LiveZoom, WheelAndKeysZoomWithinOneToEightAndSendNothingToTheCamera) {
    turnWheel(picture(), middle(), 2);
    EXPECT_NEAR(factor(), 1.5625, 1e-9);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(factorShown(), "×1.6");
    // The zoomed picture is the page's own picture, taken from it.
    EXPECT_TRUE(waitUntil([&] { return zoom->picture().size() == screen->ie->size(); }, 5000));

    // The keys work where the focus is: on the zoomed picture.
    const struct {
        Qt::Key key;
        int repeats;
        double factor;
    } presses[] = {{Qt::Key_Plus, 1, 1.953125},
                   {Qt::Key_Plus, 20, 8.0},
                   {Qt::Key_Minus, 1, 6.4},
                   {Qt::Key_0, 1, 1.0},
                   {Qt::Key_Minus, 3, 1.0}};
    for (const auto& press : presses) {
        SCOPED_TRACE(QTest::toString(press.key));
        for (int i = 0; i < press.repeats; ++i) {
            QTest::keyClick(QApplication::focusWidget(), press.key);
        }
        EXPECT_NEAR(factor(), press.factor, 1e-9);
        EXPECT_EQ(factorShown().isEmpty(), press.factor == 1.0);
    }
    // Back at 1x the page's picture has the focus again, and "+" on it zooms once more.
    ASSERT_EQ(QApplication::focusWidget(), picture());
    QTest::keyClick(picture(), Qt::Key_Plus);
    EXPECT_NEAR(factor(), 1.25, 1e-9);
    turnWheel(zoom, {600, 400}, 30);
    EXPECT_EQ(factor(), 8.0);
    EXPECT_EQ(factorShown(), "×8.0");

    // A drag and a double click: the drag moves, the double click returns to 1x.
    QTest::mousePress(zoom, Qt::LeftButton, {}, {300, 200});
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), zoom->mapToGlobal(QPointF(100, 100)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    const QPointF before = zoom->zoom().centre();
    QApplication::sendEvent(zoom, &move);
    QTest::mouseRelease(zoom, Qt::LeftButton, {}, {100, 100});
    EXPECT_NE(zoom->zoom().centre(), before);
    QTest::mouseDClick(zoom, Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(factor(), 1.0);
    EXPECT_TRUE(zoom->isHidden());

    EXPECT_TRUE(cameraRequests().isEmpty()) << cameraRequests().join(' ').toStdString();
    // The camera's own zoom is still the panel's: its key reaches the camera.
    QTest::keyClick(screen.get(), Qt::Key_PageUp);
    EXPECT_EQ(cameraRequests(), QStringList({"/nphControlCamera?Direction=ZoomTele"}));
    EXPECT_TRUE(script.boxes.isEmpty());
}

TEST_F(LiveZoom, EndsWhenTheCameraChanges) {
    turnWheel(picture(), middle(), 4);
    ASSERT_GT(factor(), 1.0);
    testsupport::click(screen.get(), "lblCamAto");
    EXPECT_EQ(gSinglePos, kFirst + 1);
    EXPECT_EQ(factor(), 1.0);
    EXPECT_TRUE(zoom->isHidden());
    EXPECT_EQ(factorShown(), "");
}

// Zoomed deep into the middle of the picture, where nothing moves, the watch still sees the
// camera's clock change: it looks at the whole page, not at the zoomed part.
TEST_F(LiveZoom, TheWatchStillSeesTheWholePicture) {
    turnWheel(picture(), middle(), 20);
    ASSERT_EQ(factor(), 8.0);
    LiveWatch* watch = LiveWatch::of(screen.get());
    ASSERT_TRUE(waitUntil([&] { return watch->lastPicture(screen->ie) > 0; }, 10000));
    const qint64 seen = watch->lastPicture(screen->ie);
    EXPECT_TRUE(waitUntil([&] { return watch->lastPicture(screen->ie) > seen; }, 5000));
    EXPECT_FALSE(watch->marked(screen->ie));
    EXPECT_EQ(factor(), 8.0);
}

// At 1x, while an input field of the page has the focus, the keys and the wheel are the field's:
// "+" is typed into it and the picture stays at 1x; once the field has lost the focus, "+" zooms.
TEST(PictureZoomAndInputFields, AFocusedFieldKeepsTheKeysAndTheWheel) {
    BrowserView view;
    view.resize(320, 240);
    view.enablePictureZoom();
    view.show();
    QApplication::setActiveWindow(&view);
    view.navigate(QUrl(QStringLiteral(
        "data:text/html,<body style='margin:0'><input id=f style='width:200px'></body>")));
    ASSERT_TRUE(waitUntil(
        [&] { return view.readyState() == "complete" && view.inputWidget() != nullptr; }, 10000));
    QWidget* picture = view.inputWidget();
    QWebEnginePage* page = view.findChild<QWebEngineView*>()->page();
    const ZoomOverlay* zoom = view.pictureZoom();
    picture->setFocus();
    testsupport::evaluate(*page, QStringLiteral("document.getElementById('f').focus()"));
    ASSERT_TRUE(waitUntil([&] { return picture->testAttribute(Qt::WA_InputMethodEnabled); }, 5000));

    QTest::keyClick(picture, Qt::Key_Plus, Qt::NoModifier);
    turnWheel(picture, {100, 10}, 1);
    EXPECT_EQ(zoom->zoom().factor(), 1.0);
    EXPECT_TRUE(waitUntil(
        [&] {
            return testsupport::evaluate(*page,
                                         QStringLiteral("document.getElementById('f').value"))
                       .toString() == "+";
        },
        5000));

    testsupport::evaluate(*page, QStringLiteral("document.getElementById('f').blur()"));
    ASSERT_TRUE(
        waitUntil([&] { return !picture->testAttribute(Qt::WA_InputMethodEnabled); }, 5000));
    QTest::keyClick(picture, Qt::Key_Plus, Qt::NoModifier);
    EXPECT_GT(zoom->zoom().factor(), 1.0);
}

} // namespace
