#include "Scripts.h"

#include "ScriptReplies.h"
#include "common/PlainName.h"
#include "store/Database.h"

#include <algorithm>
#include <array>

namespace demo {
namespace {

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
    for (const auto& [key, value] : params) {
        if (std::find(accountKeys.begin(), accountKeys.end(), key) == accountKeys.end()) {
            continue;
        }
        if (value.size() > longestAccountValue) {
            return valueTooLong;
        }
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
    if (!isPlainName(cid) || !isPlainName(userid) ||
        db.rows("SELECT 1 FROM users WHERE cid = ? AND userid = ?", {cid, userid}).empty()) {
        return reply::unknownUser;
    }
    return std::nullopt;
}

std::string Scripts::run(const std::string& name, const ScriptParams& params) const {
    const auto script = scripts_.find(name);
    if (script == scripts_.end()) {
        return std::string(unknownScript);
    }
    if (script->second.values == Values::accountChecked) {
        if (const auto refusal = refusedAccountValue(params)) {
            return std::string(*refusal);
        }
    }
    return script->second.handler(params);
}

void Scripts::add(const std::string& name, Handler handler, Values values) {
    scripts_[name] = {std::move(handler), values};
}

} // namespace demo
