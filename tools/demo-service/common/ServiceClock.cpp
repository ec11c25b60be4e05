/*
 * Keeps a settable service time. After set, the time is the set time plus the steady time passed
 * since, multiplied by the rate; before set, it is the system clock. set and stop notify the
 * condition variable, so sleepUntil recomputes or ends its wait. The free functions convert
 * between time points and local stamps.
 */
#include "ServiceClock.h"

#include "Decimal.h"

#include <ctime>

namespace demo {

using namespace std::chrono;

ServiceClock::TimePoint ServiceClock::now() const {
    std::lock_guard lock(mutex_);
    return nowLocked();
}

ServiceClock::TimePoint ServiceClock::nowLocked() const {
    if (!setTime_) {
        return system_clock::now();
    }
    // The steady clock is used so that changes to the machine's clock do not move the service
    // time. Set to 10:00 at rate 60, two real seconds later it shows 10:02.
    const auto passed = steady_clock::now() - setAt_;
    return *setTime_ + duration_cast<system_clock::duration>(passed * rate_);
}

int ServiceClock::rate() const {
    std::lock_guard lock(mutex_);
    return rate_;
}

void ServiceClock::set(TimePoint time, int rate) {
    {
        std::lock_guard lock(mutex_);
        setTime_ = time;
        setAt_ = steady_clock::now();
        rate_ = rate;
    }
    changed_.notify_all();
}

bool ServiceClock::sleepUntil(TimePoint time) {
    std::unique_lock lock(mutex_);
    while (!stopped_) {
        // Service time left is divided by the rate to give real time: 60 s left at rate 60 waits 1
        // s. The loop checks again after every wake, spurious ones included.
        const auto left = time - nowLocked();
        if (left <= system_clock::duration::zero()) {
            return true;
        }
        // Woken early by a change of the clock, the wait is worked out again.
        changed_.wait_for(lock, duration_cast<nanoseconds>(left) / rate_);
    }
    return false;
}

void ServiceClock::stop() {
    {
        std::lock_guard lock(mutex_);
        // stopped_ is never reset, so every later sleepUntil returns false at once.
        stopped_ = true;
    }
    changed_.notify_all();
}

std::string localText(ServiceClock::TimePoint time, const char* format) {
    const std::time_t seconds = system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's struct, so concurrent calls do not share state.
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::optional<ServiceClock::TimePoint> parseLocalStamp(const std::string& text) {
    if (text.size() != 12 && text.size() != 14) {
        return std::nullopt;
    }
    // Each field may be up to 9999. decimalValue refuses signs and blanks, so "2023-1" fails.
    const auto field = [&](size_t at, size_t length) {
        return decimalValue(std::string_view(text).substr(at, length), 0, 9999);
    };
    const auto year = field(0, 4), month = field(4, 2), day = field(6, 2), hour = field(8, 2),
               minute = field(10, 2), second = text.size() == 14 ? field(12, 2) : 0;
    if (!year || !month || !day || !hour || !minute || !second) {
        return std::nullopt;
    }
    std::tm parts{};
    parts.tm_year = *year - 1900;
    parts.tm_mon = *month - 1;
    parts.tm_mday = *day;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    // A value of -1 lets mktime decide whether daylight saving time applies.
    parts.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parts);
    if (seconds == -1) {
        return std::nullopt;
    }
    // For example, month 13 is moved by mktime into the next year, so the stamp written back below
    // differs and is refused.
    const auto time = system_clock::from_time_t(seconds);
    // mktime moves values outside their range on (31 November is 1 December): not a real time.
    if (localText(time, text.size() == 12 ? "%Y%m%d%H%M" : "%Y%m%d%H%M%S") != text) {
        return std::nullopt;
    }
    return time;
}

} // namespace demo
