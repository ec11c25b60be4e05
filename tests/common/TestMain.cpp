#include "ProgramState.h"

#include <gtest/gtest.h>

#ifdef KANSHIRO_TEST_BROWSER
#include "live/LivePage.h"
#include "localrec/LocalRecState.h"
#include "platform/browser/BrowserView.h"
#endif
#ifdef KANSHIRO_TEST_WIDGETS
#include "admin/UserList.h"
#include "schedules/ScheduleLists.h"
#include "screenkit/Screens.h"

#include <QApplication>
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

namespace {

// Every test starts from a fresh program state.
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { testsupport::resetProgramState(); }
};

} // namespace

// Every test binary runs its cases inside one application object, headless unless told
// otherwise: a QApplication for the tests of screens (with the browser engine prepared for
// those that show pages), a QCoreApplication for the layers without widgets.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifdef KANSHIRO_TEST_BROWSER
    BrowserView::prepareEngine();
#endif
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KANSHIRO_TEST_WIDGETS
    testsupport::addProgramStateReset([] {
        screens::clearRequested();
        screens::unregisterAll();
        gUsers.clear();
        gEditUserId.clear();
        gTimerList.clear();
        gWeekdayList.clear();
        gListCnt.clear();
        gListToTime.clear();
        gListYoubi.clear();
    });
#endif
#ifdef KANSHIRO_TEST_BROWSER
    testsupport::addProgramStateReset([] {
        gCamCmdBusy = false;
        gLocalRecState = 0;
        gLocalRecMessage.clear();
        gLocalRecCameraName.clear();
        gLocalListMode.clear();
    });
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
