#pragma once

#include <filesystem>
#include <string>

namespace demo {

struct Accounts;

// Where the client's settings point: the web server's base URL ("http://127.0.0.1:PORT/" or
// https), the authority file the client trusts besides the system's (empty: none), the FTP port.
struct ServiceEndpoints {
    std::string home;
    std::filesystem::path authorityFile;
    int ftpPort = 0;
};

// Writes the client's master settings file (Shift_JIS, CR LF) pointing at this service: its
// web server, recording server and download area below the home URL, its FTP target.
void writeSettingsFile(const std::filesystem::path& file, const ServiceEndpoints& service,
                       const Accounts& accounts);

} // namespace demo
