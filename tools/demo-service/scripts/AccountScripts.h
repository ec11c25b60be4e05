#pragma once

namespace demo {

class DataFolder;
class Database;
class HttpService;

// The scripts of the accounts: "main/LoginChkNew1.php" checks a login, writes the user's login
// document (company folder, user ID + "_NO1.xml" below the service's documents), makes the
// company's folder where the FTP account may store layout files, and notes the login;
// "main/pwdupd.php" changes the user's password; "LogOut.php" records a logout.
void addAccountScripts(HttpService& web, Database& db, const DataFolder& folder);

} // namespace demo
