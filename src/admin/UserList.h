#pragma once

#include <QList>
#include <QString>

class Grid;
class HttpTransfer;

// The company's users as the service lists them for an administrator.

// One user of the list document ("NO30"), all text.
struct UserEntry {
    QString UID; // six digits
    QString UPW; // four digits; never shown, only its mask
    QString UNAME;
};

// The last list read; grid row r shows entry r - 1.
extern QList<UserEntry> gUsers;
// The ID the user being edited had when the edit screen opened: UIDB of the update.
extern QString gEditUserId;

// What the list shows for a password: one "*" a character, so nobody reads it over a shoulder.
QString PasswordMask(const QString& password);

// Fetches the user document into gUsers: the children of the root's first child, from the first
// on. A missing element is reported and leaves its field empty. False when it cannot be loaded.
bool ReadUserFile();

// Asks the service for the list, reads it and shows it in the grid: the header row, then one row
// a user with ID, password mask and name; nothing selected. A failure is shown and gives false.
bool LoadUserList(HttpTransfer& inet, Grid& grid);
