#include "admin/Registration.h"
#include "platform/base/ProgramServices.h"
#include "platform/gui/WidgetDialogs.h"
#include "screenkit/Screens.h"
#include "session/Registration.h"

#include <QApplication>
#include <unistd.h>

// Start-up: a second copy ends at once without a window; otherwise the login screen opens.
int main(int argc, char** argv) {
    // The browser engine refuses to run its sandbox as root; the live views need it to start.
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QApplication app(argc, argv);
    if (program::previousInstance()) {
        return 0;
    }
    dialogs::WidgetPresenter presenter;
    dialogs::setPresenter(&presenter);
    registerSessionScreens();
    registerAdminScreens();
    if (!screens::switchTo(screens::name::frmLogin, nullptr)) {
        return 1;
    }
    return app.exec();
}
