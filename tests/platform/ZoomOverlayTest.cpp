// The digital zoom: its arithmetic (the point under the pointer stays, the picture never shows
// beyond its edges, 1x to 8x) and the overlay that the wheel, the keys, a drag and its button
// drive.
#include "platform/gui/ZoomOverlay.h"
#include "ScreenDriver.h"
#include "platform/gui/PictureZoom.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using testsupport::turnWheel;

// The picture point shown at the view point at (fractions) under zoom.
QPointF pictureAt(const PictureZoom& zoom, QPointF at) {
    const QRectF part = zoom.visiblePart();
    return {part.x() + at.x() * part.width(), part.y() + at.y() * part.height()};
}

TEST(PictureZoom, KeepsThePointUnderThePointerWhereverThePictureAllows) {
    const struct {
        const char* name;
        QPointF at;
        double factor;
    } cases[] = {
        {"centre", {0.5, 0.5}, 2.0}, {"off centre", {0.3, 0.6}, 2.5}, {"deep", {0.7, 0.2}, 8.0},
        {"corner", {0.0, 0.0}, 4.0}, {"far corner", {1.0, 1.0}, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureZoom zoom;
        const QPointF held = pictureAt(zoom, c.at);
        zoom.zoomAt(c.at, c.factor);
        EXPECT_DOUBLE_EQ(zoom.factor(), c.factor);
        EXPECT_NEAR(pictureAt(zoom, c.at).x(), held.x(), 1e-9);
        EXPECT_NEAR(pictureAt(zoom, c.at).y(), held.y(), 1e-9);
        // A second step keeps it too, from wherever the first left the picture.
        const QPointF again = pictureAt(zoom, {0.4, 0.4});
        zoom.zoomAt({0.4, 0.4}, c.factor * 1.5);
        if (zoom.factor() < PictureZoom::kMaxFactor) {
            EXPECT_NEAR(pictureAt(zoom, {0.4, 0.4}).x(), again.x(), 1e-9);
            EXPECT_NEAR(pictureAt(zoom, {0.4, 0.4}).y(), again.y(), 1e-9);
        }
    }
}

TEST(PictureZoom, StaysWithinOneToEightAndWithinThePicture) {
    PictureZoom zoom;
    zoom.zoomAt({0.5, 0.5}, 0.5);
    EXPECT_EQ(zoom.factor(), 1.0);
    EXPECT_EQ(zoom.visiblePart(), QRectF(0, 0, 1, 1));
    zoom.panBy({0.3, -0.2}); // at 1x there is nothing to move
    EXPECT_EQ(zoom.visiblePart(), QRectF(0, 0, 1, 1));

    for (int step = 0; step < 20; ++step) {
        zoom.stepAt({0.9, 0.1}, 1);
    }
    EXPECT_EQ(zoom.factor(), PictureZoom::kMaxFactor);
    EXPECT_EQ(zoom.label(), "×8.0");

    const struct {
        const char* name;
        QPointF drag;
    } drags[] = {{"far right", {50, 0}},
                 {"far left", {-50, 0}},
                 {"far down", {0, 50}},
                 {"far up", {0, -50}},
                 {"diagonal", {9, -9}}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        zoom.panBy(d.drag);
        const QRectF part = zoom.visiblePart();
        EXPECT_GE(part.left(), -1e-12);
        EXPECT_GE(part.top(), -1e-12);
        EXPECT_LE(part.right(), 1 + 1e-12);
        EXPECT_LE(part.bottom(), 1 + 1e-12);
        EXPECT_NEAR(part.width(), 1.0 / 8, 1e-12);
    }
    // Steps back out end exactly at 1x, the whole picture.
    for (int step = 0; step < 20; ++step) {
        zoom.stepAt({0.2, 0.8}, -1);
    }
    EXPECT_EQ(zoom.factor(), 1.0);
    EXPECT_EQ(zoom.visiblePart(), QRectF(0, 0, 1, 1));
}

TEST(PictureZoom, ADragMovesThePictureWithThePointer) {
    PictureZoom zoom;
    zoom.zoomAt({0.5, 0.5}, 4.0);
    const QPointF before = zoom.centre();
    zoom.panBy({0.1, 0.0}); // a tenth of the view to the right: the picture follows the pointer
    EXPECT_NEAR(zoom.centre().x(), before.x() - 0.1 / 4, 1e-12);
    EXPECT_NEAR(zoom.centre().y(), before.y(), 1e-12);
    EXPECT_EQ(zoom.visiblePart(QSizeF(640, 480)), QRectF(240 - 16, 180, 160, 120));
}

// A host of 400 x 300 showing a picture whose left half is red, right half blue.
class ZoomOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(400, 300);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(200, 0, 200, 300, Qt::blue);
        overlay = new ZoomOverlay(&host);
        overlay->setPicture(picture);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    QLabel* factorLabel() const { return overlay->findChild<QLabel*>("lblZoom"); }
    QColor shownAt(QPoint at) const { return overlay->grab().toImage().pixelColor(at); }

    QWidget host;
    QImage picture{400, 300, QImage::Format_RGB32};
    ZoomOverlay* overlay = nullptr;
};

TEST_F(ZoomOverlayTest, TheWheelZoomsAroundThePointerAndTheLabelShowsTheFactor) {
    EXPECT_TRUE(overlay->isHidden());
    turnWheel(&host, {100, 150}, 2); // over the red half
    EXPECT_NEAR(overlay->zoom().factor(), 1.5625, 1e-9);
    ASSERT_TRUE(overlay->isVisible());
    EXPECT_EQ(factorLabel()->text(), "×1.6");
    EXPECT_TRUE(factorLabel()->isVisible());
    // The point under the pointer stays red; a point right of the middle, blue at 1x, is now
    // red too, as the red half grew around the pointer; the right edge stays blue.
    EXPECT_EQ(shownAt({100, 150}), QColor(Qt::red));
    EXPECT_EQ(shownAt({240, 150}), QColor(Qt::red));
    EXPECT_EQ(shownAt({395, 150}), QColor(Qt::blue));

    turnWheel(overlay, {100, 150}, 40);
    EXPECT_EQ(overlay->zoom().factor(), 8.0);
    turnWheel(overlay, {100, 150}, -40);
    EXPECT_EQ(overlay->zoom().factor(), 1.0);
    EXPECT_TRUE(overlay->isHidden());
}

TEST_F(ZoomOverlayTest, KeysZoomAroundTheCentreAndZeroReturnsToOneX) {
    host.setFocusPolicy(Qt::StrongFocus);
    host.setFocus();
    const struct {
        Qt::Key key;
        double factor;
    } presses[] = {{Qt::Key_Plus, 1.25},    {Qt::Key_Plus, 1.5625}, {Qt::Key_Minus, 1.25},
                   {Qt::Key_Equal, 1.5625}, {Qt::Key_0, 1.0},       {Qt::Key_Minus, 1.0}};
    for (const auto& press : presses) {
        SCOPED_TRACE(QTest::toString(press.key));
        QTest::keyClick(QApplication::focusWidget(), press.key);
        EXPECT_NEAR(overlay->zoom().factor(), press.factor, 1e-9);
        EXPECT_EQ(overlay->isVisible(), press.factor > 1.0);
    }
    // Back at 1x the keys reach the host again.
    EXPECT_TRUE(host.hasFocus());
    // Other keys pass on to the host.
    QTest::keyClick(&host, Qt::Key_Plus);
    ASSERT_TRUE(overlay->hasFocus());
    bool escapeReached = false;
    struct Spy : QObject {
        bool* reached;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                *reached = true;
            }
            return false;
        }
    } spy;
    spy.reached = &escapeReached;
    host.installEventFilter(&spy);
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_TRUE(escapeReached);
}

TEST_F(ZoomOverlayTest, ADragMovesTheZoomedPictureAndTheButtonReturnsToOneX) {
    overlay->stepAt({0.0, 0.5}, 4); // the left edge: red everywhere
    ASSERT_EQ(shownAt({390, 150}), QColor(Qt::red));
    QTest::mousePress(overlay, Qt::LeftButton, {}, {300, 150});
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 150), overlay->mapToGlobal(QPointF(20, 150)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(overlay, &move);
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, {20, 150});
    // Dragged to the left by most of the view: the blue half comes in from the right.
    EXPECT_EQ(shownAt({390, 150}), QColor(Qt::blue));
    EXPECT_NEAR(overlay->zoom().factor(), 2.44140625, 1e-9);

    QTest::mouseClick(overlay->findChild<QToolButton*>("cmdZoomReset"), Qt::LeftButton);
    EXPECT_EQ(overlay->zoom().factor(), 1.0);
    EXPECT_TRUE(overlay->isHidden());
}

TEST_F(ZoomOverlayTest, ADoubleClickReturnsToOneXOnlyWhenAsked) {
    int hostDoubleClicks = 0;
    struct Spy : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            *count += e->type() == QEvent::MouseButtonDblClick;
            return false;
        }
    } spy;
    spy.count = &hostDoubleClicks;
    host.installEventFilter(&spy);

    overlay->stepAt({0.5, 0.5}, 2);
    QTest::mouseDClick(overlay, Qt::LeftButton, {}, {200, 150});
    EXPECT_GT(overlay->zoom().factor(), 1.0); // passed on to the host instead
    EXPECT_EQ(hostDoubleClicks, 1);

    overlay->setDoubleClickResets(true);
    QTest::mouseDClick(overlay, Qt::LeftButton, {}, {200, 150});
    EXPECT_EQ(overlay->zoom().factor(), 1.0);
    EXPECT_EQ(hostDoubleClicks, 1);
}

TEST_F(ZoomOverlayTest, TheZoomHoldsWhenTheHostChangesSize) {
    overlay->stepAt({0.25, 0.5}, 4);
    const QRectF part = overlay->zoom().visiblePart();
    host.resize(800, 600);
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(overlay->zoom().visiblePart(), part);
    EXPECT_EQ(shownAt({400, 300}), QColor(Qt::red));
}

} // namespace
