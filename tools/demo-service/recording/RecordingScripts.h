#pragma once

#include <chrono>
#include <filesystem>

namespace demo {

class Database;
class HttpService;
class RecordingStore;

// The recording server's base below the web server, as the client's settings name it.
inline constexpr const char* recordingServerBase = "recsrv/";

// The recorded data: "main/recget.php" writes a recording's minute list ("NO9") and
// "main/reczan.php" the company's storage figures per camera ("NO19") for the user below xmlDir;
// the recording server (below /recsrv/) deletes a recording with "rec/recdel.php" and serves its
// files below "rec/", streamed from disk with HTTP ranges, each after fileDelay (with test hooks,
// /_test/recording-file-delay?ms=N changes it).
void addRecordingScripts(HttpService& web, Database& db, RecordingStore& store,
                         const std::filesystem::path& xmlDir, std::chrono::milliseconds fileDelay);

} // namespace demo
