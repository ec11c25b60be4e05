#pragma once

#include <filesystem>
#include <string>

namespace demo {

// The accounts the service hands to the client: its FTP target's login and the cameras'
// administrator login. They live in a data file, never in the program.
struct Accounts {
    std::string ftpUser;
    std::string ftpPassword;
    std::string cameraAdminUser;
    std::string cameraAdminPassword;
};

// Reads section ACCOUNTS of the INI file; throws when the file or a key is missing.
Accounts readAccounts(const std::filesystem::path& file);

} // namespace demo
