/*
 * Takes over a user's uploaded camera layout file and renames cameras, as two scripts on the web
 * service. takeOverLayout checks the account and reads the file from the company's upload folder.
 * It then lets readLayout convert the file from CP932, parse it and check every row against the
 * position ranges and the company's cameras. Only when readLayout returns no refusal are the
 * user's old selections deleted and the new placements inserted, in one list of changes passed to
 * changeAll. renameCamera checks the user, the camera and the name before it updates the camera's
 * name.
 */
#include "LayoutScripts.h"

#include "common/Decimal.h"
#include "common/FileIo.h"
#include "common/NameRule.h"
#include "common/PlainName.h"
#include "common/TextCodec.h"
#include "server/HttpService.h"
#include "server/ScriptReplies.h"
#include "store/Database.h"

#include <pugixml.hpp>
#include <set>
#include <utility>

namespace demo {
namespace {

constexpr std::string_view noLayoutFile = "NOカメラ選択情報ファイルがありません。";
constexpr std::string_view malformedLayoutFile =
    "NOカメラ選択情報ファイルの形式が正しくありません。";
constexpr std::string_view badPosition = "NOカメラの表示位置が正しくありません。";
constexpr std::string_view doublePosition = "NO同じ表示位置に複数のカメラがあります。";
constexpr std::string_view emptyCameraName = "NOカメラ名称が入力されていません。";
constexpr std::string_view longCameraName = "NOカメラ名称は２５文字以内で入力してください。";

constexpr int layoutPages = 20;
constexpr int pagePositions = 16;
// The client's name rule for camera names: at most 25 characters without the surrounding spaces.
constexpr size_t cameraNameMax = 25;

// One checked layout row: page 0..19, position 0..15 on that page, and a camera ID that exists for
// the company.
struct Placement {
    int page;
    int pos;
    std::string camid;
};

// The placements of a layout file, or the refusal that names what is wrong with it.
using Layout = std::pair<std::vector<Placement>, std::string_view>;

// An empty refusal means success. A file with no SELECTTBL rows is valid and yields no placements,
// and taking it over clears the user's layout.
Layout readLayout(Database& db, const std::string& cid, const std::string& bytes) {
    // Text that fails to convert or to parse as XML gets the same malformedLayoutFile refusal as a
    // file without INETINF2/SELECTINF.
    const auto text = toUtf8(bytes, "CP932");
    pugi::xml_document document;
    if (!text || !document.load_buffer(text->data(), text->size(), pugi::parse_default,
                                       pugi::encoding_utf8)) {
        return {{}, malformedLayoutFile};
    }
    const pugi::xml_node list = document.child("INETINF2").child("SELECTINF");
    if (!list) {
        return {{}, malformedLayoutFile};
    }
    std::vector<Placement> placements;
    std::set<std::pair<int, int>> taken;
    for (const pugi::xml_node row : list.children("SELECTTBL")) {
        const auto page = decimalValue(row.child_value("SELPAGE"), 0, layoutPages - 1);
        const auto pos = decimalValue(row.child_value("SELPOS"), 0, pagePositions - 1);
        // The first bad row ends the read and returns no placements at all, so a partly valid file
        // changes nothing.
        if (!page || !pos) {
            return {{}, badPosition};
        }
        // Each (page, position) pair may appear only once: two rows at page 0, position 3 give
        // doublePosition on the second one.
        if (!taken.insert({*page, *pos}).second) {
            return {{}, doublePosition};
        }
        const std::string camid = row.child_value("SELCAMID");
        if (db.rows("SELECT 1 FROM cameras WHERE cid = ? AND camid = ?", {cid, camid}).empty()) {
            return {{}, reply::unknownCamera};
        }
        placements.push_back({*page, *pos, camid});
    }
    return {placements, {}};
}

// Replaces the user's layout with the one the user uploaded; the old one stays on any refusal.
std::string takeOverLayout(Database& db, const std::filesystem::path& uploadDir,
                           const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string userid = param(params, "USERID");
    // The caller's company, user ID and password must all match one row; any mismatch gives
    // wrongAccount.
    if (db.rows("SELECT 1 FROM users WHERE cid = ? AND userid = ? AND pwd = ?",
                {cid, userid, param(params, "PWD")})
            .empty()) {
        return std::string(reply::wrongAccount);
    }
    // The file is the user's own upload, <cid>/<userid>_NO2.xml. If pathBelow gives no path or the
    // file can't be read, the reply is noLayoutFile.
    const auto file = pathBelow(uploadDir, cid + "/" + userid + "_NO2.xml");
    const auto bytes = file ? readFile(*file) : std::nullopt;
    if (!bytes) {
        return std::string(noLayoutFile);
    }
    const auto [placements, refusal] = readLayout(db, cid, *bytes);
    if (!refusal.empty()) {
        return std::string(refusal);
    }
    // The delete comes first and the inserts follow, so the new placements replace the old ones
    // instead of being added to them.
    std::vector<Database::Change> changes = {
        {"DELETE FROM selections WHERE cid = ? AND userid = ?", {cid, userid}}};
    for (const Placement& placement : placements) {
        changes.push_back({"INSERT INTO selections (cid, userid, page, pos, camid) "
                           "VALUES (?, ?, ?, ?, ?)",
                           {cid, userid, std::to_string(placement.page),
                            std::to_string(placement.pos), placement.camid}});
    }
    db.changeAll(changes);
    return std::string(reply::ok);
}

// Stores a camera's new name for every user of the company.
std::string renameCamera(Database& db, const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string cameraId = param(params, "CAMID");
    const std::string name = param(params, "CAMNM");
    if (db.rows("SELECT 1 FROM users WHERE cid = ? AND userid = ?", {cid, param(params, "USERID")})
            .empty()) {
        return std::string(reply::unknownUser);
    }
    if (db.rows("SELECT 1 FROM cameras WHERE cid = ? AND camid = ?", {cid, cameraId}).empty()) {
        return std::string(reply::unknownCamera);
    }
    // Emptiness and length are judged on the trimmed name, while the name is stored as sent.
    if (trimmed(name).empty()) {
        return std::string(emptyCameraName);
    }
    if (characters(trimmed(name)) > cameraNameMax) {
        return std::string(longCameraName);
    }
    db.change("UPDATE cameras SET name = ? WHERE cid = ? AND camid = ?", {name, cid, cameraId});
    return std::string(reply::ok);
}

} // namespace

void addLayoutScripts(HttpService& web, Database& db, const std::filesystem::path& uploadDir) {
    web.addScript("selectupd", [&db, uploadDir](const ScriptParams& params) {
        return takeOverLayout(db, uploadDir, params);
    });
    web.addScript("camnmupdnew",
                  [&db](const ScriptParams& params) { return renameCamera(db, params); });
}

} // namespace demo
