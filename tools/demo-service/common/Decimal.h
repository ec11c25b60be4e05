#pragma once

#include <optional>
#include <string_view>

namespace demo {

// The value of a text of plain decimal digits within [low, high]; nothing for anything else (an
// empty text, a sign, blanks, other characters).
std::optional<int> decimalValue(std::string_view text, int low, int high);

} // namespace demo
