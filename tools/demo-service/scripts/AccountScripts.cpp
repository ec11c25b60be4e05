/*
 * Handles the login, password change and logout scripts over the users table. Each handler reads
 * CID and USERID from the script parameters, checks them against users joined with company, and
 * returns a reply string: either a reply:: constant or one of the "NO"-prefixed refusals defined
 * below. A login also writes the user's login document and creates the company's upload folder.
 * addAccountScripts registers all three handlers with the accountChecked setting. The handlers
 * capture the database, the login list and the data folder by reference, so those must outlive the
 * service.
 */
#include "AccountScripts.h"

#include "LoginDocument.h"
#include "common/FileIo.h"
#include "common/PlainName.h"
#include "common/TextCodec.h"
#include "common/Timestamp.h"
#include "server/HttpService.h"
#include "server/Logins.h"
#include "server/ScriptReplies.h"
#include "store/DataFolder.h"
#include "store/Database.h"

#include <filesystem>
#include <optional>

namespace demo {
namespace {

// Each refusal begins with "NO", the same way as the other refusals these scripts return.
constexpr std::string_view unusableName =
    "NO会社ＩＤまたはユーザＩＤに使用できない文字があります。";
constexpr std::string_view emptyPassword = "NO新パスワードが入力されていません。";
constexpr std::string_view newPasswordsDiffer = "NO新パスワードが一致しません。";
constexpr std::string_view samePassword = "NO新パスワードが現在のパスワードと同じです。";

// The user's stored password; nothing when the company has no such user.
std::optional<std::string> storedPassword(Database& db, const std::string& cid,
                                          const std::string& userid) {
    // The join with company means that a user whose company row is missing counts as unknown.
    const auto rows = db.rows("SELECT u.pwd FROM users u JOIN company c ON c.cid = u.cid "
                              "WHERE u.cid = ? AND u.userid = ?",
                              {cid, userid});
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows[0][0];
}

bool passwordMatches(Database& db, const std::string& cid, const std::string& userid,
                     const std::string& password) {
    // An empty optional never equals a string, so an unknown user fails here even with an empty
    // password.
    return storedPassword(db, cid, userid) == password;
}

std::string login(Database& db, Logins& logins, const DataFolder& folder,
                  const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string userid = param(params, "USERID");
    // The password is checked before the names, so any unknown or wrong account gets wrongAccount;
    // unusableName is possible only for an account that exists.
    if (!passwordMatches(db, cid, userid, param(params, "PWD"))) {
        return std::string(reply::wrongAccount);
    }
    // The names become a folder and a file name, so they must be plain names.
    if (!isPlainName(cid) || !isPlainName(userid)) {
        return std::string(unusableName);
    }
    const std::string document = buildLoginDocument(db, cid, userid);
    // The document is converted to Shift_JIS before writing. The file goes to the company's folder
    // under xmlDir, named by the user ID + "_NO1.xml".
    writeFile(folder.xmlDir() / cid / (userid + "_NO1.xml"), toShiftJis(document));
    std::filesystem::create_directories(folder.uploadDir() / cid);
    // The login is noted only after both files exist; if writing throws, nothing is noted.
    logins.add(cid, userid);
    return std::string(reply::ok);
}

std::string changePassword(Database& db, const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string userid = param(params, "USERID");
    const std::string current = param(params, "PWD");
    const std::string next = param(params, "AFTPASS1");
    // The checks run in this order and the first failure wins. For example, current "a" with both
    // new fields "a" passes the first three checks and gets samePassword.
    if (!passwordMatches(db, cid, userid, current)) {
        return std::string(reply::wrongAccount);
    }
    if (next.empty()) {
        return std::string(emptyPassword);
    }
    if (next != param(params, "AFTPASS2")) {
        return std::string(newPasswordsDiffer);
    }
    if (next == current) {
        return std::string(samePassword);
    }
    db.change("UPDATE users SET pwd = ? WHERE cid = ? AND userid = ?", {next, cid, userid});
    return std::string(reply::ok);
}

std::string logout(Database& db, const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string userid = param(params, "USERID");
    // Only the users of the service leave a record.
    if (!storedPassword(db, cid, userid)) {
        return std::string(reply::unknownUser);
    }
    db.change("INSERT INTO logouts (cid, userid, time) VALUES (?, ?, ?)",
              {cid, userid, currentTimestamp()});
    return std::string(reply::ok);
}

} // namespace

void addAccountScripts(HttpService& web, Database& db, const DataFolder& folder) {
    // All three scripts are registered with this same setting.
    constexpr auto checked = Scripts::Values::accountChecked;
    web.addScript(
        "LoginChkNew1",
        [&db, &logins = web.logins(), &folder](const ScriptParams& params) {
            return login(db, logins, folder, params);
        },
        checked);
    web.addScript(
        "pwdupd", [&db](const ScriptParams& params) { return changePassword(db, params); },
        checked);
    web.addScript(
        "LogOut", [&db](const ScriptParams& params) { return logout(db, params); }, checked);
}

} // namespace demo
