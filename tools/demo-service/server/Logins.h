#pragma once

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace demo {

// The users who logged in since the service started; the request threads share it.
class Logins {
public:
    void add(const std::string& cid, const std::string& userid);
    bool contains(const std::string& cid, const std::string& userid) const;
    // The user's mark goes to a new user ID (nothing happens when there is none).
    void rename(const std::string& cid, const std::string& from, const std::string& to);

private:
    mutable std::mutex mutex_;
    std::set<std::pair<std::string, std::string>> users_;
};

} // namespace demo
