#pragma once

class HttpTransfer;
class QWidget;

// Asks whether to log out; on Yes empties the "html" and "xml" folders, tells the service the
// user has left and ends the program, whatever the reply. The form's caption says the program
// is ending meanwhile.
void LogoutAndExit(HttpTransfer& inet, QWidget* form);
