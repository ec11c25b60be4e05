#pragma once

#include <string>

namespace demo {

// The local time as "YYYY-MM-DD hh:mm:ss.mmm", the form the service records times in.
std::string currentTimestamp();

} // namespace demo
