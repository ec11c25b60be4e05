#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace demo {

// Tells waiting request handlers that the service is stopping, so a long reply delay does not
// hold up the shutdown.
class StopSignal {
public:
    void request();
    // Waits for the time given; returns false when a stop cut the wait short.
    bool waitFor(std::chrono::milliseconds duration);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
};

} // namespace demo
