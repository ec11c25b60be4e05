/*
 * Drives a progress bar of each style through ProgressCreate and the Progress* setters, checking
 * its placement, its position and the colours it paints.
 */
#include "support/Progress.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(Progress, ShowsThePositionInTheChosenColours) {
    for (const ProgressStyle style : {ProgressStyle::Smooth, ProgressStyle::Blocks}) {
        SCOPED_TRACE(style == ProgressStyle::Smooth ? "smooth" : "blocks");
        QWidget host;
        host.resize(300, 40);
        ProgressBar* bar = ProgressCreate(style, 10, 5, 200, 20, &host);
        EXPECT_EQ(bar->parentWidget(), &host);
        EXPECT_TRUE(bar->isVisibleTo(&host));
        EXPECT_EQ(bar->geometry(), QRect(10, 5, 200, 20));
        EXPECT_EQ(ProgressGetPos(bar), 0);

        // Range and position beyond 16 bits, e.g. 70000, must be read back unchanged.
        ProgressSetRange(bar, -100000, 100000);
        ProgressSetPos(bar, 70000);
        EXPECT_EQ(ProgressGetPos(bar), 70000);

        ProgressSetRange(bar, 0, 100);
        ProgressSetBarColor(bar, Qt::blue);
        ProgressSetBackColor(bar, Qt::white);
        ProgressSetPos(bar, 50);
        EXPECT_EQ(ProgressGetPos(bar), 50);

        // At 50 of 0 to 100 the left half is filled: x=2 shows the bar colour, x=160 of the
        // 200-pixel bar the background.
        const QImage picture = bar->grab().toImage();
        EXPECT_EQ(picture.pixelColor(2, 10), QColor(Qt::blue));
        EXPECT_EQ(picture.pixelColor(160, 10), QColor(Qt::white));
    }
}

} // namespace
