#pragma once

#include <QString>

namespace testsupport {

// Logs in to the service at gServerHome as the login screen does (company VQR1000000001 of the
// demo data) and loads the account data; false, with a test failure, when either step fails.
bool logInAs(const QString& userId, const QString& password);

class DemoService;
class ProgramFolder;

// Gives the program the demo service's settings (its master copy as "Inet.ini" of folder, read)
// and an "html" folder for the live pages, then logs in as logInAs does and builds the camera
// lists, as the login screen leaves them for the live screen.
bool startSession(const DemoService& demo, const ProgramFolder& folder, const QString& userId,
                  const QString& password);

} // namespace testsupport
