#pragma once

#include <filesystem>
#include <memory>

namespace demo {

class Database;

// The service's files below its data folder: the database, the public folder (the FTP root,
// whose xml/ subfolder is served over HTTP) and the download area.
class DataFolder {
public:
    // Creates the folders that are missing.
    explicit DataFolder(const std::filesystem::path& root);

    // True when the database did not exist yet.
    bool firstStart() const { return firstStart_; }
    std::filesystem::path databaseFile() const { return root_ / "demo.sqlite"; }
    std::filesystem::path publicDir() const { return root_ / "public"; }
    std::filesystem::path xmlDir() const { return publicDir() / "xml"; }
    std::filesystem::path downloadDir() const { return root_ / "download"; }
    std::filesystem::path ftpLogFile() const { return root_ / "ftp.log"; }
    // The snapshots the service took, outside the FTP root.
    std::filesystem::path snapDir() const { return root_ / "snap"; }
    // Where the cameras listen in this run, for people trying the demo.
    std::filesystem::path camerasFile() const { return root_ / "cameras.txt"; }

private:
    std::filesystem::path root_;
    bool firstStart_;
};

// Opens the database with its schema; on first start also loads the demo company from the seed
// script and fills the download area.
std::unique_ptr<Database> openDatabase(const DataFolder& folder,
                                       const std::filesystem::path& seedFile);

} // namespace demo
