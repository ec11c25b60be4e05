/*
 * Checks the page written for a live view against a stored fixture, byte for byte, and checks that
 * changing the quality changes only that page's Quality parameter. Each test first replaces the
 * camera table with a single camera, because ViewerUrl reads that camera at index 0.
 */
#include "live/LivePage.h"
#include "account/SessionModel.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// An unreadable fixture gives an empty array, so the comparison fails instead of the test
// crashing.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(LIVE_TEST_DATA "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A camera reached by its global address (no store address, so no echo is sent).
void oneGlobalCamera() {
    SelEntry camera;
    camera.SELCAMID = QStringLiteral("C01");
    camera.SELCAMUID = QStringLiteral("view");
    // The account is filled in so that matching the fixture shows the page leaves it out.
    camera.SELCAMPWD = QStringLiteral("secret");
    camera.SELCAMGURL = QStringLiteral("127.0.0.1");
    camera.SELCAMPORT = QStringLiteral("8081");
    gSelTable = {camera};
}

TEST(LivePage, TheWrittenPageFramesTheViewerWithoutTheAccount) {
    oneGlobalCamera();
    const QString viewer = ViewerUrl(0, QStringLiteral("Standard"));
    EXPECT_EQ(viewer, "http://127.0.0.1:8081/ImageViewer?Mode=Motion&Resolution=640x480&"
                      "Quality=Standard");
    EXPECT_EQ(LivePageText(viewer, QStringLiteral("640x480")), fixture("live_standard.html"));
}

TEST(LivePage, OnlyTheQualityNameDiffers) {
    oneGlobalCamera();
    const QByteArray standard =
        LivePageText(ViewerUrl(0, QStringLiteral("Standard")), QStringLiteral("640x480"));
    for (const char* quality : {"Motion", "Clarity"}) {
        // The expected page for each quality is the Standard page with only its Quality value
        // swapped.
        QByteArray expected = standard;
        expected.replace("Quality=Standard", QByteArray("Quality=") + quality);
        EXPECT_EQ(
            LivePageText(ViewerUrl(0, QString::fromLatin1(quality)), QStringLiteral("640x480")),
            expected);
    }
}

} // namespace
