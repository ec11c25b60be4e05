#include "RecordingsFixtures.h"

#include "ScreenDriver.h"
#include "SessionLogin.h"
#include "account/CameraLists.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/gui/Grid.h"
#include "recordings/RecordingFiles.h"
#include "recordings/Registration.h"
#include "recordings/StorageList.h"
#include "schedules/Registration.h"
#include "screenkit/Screens.h"

#include <QFile>
#include <stdexcept>

namespace recordingstest {

// Records a non-fatal failure when the data file cannot be opened, then still returns whatever
// readAll yields.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(RECORDINGS_TEST_DATA "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

void RecordingScreens::SetUp() {
    DemoServiceSuite::SetUp();
    // Stops here so a base-setup fatal failure is not followed by login attempts.
    if (HasFatalFailure()) {
        return;
    }
    ReadIni(QStringLiteral("RECHOME"), kIniSection, demo->settingsFile(), gRecHome);
    ASSERT_FALSE(gRecHome.isEmpty());
    ASSERT_TRUE(testsupport::logInAs(QStringLiteral("100002"), QStringLiteral("5678")));
    BuildCameraLists();
    // Later steps expect exactly six recording camera ids after building the lists.
    ASSERT_EQ(gRecCamId.size(), 6);
    gRecordingFiles.clear();
    gStorageEntries.clear();
    screens::unregisterAll();
    registerScheduleScreens();
    registerRecordingScreens();
    testsupport::registerLiveStandIns();
    screens::clearRequested();
    demo->clearRequests();
}

void RecordingScreens::TearDown() {
    testsupport::deleteWindows([](const QWidget* window) {
        return window->objectName().startsWith(QLatin1String("frm"));
    });
    screens::unregisterAll();
    DemoServiceSuite::TearDown();
}

QWidget* RecordingScreens::open(const char* name, qint16 camera) {
    // The current camera must be set before switching, because the screen is built during
    // switchTo.
    gCurRecCam = camera;
    QWidget* screen = screens::switchTo(screens::Name{name}, nullptr);
    EXPECT_TRUE(screen) << name;
    return screen;
}

QWidget* RecordingScreens::shown(const char* name) {
    if (QWidget* window = testsupport::shownWindow(name)) {
        return window;
    }
    ADD_FAILURE() << "no screen " << name << " is shown";
    // The throw aborts the test, since callers use the returned window without checking it.
    throw std::runtime_error("screen not shown");
}

void RecordingScreens::chooseRow(QWidget* screen, int row) {
    auto* grid = testsupport::control<Grid>(screen, "vsfgRec");
    // Clicks column 1 of the row, then checks that the grid's current row followed the click.
    const QRect place = grid->visualItemRect(grid->item(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_EQ(grid->gridRow(), row);
}

} // namespace recordingstest
