#pragma once

#include <cstddef>
#include <string_view>

namespace demo {

// The client's name rule counts characters of the name without its surrounding spaces.

// The number of characters of UTF-8 text.
size_t characters(std::string_view utf8);
// The text without leading and trailing half-width spaces.
std::string_view trimmed(std::string_view text);
// True when the UTF-8 text holds a character a user name may not have: < > : ; ' \ $ " or the
// full-width ：；’￥＄‘“”.
bool hasForbiddenNameCharacter(std::string_view utf8);

} // namespace demo
