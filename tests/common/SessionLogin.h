#pragma once

#include <QString>

namespace testsupport {

// Logs in to the service at gServerHome as the login screen does (company VQR1000000001 of the
// demo data) and loads the account data; false, with a test failure, when either step fails.
bool logInAs(const QString& userId, const QString& password);

} // namespace testsupport
