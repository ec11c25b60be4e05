#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace demo {

// True when the text can be used as one file or folder name: not empty, no separator, no "..",
// no NUL.
bool isPlainName(std::string_view name);

// The path of a "/"-separated relative path below base, or nothing when any part of it is not a
// plain name (so the result never leaves base).
std::optional<std::filesystem::path> pathBelow(const std::filesystem::path& base,
                                               std::string_view relative);

} // namespace demo
