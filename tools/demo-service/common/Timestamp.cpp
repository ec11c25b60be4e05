/*
 * Formats the system clock's current time as local time with milliseconds.
 */
#include "Timestamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace demo {

std::string currentTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The milliseconds come from the same reading as the seconds, so the two parts agree: a
    // reading 1234 ms past the epoch gives 234.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // localtime_r fills this local struct, so concurrent calls do not share state.
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

} // namespace demo
