#pragma once

#include "server/Scripts.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
struct Response;
}

namespace demo {

class Database;
class DataFolder;
class HttpService;
class Logins;

// The user administration: "main/usersel.php" writes the company's user list (company folder,
// user ID + "_NO30.xml" below the service's documents) and "main/userupd.php" changes a user's
// ID, password and name. Both answer only an administrator of the company who has logged in since
// the service started.
//
// The list carries the passwords in the clear, as the client needs them, so it does not stay:
// it is removed after its first fetch, or once it is older than its lifetime, whichever comes
// first. A thread of its own removes the expired lists, so no later request is needed for that.
class UserScripts {
public:
    // Removes the lists an earlier run left behind and adds the scripts and the fetch of lists to
    // web, before it listens.
    UserScripts(HttpService& web, Database& db, const DataFolder& folder,
                std::chrono::milliseconds listLifetime);
    // Stops the removal thread and removes the lists still waiting; the web server no longer
    // serves.
    ~UserScripts();
    UserScripts(const UserScripts&) = delete;
    UserScripts& operator=(const UserScripts&) = delete;

private:
    std::string writeList(const ScriptParams& params);
    std::string updateUser(const ScriptParams& params);
    // The refusal of a caller who is not a logged-in administrator of the company.
    std::optional<std::string_view> refusedCaller(const std::string& cid,
                                                  const std::string& userid);
    // Answers the fetch of a user list and removes it; false for any other document.
    bool fetchList(const std::string& relative, httplib::Response& res);
    void removeExpiredLists();

    Database& db_;
    Logins& logins_;
    const std::filesystem::path xmlDir_;
    const std::filesystem::path uploadDir_;
    const std::chrono::milliseconds listLifetime_;
    // One user change at a time, so the checks and the change see the same users.
    std::mutex updating_;
    // Guards the lists, their files and the stop.
    std::mutex listsMutex_;
    std::condition_variable listsChanged_;
    std::map<std::filesystem::path, std::chrono::steady_clock::time_point> listExpiry_;
    bool stopping_ = false;
    std::thread remover_;
};

} // namespace demo
