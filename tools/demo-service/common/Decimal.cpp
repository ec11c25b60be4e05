/*
 * Parses a bounded non-negative decimal int with std::from_chars, and accepts only text it
 * consumes whole.
 */
#include "Decimal.h"

#include <charconv>

namespace demo {

std::optional<int> decimalValue(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading '-', so it is refused explicitly. "12x" stops at 'x' and fails
    // the end check, and a value beyond int fails through error.
    if (text.empty() || text.front() == '-' || error != std::errc() ||
        end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace demo
