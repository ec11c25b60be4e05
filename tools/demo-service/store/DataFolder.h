#pragma once

#include <filesystem>
#include <memory>

namespace demo {

class Database;

// The service's files below its data folder: the database, the service's own documents (served
// below /xml/), the public folder (the FTP root, whose xml/ subfolder holds the company folders
// the FTP account uploads layout files into) and the download area.
class DataFolder {
public:
    // Creates the folders that are missing.
    explicit DataFolder(const std::filesystem::path& root);

    std::filesystem::path databaseFile() const { return root_ / "demo.sqlite"; }
    std::filesystem::path xmlDir() const { return root_ / "xml"; }
    std::filesystem::path publicDir() const { return root_ / "public"; }
    std::filesystem::path uploadDir() const { return publicDir() / "xml"; }
    std::filesystem::path downloadDir() const { return root_ / "download"; }
    std::filesystem::path ftpLogFile() const { return root_ / "ftp.log"; }
    // The snapshots the service took, outside the FTP root.
    std::filesystem::path snapDir() const { return root_ / "snap"; }
    // The recordings, served below the recording server's "rec/", and the files of minutes
    // still being recorded.
    std::filesystem::path recDir() const { return root_ / "rec"; }
    std::filesystem::path recWorkDir() const { return root_ / "rec-work"; }
    // Where the cameras listen in this run, for people trying the demo.
    std::filesystem::path camerasFile() const { return root_ / "cameras.txt"; }
    // The test authority and the certificate the service serves https with.
    std::filesystem::path tlsDir() const { return root_ / "tls"; }

private:
    std::filesystem::path root_;
};

struct OpenedDatabase {
    std::unique_ptr<Database> db;
    bool seeded = false; // it got the demo company now
};

// Opens the database with its schema. A database without any company (a new one, one whose file
// was left empty, or one whose seeding failed) gets the demo company from the seed script, and
// the download area is filled (and recordings left without a database are removed). A database
// of older demo data is first renamed to "demo.sqlite.old", and its recordings folder to
// "rec.old", so the folder is seeded afresh.
OpenedDatabase openDatabase(const DataFolder& folder, const std::filesystem::path& seedFile);

} // namespace demo
