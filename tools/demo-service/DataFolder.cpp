/*
 * Sets up the demo service's data folder and opens its database, seeding both when the database
 * holds no company yet. The constructor makes the xml, upload and download folders; openDatabase
 * applies the schema on every open, and only on a company-less database runs the seed script and
 * writes the download area's version file and page.
 */
#include "DataFolder.h"

#include "Database.h"
#include "FileIo.h"
#include "Schema.h"

#include <stdexcept>
#include <string>

namespace demo {
namespace {

// The version the download area publishes: the client's own, built from the same project
// version ("V" + major + minor + revision), so no update is offered.
std::string versionText() {
    // Parts are joined without separators: major 1, minor 2 and revision 3 give "V123".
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

} // namespace

DataFolder::DataFolder(const std::filesystem::path& root) : root_(root) {
    std::filesystem::create_directories(xmlDir());
    std::filesystem::create_directories(uploadDir());
    std::filesystem::create_directories(downloadDir());
}

std::unique_ptr<Database> openDatabase(const DataFolder& folder,
                                       const std::filesystem::path& seedFile) {
    auto db = std::make_unique<Database>(folder.databaseFile());
    createSchema(*db);
    // An empty company table alone decides seeding, so a database that already has one keeps its
    // data and its download area.
    if (db->rows("SELECT 1 FROM company LIMIT 1").empty()) {
        const auto seed = readFile(seedFile);
        if (!seed) {
            // A missing or unreadable seed script ends the open with an exception, after the
            // schema has already been made.
            throw std::runtime_error("cannot read the seed script " + seedFile.string());
        }
        db->runScript(*seed);
        seedDownloadArea(folder);
    }
    return db;
}

} // namespace demo
