/*
 * Runs the login: stores the identity, sends the login request, and only on success resets the
 * view, loads the account document and builds the camera lists.
 */
#include "LoginFlow.h"

#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "core/ViewState.h"

bool LogIn(HttpTransfer& inet, const QString& companyId, const QString& userId,
           const QString& password) {
    // The identity is stored before the request, so it stays set even when the request fails.
    gCid = gSysId + companyId;
    gUserId = userId;
    gPassword = password;
    if (!SendRequest(inet, service::loginUrl(gCid, gUserId, gPassword))) {
        return false;
    }
    ResetViewState();
    if (!LoadLoginData(QStringLiteral("NO1"))) {
        ShowMessage(QStringLiteral("ＸＭＬの読み込み失敗。"), dialogs::Icon::Critical);
        return false;
    }
    BuildCameraLists();
    return true;
}
