#pragma once

#include <QString>

class HttpTransfer;

// The login of the login screen, without the screen: sets the identity (gCid is the
// system-kind code + the entered company ID), asks the service, and on success starts the view
// at the single camera of page 0, loads the account document "NO1" and builds the flat camera
// lists. A refusal shows the server's reason; a document that cannot be loaded shows
// "ＸＭＬの読み込み失敗。". True when the user is logged in.
bool LogIn(HttpTransfer& inet, const QString& companyId, const QString& userId,
           const QString& password);
