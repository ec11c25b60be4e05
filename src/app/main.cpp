#include "admin/ChangePASS.h"
#include "platform/ProgramServices.h"
#include "platform/Screens.h"
#include "session/RequestChannel.h"
#include "session/frmLogin.h"

#include <QApplication>
#include <unistd.h>

namespace {

// Screens that other screens open by name.
void registerScreens() {
    screens::registerScreen(QStringLiteral("ChangePASS"), [] { return new ChangePASS; });
}

} // namespace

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
    registerScreens();
    auto* login = new frmLogin;
    login->show();
    return app.exec();
}
