#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

// The service's own time, by which bookings fall due and cameras stamp their pictures: the
// machine's clock, unless a test set another time or made it run faster. Threads may wait on it;
// a change of the clock wakes them to look again, and a stop ends every wait.
class ServiceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint now() const;
    // How many service seconds pass in one real second.
    int rate() const;
    // From now on the clock shows time and runs rate times as fast as the machine's.
    void set(TimePoint time, int rate);
    // Waits until the clock shows time; false when the clock was stopped first.
    bool sleepUntil(TimePoint time);
    // Ends every wait, now and later.
    void stop();

private:
    TimePoint nowLocked() const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<TimePoint> setTime_; // none: the machine's clock
    std::chrono::steady_clock::time_point setAt_;
    int rate_ = 1;
    bool stopped_ = false;
};

// Local time stamps of the service: "yyyymmddHHnn" and the like (a strftime format).
std::string localText(ServiceClock::TimePoint time, const char* format);
// The local date and time of a stamp "yyyymmddHHnn" or "yyyymmddHHnnss"; nothing when it is not
// a real date and time.
std::optional<ServiceClock::TimePoint> parseLocalStamp(const std::string& text);

} // namespace demo
