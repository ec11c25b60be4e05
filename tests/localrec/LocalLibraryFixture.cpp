/*
 * Builds a temporary recording folder (stored in gLRecDir) for each test, with two known cameras
 * and the list screens registered. It then writes recording folders and the recorder's log on disk
 * for the screens to read. TearDown closes every window and clears the list mode, so no screen
 * outlives its test.
 */
#include "LocalLibraryFixture.h"

#include "ScreenDriver.h"
#include "account/CameraLists.h"
#include "core/Settings.h"
#include "localrec/LocalLibraryRegistration.h"
#include "localrec/LocalRecState.h"
#include "platform/gui/Grid.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace localrectest {

void LocalLibrary::SetUp() {
    ASSERT_TRUE(base.isValid());
    gLRecDir = base.path() + u'/';
    gAppName = QStringLiteral("Kanshiro");
    // gCamId and gCamNm are parallel lists: C001 pairs with 入口 and C002 with レジ, the names the
    // list shows for those ids.
    gCamId.append(QStringLiteral("C001"));
    gCamNm.append(QStringLiteral("入口"));
    gCamId.append(QStringLiteral("C002"));
    gCamNm.append(QStringLiteral("レジ"));
    registerLocalLibraryScreens();
    testsupport::registerLiveStandIns();
}

void LocalLibrary::TearDown() {
    testsupport::deleteWindows([](const QWidget*) { return true; });
    gLocalListMode.clear();
}

QString LocalLibrary::recording(const QString& name, const QList<qint64>& sizes,
                                bool indexed) const {
    const QString path = base.filePath(name);
    QDir().mkpath(path);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // Pictures are numbered from 1 and padded to seven digits, so the first is 0000001.jpg; a
        // file that fails to open is skipped without a failure.
        QFile file(QDir(path).filePath(QStringLiteral("%1.jpg").arg(i + 1, 7, 10, QChar(u'0'))));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray(sizes[i], 'x'));
        }
    }
    if (indexed) {
        QFile index(QDir(path).filePath(QStringLiteral("LRecIndex.ini")));
        if (index.open(QIODevice::WriteOnly)) {
            index.close(); // empty, so that it adds nothing to the sizes
        }
    }
    return path;
}

// Fields in the order ReadLocalRecording reads them: camera, start, 30 seconds, rate 3, folder, 90
// pictures, ending, and an end of start plus "30", so 202512131000 ends at 20251213100030.
QString logLine(const QString& camera, const QString& folder, const QString& start) {
    return camera + u',' + start + QStringLiteral(",30,3,") + folder + QStringLiteral(",90,time,") +
           start + QStringLiteral("30");
}

void LocalLibrary::writeLog(const QStringList& lines) const {
    program.write(QStringLiteral("LRec.log"), lines.join(QStringLiteral("\r\n")) + "\r\n");
}

QWidget* LocalLibrary::openList(const char* mode) {
    gLocalListMode = QString::fromLatin1(mode);
    QWidget* screen = screens::switchTo(screens::name::frmLRECdata, nullptr);
    EXPECT_NE(screen, nullptr);
    return screen;
}

QWidget* LocalLibrary::shown(const char* name) {
    if (QWidget* screen = testsupport::shownWindow(name)) {
        return screen;
    }
    // A fatal assertion cannot return a pointer, so the failure is recorded and the exception ends
    // the test instead.
    ADD_FAILURE() << name << " is not shown";
    throw std::runtime_error("screen not shown");
}

QStringList rowTexts(const Grid& grid, int row) {
    QStringList texts;
    // Column 0 is skipped, so a six-column grid yields five texts.
    for (int col = 1; col < grid.cols(); ++col) {
        texts.append(grid.text(row, col));
    }
    return texts;
}

} // namespace localrectest
