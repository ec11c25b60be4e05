#pragma once

#include <filesystem>

namespace demo {

class CameraFleet;
class Database;
class HttpService;

// What the web server offers around the cameras: the live and sound pages below /html/, the
// preset-name script "main/preupdnew.php", the snapshot script "main/snapget.php" and the
// pictures it took below /snap/ (kept in snapDir).
void addCameraScripts(HttpService& web, Database& db, CameraFleet& cameras,
                      const std::filesystem::path& snapDir);

} // namespace demo
