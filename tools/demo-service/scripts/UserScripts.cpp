/*
 * Serves the company's user list and user changes to administrators, and keeps the written lists
 * short-lived. writeList builds the list from the database, encodes it to Shift_JIS, writes it
 * below the documents folder and records an expiry time in listExpiry_. fetchList hands a list out
 * once and removes it, and a thread started by the constructor removes lists whose time has
 * passed. These share listsMutex_ and listsChanged_, which writeList signals so the thread can
 * recompute its wake time. updateUser, serialised by updating_, validates the caller and the new
 * values, then changes the user row, the selections, the uploaded layout file and the login
 * record.
 */
#include "UserScripts.h"

#include "common/FileIo.h"
#include "common/Markup.h"
#include "common/NameRule.h"
#include "common/PlainName.h"
#include "common/TextCodec.h"
#include "server/HttpService.h"
#include "server/Logins.h"
#include "server/Replies.h"
#include "server/ScriptReplies.h"
#include "store/DataFolder.h"
#include "store/Database.h"

#include <algorithm>
#include <httplib.h>

namespace demo {
namespace {

constexpr std::string_view noRights = "NOユーザ管理の権限がありません。";
constexpr std::string_view notLoggedIn = "NOログインしていません。ログインし直してください。";
constexpr std::string_view noSuchUser = "NO変更するユーザが登録されていません。";
constexpr std::string_view badUserId = "NOユーザＩＤは半角数字６桁で入力してください。";
constexpr std::string_view takenUserId = "NOそのユーザＩＤは既に使用されています。";
constexpr std::string_view badPassword = "NOパスワードは半角数字４桁で入力してください。";
constexpr std::string_view emptyName = "NOユーザ名が入力されていません。";
constexpr std::string_view longName = "NOユーザ名は２５文字以内で入力してください。";
constexpr std::string_view forbiddenName = "NOユーザ名に使用できない文字があります。";

constexpr std::string_view listSuffix = "_NO30.xml";
constexpr size_t userIdDigits = 6;
constexpr size_t passwordDigits = 4;
// The client's name rule: at most 25 characters without the surrounding spaces.
constexpr size_t userNameMax = 25;

// Requires exactly count ASCII digits: "012345" passes for six, while "12345" and "12 345" fail.
bool isDigits(std::string_view text, size_t count) {
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the user lists below the documents folder, including the temporary files of a write
// that was cut short.
void removeLeftLists(const std::filesystem::path& xmlDir) {
    // With the error-code constructor, a missing folder yields no entries; failed removals are
    // ignored.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(xmlDir, error)) {
        if (entry.is_regular_file(error) &&
            entry.path().filename().string().find(listSuffix) != std::string::npos) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

std::string userList(Database& db, const std::string& cid) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<INETINF30>\r\n"
                      "  <USERINF>\r\n";
    // Lists every user of the company, ordered by ID, with each value escaped; the result is UTF-8
    // and writeList converts it.
    for (const Row& row :
         db.rows("SELECT userid, pwd, name FROM users WHERE cid = ? ORDER BY userid", {cid})) {
        xml += "    <USERTBL>\r\n      <UID>" + escapeMarkup(row[0]) + "</UID>\r\n      <UPW>" +
               escapeMarkup(row[1]) + "</UPW>\r\n      <UNAME>" + escapeMarkup(row[2]) +
               "</UNAME>\r\n    </USERTBL>\r\n";
    }
    return xml + "  </USERINF>\r\n</INETINF30>\r\n";
}

// The refusal of a new user ID, password and name; nothing when they can be stored.
std::optional<std::string_view> refusedValues(const std::string& uida, const std::string& upw,
                                              const std::string& unm) {
    // The checks run in this order, so a reply names only the first problem. The name is judged
    // trimmed for emptiness and length, but untrimmed for forbidden characters.
    if (!isDigits(uida, userIdDigits)) {
        return badUserId;
    }
    if (!isDigits(upw, passwordDigits)) {
        return badPassword;
    }
    if (trimmed(unm).empty()) {
        return emptyName;
    }
    if (characters(trimmed(unm)) > userNameMax) {
        return longName;
    }
    if (hasForbiddenNameCharacter(unm)) {
        return forbiddenName;
    }
    return std::nullopt;
}

} // namespace

UserScripts::UserScripts(HttpService& web, Database& db, const DataFolder& folder,
                         std::chrono::milliseconds listLifetime)
    : db_(db), logins_(web.logins()), xmlDir_(folder.xmlDir()), uploadDir_(folder.uploadDir()),
      listLifetime_(listLifetime) {
    // Runs before the scripts are added, so a list left by an earlier run can never be fetched.
    removeLeftLists(xmlDir_);
    web.addScript("usersel", [this](const ScriptParams& params) { return writeList(params); });
    web.addScript("userupd", [this](const ScriptParams& params) { return updateUser(params); });
    // fetchList returns false for other documents, which leaves them to the service.
    web.claimDocuments([this](const std::string& relative, httplib::Response& res) {
        return fetchList(relative, res);
    });
    // Started last, once every member it reads is set; remover_ is also the last field, so all the
    // others are built before it.
    remover_ = std::thread([this] { removeExpiredLists(); });
}

UserScripts::~UserScripts() {
    {
        // Set under the lock, so the thread can't check stopping_ and then start waiting only
        // after the notify has passed.
        std::lock_guard lock(listsMutex_);
        stopping_ = true;
    }
    listsChanged_.notify_all();
    remover_.join();
    // The thread has been joined, so the map is read here without the lock.
    for (const auto& list : listExpiry_) {
        std::error_code error;
        std::filesystem::remove(list.first, error);
    }
}

std::optional<std::string_view> UserScripts::refusedCaller(const std::string& cid,
                                                           const std::string& userid) {
    // The names become a folder and a file name, so they must be plain names.
    const auto rows =
        isPlainName(cid) && isPlainName(userid)
            ? db_.rows("SELECT spflg FROM users WHERE cid = ? AND userid = ?", {cid, userid})
            : std::vector<Row>();
    if (rows.empty()) {
        return reply::unknownUser;
    }
    // A spflg of "1" marks an administrator; any other value is refused, even for a known user.
    if (rows[0][0] != "1") {
        return noRights;
    }
    // The login record is checked last, after the database has confirmed the user.
    if (!logins_.contains(cid, userid)) {
        return notLoggedIn;
    }
    return std::nullopt;
}

std::string UserScripts::writeList(const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string userid = param(params, "USERID");
    if (const auto refusal = refusedCaller(cid, userid)) {
        return std::string(*refusal);
    }
    const std::string bytes = toShiftJis(userList(db_, cid));
    // Asking again overwrites the same file and restarts its lifetime through the map entry; with
    // a lifetime of 60000 ms, the list expires 60 s after this write.
    const auto file = xmlDir_ / cid / (userid + std::string(listSuffix));
    {
        // The file and its expiry are set under one lock, so neither the thread nor a fetch ever
        // sees one without the other.
        std::lock_guard lock(listsMutex_);
        writeFile(file, bytes);
        listExpiry_[file] = std::chrono::steady_clock::now() + listLifetime_;
    }
    // Wakes the thread, which may be waiting with no deadline because the map was empty.
    listsChanged_.notify_all();
    return std::string(reply::ok);
}

bool UserScripts::fetchList(const std::string& relative, httplib::Response& res) {
    // Other documents are not claimed and go to the service's normal handling.
    if (!relative.ends_with(listSuffix)) {
        return false;
    }
    const auto file = pathBelow(xmlDir_, relative);
    // Reading and removing under the lock keeps the thread from removing the file in between. A
    // missing path or file still claims the request and answers 404.
    std::lock_guard lock(listsMutex_);
    const auto bytes = file ? readFile(*file) : std::nullopt;
    if (!bytes) {
        res.status = 404;
        return true;
    }
    std::error_code error;
    std::filesystem::remove(*file, error);
    listExpiry_.erase(*file);
    res.set_content(*bytes, contentTypeFor(relative));
    return true;
}

void UserScripts::removeExpiredLists() {
    std::unique_lock lock(listsMutex_);
    while (!stopping_) {
        const auto now = std::chrono::steady_clock::now();
        // Entries that are due now or earlier lose their file and their map entry; later ones
        // stay.
        std::erase_if(listExpiry_, [now](const auto& list) {
            if (list.second > now) {
                return false;
            }
            std::error_code error;
            std::filesystem::remove(list.first, error);
            return true;
        });
        if (listExpiry_.empty()) {
            // With an empty map there is no deadline: writeList's notify or the destructor wakes
            // the thread, and the loop checks again after any wake.
            listsChanged_.wait(lock);
        } else {
            // A copy: the wait reads the time while a fetch may erase the list.
            const auto wakeAt =
                std::min_element(listExpiry_.begin(), listExpiry_.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; })
                    ->second;
            listsChanged_.wait_until(lock, wakeAt);
        }
    }
}

std::string UserScripts::updateUser(const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string uidb = param(params, "UIDB");
    const std::string uida = param(params, "UIDA");
    const std::string upw = param(params, "UPW");
    const std::string unm = param(params, "UNM");
    // Held across all the checks and the change, so two requests can't both take the same new ID.
    std::lock_guard lock(updating_);
    if (const auto refusal = refusedCaller(cid, param(params, "USERID"))) {
        return std::string(*refusal);
    }
    if (db_.rows("SELECT 1 FROM users WHERE cid = ? AND userid = ?", {cid, uidb}).empty()) {
        return std::string(noSuchUser);
    }
    if (const auto refusal = refusedValues(uida, upw, unm)) {
        return std::string(*refusal);
    }
    // Renamed means the ID changes, for example UIDB 123456 to UIDA 654321. Only then are the
    // taken-ID check, the selections, the layout file and the login touched.
    const bool renamed = uida != uidb;
    if (renamed &&
        !db_.rows("SELECT 1 FROM users WHERE cid = ? AND userid = ?", {cid, uida}).empty()) {
        return std::string(takenUserId);
    }
    // The row itself changes, so the rights (spflg, kengen) stay with the user whatever the ID:
    // the company keeps as many administrators as it had.
    std::vector<Database::Change> changes = {
        {"UPDATE users SET userid = ?, pwd = ?, name = ? WHERE cid = ? AND userid = ?",
         {uida, upw, unm, cid, uidb}}};
    if (!renamed) {
        db_.changeAll(changes);
        return std::string(reply::ok);
    }
    // The layout goes along; rows under the new ID can only be left from a user who is gone.
    changes.push_back({"DELETE FROM selections WHERE cid = ? AND userid = ?", {cid, uida}});
    changes.push_back(
        {"UPDATE selections SET userid = ? WHERE cid = ? AND userid = ?", {uida, cid, uidb}});
    // So does the uploaded layout file, moved first and moved back when the database refuses.
    const auto oldFile = pathBelow(uploadDir_, cid + "/" + uidb + "_NO2.xml");
    const auto newFile = uploadDir_ / cid / (uida + "_NO2.xml");
    std::error_code error;
    const bool moveFile = oldFile && std::filesystem::is_regular_file(*oldFile, error);
    if (moveFile) {
        // This form of rename throws on failure, which leaves the database unchanged.
        std::filesystem::rename(*oldFile, newFile);
    }
    try {
        db_.changeAll(changes);
    } catch (...) {
        if (moveFile) {
            // The move back uses the error-code form, so the database's exception is the one that
            // is rethrown.
            std::filesystem::rename(newFile, *oldFile, error);
        }
        throw;
    }
    // Runs only after the database has accepted the change, so a failed change leaves the login
    // under the old ID.
    logins_.rename(cid, uidb, uida);
    return std::string(reply::ok);
}

} // namespace demo
