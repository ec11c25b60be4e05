#include "DataFolder.h"

#include "Database.h"
#include "Schema.h"
#include "common/FileIo.h"

#include <iostream>
#include <stdexcept>
#include <string>

namespace demo {
namespace {

// The version of the demo data that seed.sql sets (PRAGMA user_version). A database of an older
// version is set aside and seeded afresh: its users (admin1, staff1, guest1 before version 2)
// are not the ones the client and its guide expect; version 3 brought recordings with real files.
constexpr int demoDataVersion = 3;

// The version the download area publishes: the client's own, built from the same project
// version ("V" + major + minor + revision), so no update is offered.
std::string versionText() {
    return "V" + std::to_string(KANSHIRO_VERSION_MAJOR) + std::to_string(KANSHIRO_VERSION_MINOR) +
           std::to_string(KANSHIRO_VERSION_REVISION);
}

constexpr std::string_view downloadPage = R"html(<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="UTF-8">
<title>Kanshiro ダウンロード</title>
</head>
<body>
<h1>Kanshiro ダウンロード</h1>
<p>最新版のクライアントアプリケーションはこちらからダウンロードできます。</p>
<p>インストール後、アプリケーションを起動し直してください。</p>
</body>
</html>
)html";

void seedDownloadArea(const DataFolder& folder) {
    writeFile(folder.downloadDir() / "ver.bin", versionText());
    writeFile(folder.downloadDir() / "index.html", downloadPage);
}

bool holdsCompany(Database& db) {
    return !db.rows("SELECT 1 FROM company LIMIT 1").empty();
}

// Renames the database file to ".old" (replacing an earlier one) when it holds demo data older
// than this service's.
void setAsideOldData(const DataFolder& folder) {
    const auto file = folder.databaseFile();
    int version = 0;
    {
        Database db(file);
        createSchema(db);
        if (!holdsCompany(db)) {
            return;
        }
        version = std::stoi(db.rows("PRAGMA user_version").at(0).at(0));
    } // closed, so its write-ahead log is written back into the file
    if (version >= demoDataVersion) {
        return;
    }
    auto old = file;
    old += ".old";
    std::filesystem::rename(file, old);
    for (const char* part : {"-wal", "-shm"}) {
        auto leftover = file;
        leftover += part;
        std::filesystem::remove(leftover);
    }
    // Its recordings go with it.
    if (std::filesystem::exists(folder.recDir())) {
        auto oldRecordings = folder.recDir();
        oldRecordings += ".old";
        std::filesystem::remove_all(oldRecordings);
        std::filesystem::rename(folder.recDir(), oldRecordings);
    }
    std::cerr << "kanshiro-demo-service: " << file.string() << " held demo data of version "
              << version << ", older than " << demoDataVersion << ": moved it to " << old.string()
              << " and seeded new demo data" << std::endl;
}

} // namespace

DataFolder::DataFolder(const std::filesystem::path& root) : root_(root) {
    std::filesystem::create_directories(xmlDir());
    std::filesystem::create_directories(uploadDir());
    std::filesystem::create_directories(downloadDir());
}

OpenedDatabase openDatabase(const DataFolder& folder, const std::filesystem::path& seedFile) {
    setAsideOldData(folder);
    auto db = std::make_unique<Database>(folder.databaseFile());
    createSchema(*db);
    const bool seeded = !holdsCompany(*db);
    if (seeded) {
        // Recordings of a seeding cut short belong to no database.
        std::filesystem::remove_all(folder.recDir());
        const auto seed = readFile(seedFile);
        if (!seed) {
            throw std::runtime_error("cannot read the seed script " + seedFile.string());
        }
        db->runScript(*seed);
        seedDownloadArea(folder);
    }
    return {std::move(db), seeded};
}

} // namespace demo
