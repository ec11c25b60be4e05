/*
 * Starts the program by preparing the browser engine, creating the application and installing a
 * widget dialog presenter with Japanese toolkit texts. It then registers every screen group by
 * name and opens the login screen before running the event loop.
 */
#include "admin/Registration.h"
#include "camsetup/Registration.h"
#include "live/Registration.h"
#include "localrec/LocalLibraryRegistration.h"
#include "platform/base/ProgramServices.h"
#include "platform/browser/BrowserView.h"
#include "platform/gui/WidgetDialogs.h"
#include "recordings/Registration.h"
#include "schedules/Registration.h"
#include "screenkit/Screens.h"
#include "session/Registration.h"
#include "snapshot/Registration.h"

#include <QApplication>

// Start-up: a second copy ends at once without a window; otherwise the login screen opens.
int main(int argc, char** argv) {
    BrowserView::prepareEngine();
    QApplication app(argc, argv);
    if (program::previousInstance()) {
        return 0;
    }
    dialogs::useJapaneseToolkitTexts(app);
    dialogs::WidgetPresenter presenter;
    // The presenter lives on main's stack, and only its address is handed over, so it stays valid
    // until app.exec() returns.
    dialogs::setPresenter(&presenter);
    // All screen groups are registered before the first switch, which looks screens up by name.
    registerSessionScreens();
    registerAdminScreens();
    registerLiveScreens();
    registerSnapshotScreens();
    registerCamSetupScreens();
    registerScheduleScreens();
    registerRecordingScreens();
    registerLocalLibraryScreens();
    // If the login screen cannot be opened, the program exits with code 1 without entering the
    // event loop.
    if (!screens::switchTo(screens::name::frmLogin, nullptr)) {
        return 1;
    }
    return app.exec();
}
