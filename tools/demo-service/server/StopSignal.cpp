/*
 * request sets the flag under the mutex before notifying, so a waiter cannot miss it, and every
 * waitFor after a stop returns at once.
 */
#include "StopSignal.h"

namespace demo {

void StopSignal::request() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

bool StopSignal::waitFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, duration, [this] { return stopping_; });
}

} // namespace demo
