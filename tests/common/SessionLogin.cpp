/*
 * Leaves the program logged in to the demo service. The settings copy is read and the view state
 * is reset before the login, and the camera lists are built only after the login succeeds.
 */
#include "SessionLogin.h"

#include "DemoService.h"
#include "ProgramFolder.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/base/HttpTransfer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

bool startSession(const DemoService& demo, const ProgramFolder& folder, const QString& userId,
                  const QString& password) {
    if (!QFile::copy(demo.settingsFile(), folder.filePath(QStringLiteral("Inet.ini")))) {
        ADD_FAILURE() << "no settings in " << folder.path().toStdString();
        return false;
    }
    ReadSettings();
    QDir().mkpath(folder.filePath(QStringLiteral("html")));
    ResetViewState();
    if (!logInAs(userId, password)) {
        return false;
    }
    BuildCameraLists();
    return true;
}

bool logInAs(const QString& userId, const QString& password) {
    // A fixed company code is used, with the identity kept in the globals that the login URL and
    // LoadLoginData read.
    gCid = QStringLiteral("VQR1000000001");
    gUserId = userId;
    gPassword = password;
    HttpTransfer inet;
    // Because of &&, LoadLoginData runs only when the login request itself succeeded.
    const bool loggedIn = SendRequest(inet, service::loginUrl(gCid, gUserId, gPassword)) &&
                          LoadLoginData(QStringLiteral("NO1"));
    EXPECT_TRUE(loggedIn) << "login of " << userId.toStdString();
    return loggedIn;
}

} // namespace testsupport
