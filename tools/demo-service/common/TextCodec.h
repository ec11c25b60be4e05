#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace demo {

// Converts UTF-8 text to an iconv encoding; a character the encoding cannot hold becomes "?".
std::string fromUtf8(std::string_view utf8, const char* encoding);

// Converts text in an iconv encoding to UTF-8; nothing when it holds a byte sequence the
// encoding does not have.
std::optional<std::string> toUtf8(std::string_view text, const char* encoding);

// The service's texts are Shift_JIS as Windows writes it (code page 932, which also has ①).
inline std::string toShiftJis(std::string_view utf8) {
    return fromUtf8(utf8, "CP932");
}

} // namespace demo
