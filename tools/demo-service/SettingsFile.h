#pragma once

#include <filesystem>

namespace demo {

struct Accounts;

// Writes the client's master settings file (Shift_JIS, CR LF) pointing at this service: its
// web server, recording server and download area on httpPort, its FTP target on ftpPort.
void writeSettingsFile(const std::filesystem::path& file, int httpPort, int ftpPort,
                       const Accounts& accounts);

} // namespace demo
