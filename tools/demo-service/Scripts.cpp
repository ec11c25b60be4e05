/*
 * Dispatches the service's named scripts and carries out login, password change and logout against
 * the users table. run looks a name up among the built-in handlers first, screening every account
 * value with refusedAccountValue before the handler sees it, and then among scripts added through
 * add, which skip that screening. Each built-in reads its values with param and checks the account
 * through storedPassword. Only then does it write: the login document and upload folder, a new
 * password, or a logout row.
 */
#include "Scripts.h"

#include "Database.h"
#include "FileIo.h"
#include "LoginDocument.h"
#include "Logins.h"
#include "PlainName.h"
#include "ScriptReplies.h"
#include "TextCodec.h"
#include "Timestamp.h"

#include <algorithm>
#include <array>
#include <utility>

namespace demo {
namespace {

constexpr std::string_view unusableName =
    "NO会社ＩＤまたはユーザＩＤに使用できない文字があります。";
constexpr std::string_view emptyPassword = "NO新パスワードが入力されていません。";
constexpr std::string_view newPasswordsDiffer = "NO新パスワードが一致しません。";
constexpr std::string_view samePassword = "NO新パスワードが現在のパスワードと同じです。";
constexpr std::string_view unknownScript = "NO未対応の処理です。";
constexpr std::string_view valueTooLong = "NO入力された値が長すぎます。";
constexpr std::string_view controlCharacter = "NO入力された値に使用できない文字があります。";

// The IDs and passwords the scripts take, and the most bytes one may have: far more than the
// client's fields allow, even in Japanese.
constexpr std::array<std::string_view, 5> accountKeys = {"CID", "USERID", "PWD", "AFTPASS1",
                                                         "AFTPASS2"};
constexpr size_t longestAccountValue = 64;

// The refusal of the first ID or password that is too long or holds a control character;
// nothing when every one is acceptable.
std::optional<std::string_view> refusedAccountValue(const ScriptParams& params) {
    // Every entry is checked, so a key sent twice has each of its values screened; keys outside
    // accountKeys pass untouched.
    for (const auto& [key, value] : params) {
        if (std::find(accountKeys.begin(), accountKeys.end(), key) == accountKeys.end()) {
            continue;
        }
        // Size is counted in bytes: 64 bytes hold about 21 Japanese characters at three UTF-8
        // bytes each, and a 65-byte value is refused before its characters are looked at.
        if (value.size() > longestAccountValue) {
            return valueTooLong;
        }
        // Only bytes below 0x20 and 0x7f count; bytes of 0x80 and above pass, so UTF-8 text is
        // kept.
        if (std::any_of(value.begin(), value.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
            return controlCharacter;
        }
    }
    return std::nullopt;
}

} // namespace

std::string param(const ScriptParams& params, const std::string& key) {
    const auto found = params.find(key);
    return found == params.end() ? std::string() : found->second;
}

std::optional<std::string_view> refusedUser(Database& db, const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string userid = param(params, "USERID");
    // Names that are not plain are refused without querying, with the same reply as an unknown
    // user.
    if (!isPlainName(cid) || !isPlainName(userid) ||
        db.rows("SELECT 1 FROM users WHERE cid = ? AND userid = ?", {cid, userid}).empty()) {
        return reply::unknownUser;
    }
    return std::nullopt;
}

Scripts::Scripts(Database& db, Logins& logins, std::filesystem::path xmlDir,
                 std::filesystem::path uploadDir)
    : db_(db), logins_(logins), xmlDir_(std::move(xmlDir)), uploadDir_(std::move(uploadDir)) {}

std::string Scripts::run(const std::string& name, const ScriptParams& params) {
    using Handler = std::string (Scripts::*)(const ScriptParams&);
    static constexpr std::array<std::pair<std::string_view, Handler>, 3> handlers = {{
        {"LoginChkNew1", &Scripts::login},
        {"pwdupd", &Scripts::changePassword},
        {"LogOut", &Scripts::logout},
    }};
    // Built-in names are matched before added ones, so an added script under a built-in's name is
    // never reached, and only built-ins get the account value screening.
    for (const auto& [script, handler] : handlers) {
        if (script == name) {
            if (const auto refusal = refusedAccountValue(params)) {
                return std::string(*refusal);
            }
            return (this->*handler)(params);
        }
    }
    // A name found nowhere gets the unknown-script refusal as an ordinary reply, not an error
    // status.
    if (const auto added = added_.find(name); added != added_.end()) {
        return added->second(params);
    }
    return std::string(unknownScript);
}

std::optional<std::string> Scripts::storedPassword(const std::string& cid,
                                                   const std::string& userid) {
    // The join means a user whose company row is missing counts as unknown too; the first row's
    // first column is the password.
    const auto rows = db_.rows("SELECT u.pwd FROM users u JOIN company c ON c.cid = u.cid "
                               "WHERE u.cid = ? AND u.userid = ?",
                               {cid, userid});
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows[0][0];
}

void Scripts::add(const std::string& name, Handler handler) {
    added_[name] = std::move(handler);
}

bool Scripts::passwordMatches(const std::string& cid, const std::string& userid,
                              const std::string& password) {
    // An unknown user gives nullopt, which never equals a string, so it is refused like a wrong
    // password.
    return storedPassword(cid, userid) == password;
}

std::string Scripts::login(const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string userid = param(params, "USERID");
    // Checked first, so the plain-name check below only runs for an account that exists in the
    // database.
    if (!passwordMatches(cid, userid, param(params, "PWD"))) {
        return std::string(reply::wrongAccount);
    }
    // The names become a folder and a file name, so they must be plain names.
    if (!isPlainName(cid) || !isPlainName(userid)) {
        return std::string(unusableName);
    }
    const std::string document = buildLoginDocument(db_, cid, userid);
    // For CID "C01" and USERID "u1" the document goes to xmlDir/C01/u1_NO1.xml, converted to
    // Shift_JIS.
    writeFile(xmlDir_ / cid / (userid + "_NO1.xml"), toShiftJis(document));
    std::filesystem::create_directories(uploadDir_ / cid);
    // Noted last, once the document and upload folder are in place.
    logins_.add(cid, userid);
    return std::string(reply::ok);
}

std::string Scripts::changePassword(const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string userid = param(params, "USERID");
    const std::string current = param(params, "PWD");
    const std::string next = param(params, "AFTPASS1");
    if (!passwordMatches(cid, userid, current)) {
        return std::string(reply::wrongAccount);
    }
    // The checks run in this order, so an empty new password is reported even when AFTPASS2 holds
    // something else.
    if (next.empty()) {
        return std::string(emptyPassword);
    }
    if (next != param(params, "AFTPASS2")) {
        return std::string(newPasswordsDiffer);
    }
    if (next == current) {
        return std::string(samePassword);
    }
    // Reached only when all four checks pass; the row is picked by the same CID and USERID that
    // matched.
    db_.change("UPDATE users SET pwd = ? WHERE cid = ? AND userid = ?", {next, cid, userid});
    return std::string(reply::ok);
}

std::string Scripts::logout(const ScriptParams& params) {
    const std::string cid = param(params, "CID");
    const std::string userid = param(params, "USERID");
    // Only the users of the service leave a record.
    if (!storedPassword(cid, userid)) {
        return std::string(reply::unknownUser);
    }
    // Each logout adds a row, so logging out twice leaves two records.
    db_.change("INSERT INTO logouts (cid, userid, time) VALUES (?, ?, ?)",
               {cid, userid, currentTimestamp()});
    return std::string(reply::ok);
}

} // namespace demo
