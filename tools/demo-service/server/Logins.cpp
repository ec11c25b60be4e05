/*
 * Keeps the logged-in (cid, userid) pairs in one set behind a mutex; adding a pair twice keeps
 * one.
 */
#include "Logins.h"

namespace demo {

void Logins::add(const std::string& cid, const std::string& userid) {
    std::lock_guard lock(mutex_);
    users_.emplace(cid, userid);
}

bool Logins::contains(const std::string& cid, const std::string& userid) const {
    std::lock_guard lock(mutex_);
    return users_.contains({cid, userid});
}

void Logins::rename(const std::string& cid, const std::string& from, const std::string& to) {
    std::lock_guard lock(mutex_);
    // Renaming an absent pair adds nothing, and renaming onto a pair already present leaves just
    // that one.
    if (users_.erase({cid, from}) > 0) {
        users_.emplace(cid, to);
    }
}

} // namespace demo
