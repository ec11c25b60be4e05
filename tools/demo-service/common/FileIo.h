#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

// The bytes of a regular file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

// Replaces the file with the bytes through a temporary file and a rename, so a reader never sees
// half a file. Creates missing parent folders; throws on failure.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace demo
