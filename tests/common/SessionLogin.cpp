#include "SessionLogin.h"

#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/HttpTransfer.h"

#include <gtest/gtest.h>

namespace testsupport {

bool logInAs(const QString& userId, const QString& password) {
    gCid = QStringLiteral("VQR1000000001");
    gUserId = userId;
    gPassword = password;
    HttpTransfer inet;
    const bool loggedIn = SendRequest(inet, service::loginUrl(gCid, gUserId, gPassword)) &&
                          LoadLoginData(QStringLiteral("NO1"));
    EXPECT_TRUE(loggedIn) << "login of " << userId.toStdString();
    return loggedIn;
}

} // namespace testsupport
