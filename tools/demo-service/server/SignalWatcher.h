#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace demo {

// Turns SIGTERM and SIGINT into a call on a thread of its own, so the service can shut down
// cleanly. Create it before any other thread: the threads started later inherit the blocked
// signals, and only this one receives them.
class SignalWatcher {
public:
    explicit SignalWatcher(std::function<void()> onSignal);
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    void watch();

    std::function<void()> onSignal_;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};

} // namespace demo
