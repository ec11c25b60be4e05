/*
 * Holds helpers for the user-name rule: counting UTF-8 characters, trimming half-width spaces, and
 * finding forbidden ASCII or full-width characters by substring search.
 */
#include "NameRule.h"

#include <algorithm>
#include <array>

namespace demo {
namespace {

constexpr std::string_view forbiddenAscii = "<>:;'\\$\"";
// Each full-width character is several bytes in UTF-8, so these are searched as substrings, not as
// single bytes.
constexpr std::array<std::string_view, 8> forbiddenWide = {"：", "；", "’", "￥",
                                                           "＄", "‘",  "“", "”"};

} // namespace

size_t characters(std::string_view utf8) {
    size_t count = 0;
    for (const char c : utf8) {
        // This counts every byte that is not a continuation byte (10xxxxxx). "aあ" is 1 + 3 bytes
        // and counts as 2.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    // Empty or all-space text gives an empty view.
    if (first == text.npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool hasForbiddenNameCharacter(std::string_view utf8) {
    return utf8.find_first_of(forbiddenAscii) != utf8.npos ||
           std::any_of(forbiddenWide.begin(), forbiddenWide.end(),
                       [utf8](std::string_view wide) { return utf8.find(wide) != utf8.npos; });
}

} // namespace demo
