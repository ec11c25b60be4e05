/*
 * Keeps at most one Fault per path behind a mutex, so set, clear and find may run on different
 * threads; set replaces an earlier fault and find returns a copy.
 */
#include "Faults.h"

namespace demo {

void Faults::set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = std::move(fault);
}

void Faults::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> Faults::find(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = faults_.find(path);
    if (found == faults_.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace demo
