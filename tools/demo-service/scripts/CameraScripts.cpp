/*
 * Registers the camera routes and scripts on the web service. Two GET routes serve pages that
 * servicePage builds from the database and snapshot files stored in snapDir, and two scripts store
 * a preset name and take a snapshot. Each script handler takes the request's parameters and
 * returns its reply text, which is either the OK reply or one of the NO refusals. The handlers
 * keep references to db and cameras, so both must outlive the service's handling of requests;
 * snapDir is copied into the lambdas that use it.
 */
#include "CameraScripts.h"

#include "cameras/CameraFleet.h"
#include "cameras/LivePages.h"
#include "common/Decimal.h"
#include "common/FileIo.h"
#include "common/NameRule.h"
#include "server/HttpService.h"
#include "server/Replies.h"
#include "server/ScriptReplies.h"
#include "store/Database.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace demo {
namespace {

constexpr std::string_view noControlRight = "NOカメラを操作する権限がありません。";
constexpr std::string_view badPresetNumber = "NOプリセット番号が正しくありません。";
constexpr std::string_view emptyPresetName = "NOプリセット名称が入力されていません。";
constexpr std::string_view longPresetName = "NOプリセット名称は１０文字以内で入力してください。";

// The rights code of users who may not steer cameras.
constexpr std::string_view noControlRights = "3";
constexpr int presetSlots = 8;
// The name rule of the client: at most 10 characters without the surrounding spaces.
constexpr size_t presetNameMax = 10;
constexpr QSize snapshotSize(640, 480);
constexpr int snapshotQuality = 90;

// Stores a preset's name for every user of the company; the slot is the preset number.
std::string storePresetName(Database& db, const ScriptParams& params) {
    // The checks run in a fixed order and the first one that fails decides the reply: user,
    // rights, camera, slot, empty name, then name length.
    const std::string cid = param(params, "CID");
    const std::string cameraId = param(params, "CAMID");
    const std::string slotText = param(params, "PRENO");
    const std::string name = param(params, "PRENM");
    const auto user = db.rows("SELECT kengen FROM users WHERE cid = ? AND userid = ?",
                              {cid, param(params, "USERID")});
    if (user.empty()) {
        return std::string(reply::unknownUser);
    }
    if (user[0][0] == noControlRights) {
        return std::string(noControlRight);
    }
    if (db.rows("SELECT 1 FROM cameras WHERE cid = ? AND camid = ?", {cid, cameraId}).empty()) {
        return std::string(reply::unknownCamera);
    }
    // The slot must lie in 1..presetSlots (8); when decimalValue gives no value, the request is
    // refused with badPresetNumber.
    const auto slot = decimalValue(slotText, 1, presetSlots);
    if (!slot) {
        return std::string(badPresetNumber);
    }
    if (trimmed(name).empty()) {
        return std::string(emptyPresetName);
    }
    // The length is measured on the trimmed name, but the name is stored as sent: " Gate 1 "
    // counts as 6 characters and keeps its spaces.
    if (characters(trimmed(name)) > presetNameMax) {
        return std::string(longPresetName);
    }
    // This is an upsert on (cid, camid, slot), so saving slot 3 again replaces its name instead of
    // adding a row; preno gets the same number as slot.
    db.change("INSERT INTO presets (cid, camid, slot, preno, prenm) VALUES (?, ?, ?, ?, ?) "
              "ON CONFLICT (cid, camid, slot) DO UPDATE SET preno = excluded.preno, "
              "prenm = excluded.prenm",
              {cid, cameraId, std::to_string(*slot), std::to_string(*slot), name});
    return std::string(reply::ok);
}

// A name no snapshot had: the time to the millisecond and a running number.
std::string snapshotName(const std::filesystem::path& dir) {
    // Shared by every call and never reset, so two snapshots taken in the same millisecond still
    // differ by their running number.
    static std::atomic<unsigned> counter = 0;
    while (true) {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
        // Gives the milliseconds within the second, 0..999. Adding 1000 and dropping the first
        // digit pads this to three digits, so 7 becomes "007" and the name ends in
        // "007_<counter>.jpg".
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000;
        const std::string name = std::string("snap") + stamp +
                                 std::to_string(1000 + millis).substr(1) + "_" +
                                 std::to_string(++counter) + ".jpg";
        // On a clash the loop tries again with a fresh time and the next counter value.
        if (!std::filesystem::exists(dir / name)) {
            return name;
        }
    }
}

// The picture is stored under dir and later served through the /snap/ route. The reply is the OK
// text followed directly by the file name.
std::string takeSnapshot(CameraFleet& cameras, const std::filesystem::path& dir,
                         const ScriptParams& params) {
    Camera* camera = cameras.find(param(params, "CAMID"));
    if (!camera) {
        return std::string(reply::unknownCamera);
    }
    const std::string name = snapshotName(dir);
    writeFile(dir / name, camera->still(snapshotSize, snapshotQuality));
    return std::string(reply::ok) + name;
}

} // namespace

void addCameraScripts(HttpService& web, Database& db, CameraFleet& cameras,
                      const std::filesystem::path& snapDir) {
    web.get(R"(/html/([^/]+)/([^/]+)\.html)",
            [&db](const httplib::Request& req, httplib::Response& res) {
                // Both matched path parts go to servicePage as they are; when no page comes back,
                // the reply is 404.
                const auto page = servicePage(db, req.matches[1], req.matches[2]);
                if (!page) {
                    res.status = 404;
                    return;
                }
                res.set_content(*page, "text/html; charset=UTF-8");
            });
    web.get(R"(/snap/(.+))", [snapDir](const httplib::Request& req, httplib::Response& res) {
        replyFile(res, snapDir, req.matches[1].str());
    });
    web.addScript("preupdnew",
                  [&db](const ScriptParams& params) { return storePresetName(db, params); });
    web.addScript("snapget", [&cameras, snapDir](const ScriptParams& params) {
        return takeSnapshot(cameras, snapDir, params);
    });
}

} // namespace demo
