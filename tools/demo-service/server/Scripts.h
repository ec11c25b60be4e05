#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

class Database;

// A script's query values, percent-decoded.
using ScriptParams = std::multimap<std::string, std::string>;

// The value of a query parameter; a missing one counts as empty, and the checks that follow
// refuse what they must.
std::string param(const ScriptParams& params, const std::string& key);

// The refusal of a company ID and user ID that name no user of the service (or could not name a
// folder or file); nothing for a user of the company.
std::optional<std::string_view> refusedUser(Database& db, const ScriptParams& params);

// The service's scripts below /main/, added by the parts of the service: each checks its values
// against the database, does its work and answers "OK", or "NO" followed by the reason in
// Japanese. The scripts of the accounts take IDs and passwords: one that is too long or holds a
// control character is refused before such a script sees it.
class Scripts {
public:
    // A script: its UTF-8 reply to the query values.
    using Handler = std::function<std::string(const ScriptParams&)>;

    // Whether the script's IDs and passwords are checked before it runs.
    enum class Values { asSent, accountChecked };

    // The UTF-8 reply of the script with this name (without ".php").
    std::string run(const std::string& name, const ScriptParams& params) const;
    // Adds a script; only before requests arrive.
    void add(const std::string& name, Handler handler, Values values = Values::asSent);

private:
    struct Script {
        Handler handler;
        Values values;
    };
    std::map<std::string, Script, std::less<>> scripts_;
};

} // namespace demo
