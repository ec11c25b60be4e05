#pragma once

#include <string>

namespace demo {

// The terms of use as a small one-page PDF document with Japanese text in a standard Japanese
// font (not embedded; viewers supply it).
std::string buildRulesPdf();

} // namespace demo
