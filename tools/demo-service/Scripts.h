#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

class Database;
class Logins;

// A script's query values, percent-decoded.
using ScriptParams = std::multimap<std::string, std::string>;

// The value of a query parameter; a missing one counts as empty, and the checks that follow
// refuse what they must.
std::string param(const ScriptParams& params, const std::string& key);

// The refusal of a company ID and user ID that name no user of the service (or could not name a
// folder or file); nothing for a user of the company.
std::optional<std::string_view> refusedUser(Database& db, const ScriptParams& params);

// The service's scripts below /main/: each checks its values against the database, does its
// work and answers "OK", or "NO" followed by the reason in Japanese. An ID or password that is
// too long or holds a control character is refused before any script sees it.
class Scripts {
public:
    // A script: its UTF-8 reply to the query values.
    using Handler = std::function<std::string(const ScriptParams&)>;

    // Login documents are written below xmlDir, one folder per company; the login also makes the
    // company's folder below uploadDir, where the FTP account may store layout files. Each
    // successful login is noted in logins.
    Scripts(Database& db, Logins& logins, std::filesystem::path xmlDir,
            std::filesystem::path uploadDir);

    // The UTF-8 reply of the script with this name (without ".php").
    std::string run(const std::string& name, const ScriptParams& params);
    // Adds a script written elsewhere in the service; only before requests arrive.
    void add(const std::string& name, Handler handler);

private:
    std::string login(const ScriptParams& params);
    std::string changePassword(const ScriptParams& params);
    std::string logout(const ScriptParams& params);
    // The user's stored password; nothing when the company has no such user.
    std::optional<std::string> storedPassword(const std::string& cid, const std::string& userid);
    bool passwordMatches(const std::string& cid, const std::string& userid,
                         const std::string& password);

    Database& db_;
    Logins& logins_;
    std::filesystem::path xmlDir_;
    std::filesystem::path uploadDir_;
    std::map<std::string, Handler, std::less<>> added_;
};

} // namespace demo
