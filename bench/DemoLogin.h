#pragma once

#include "ClientProcesses.h"
#include "DemoService.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "live/Registration.h"
#include "platform/base/HttpTransfer.h"

#include <cstdio>

// Logs in to the demo service as its administrator 100001, as the login screen does, with the
// service's own settings (its addresses and the cameras' administrator account), and registers
// the live screens; the service's process is left out of the client's figures. False, with a
// line on standard error, when the service or the login failed.
inline bool logInToDemo(const testsupport::DemoService& demo) {
    if (!demo.isReady()) {
        return false;
    }
    setServiceProcess(demo.processId());
    const QString settings = demo.settingsFile();
    ReadIni(QStringLiteral("CAMADMINUSER"), QStringLiteral("SYSTEM"), settings, gCamAdminUser);
    ReadIni(QStringLiteral("CAMADMINPASS"), QStringLiteral("SYSTEM"), settings, gCamAdminPassword);
    gServerHome = demo.baseUrl();
    gAppName = QStringLiteral("Kanshiro");
    gCid = QStringLiteral("VQR1000000001");
    gUserId = QStringLiteral("100001");
    gPassword = QStringLiteral("1234");
    HttpTransfer inet;
    if (!SendRequest(inet, service::loginUrl(gCid, gUserId, gPassword)) ||
        !LoadLoginData(QStringLiteral("NO1"))) {
        std::fprintf(stderr, "the demo login failed\n");
        return false;
    }
    BuildCameraLists();
    registerLiveScreens();
    return true;
}
