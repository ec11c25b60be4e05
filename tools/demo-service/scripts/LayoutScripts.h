#pragma once

#include <filesystem>

namespace demo {

class Database;
class HttpService;

// The scripts of the camera setup: "main/selectupd.php" takes over the layout file a user
// uploaded by FTP below uploadDir (company folder, user ID + "_NO2.xml") as the user's layout,
// and "main/camnmupdnew.php" renames a camera for the whole company.
void addLayoutScripts(HttpService& web, Database& db, const std::filesystem::path& uploadDir);

} // namespace demo
