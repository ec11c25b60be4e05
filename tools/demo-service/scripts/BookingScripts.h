#pragma once

#include <filesystem>

namespace demo {

class Database;
class HttpService;
class RecordingStore;
class ServiceClock;

// The recording server's bookings: "main/temprecschesel.php" and "main/youbirecschesel.php"
// write a camera's timer ("NO7") or weekday ("NO15") list for the user below xmlDir and answer
// "OK"; "main/temprecscheupd.php" and "main/youbirecscheupd.php" add (FLG=A) or delete (FLG=D)
// a booking, or answer "NO" and the reason. Times are local times of the service's clock. A
// weekday booking deleted takes its recording along.
void addBookingScripts(HttpService& web, Database& db, const std::filesystem::path& xmlDir,
                       const ServiceClock& clock, RecordingStore& recordings);

} // namespace demo
