/*
 * Checks path parts and builds paths below a base from "/"-separated parts, refusing any part that
 * could name a separator, the current folder or a parent.
 */
#include "PlainName.h"

namespace demo {

bool isPlainName(std::string_view name) {
    // The three-character view keeps NUL among the searched characters, which a plain C string
    // literal would end at. ".." is refused anywhere in a part, "a..b" included.
    return !name.empty() && name != "." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
           name.find("..") == name.npos;
}

std::optional<std::filesystem::path> pathBelow(const std::filesystem::path& base,
                                               std::string_view relative) {
    std::filesystem::path result = base;
    // The loop takes one part per pass: "a/b" gives base/a/b. "a//b", a leading "/" and a trailing
    // "/" each make an empty part, which is refused.
    while (true) {
        const size_t slash = relative.find('/');
        const std::string_view part = relative.substr(0, slash);
        if (!isPlainName(part)) {
            return std::nullopt;
        }
        result /= part;
        if (slash == relative.npos) {
            return result;
        }
        relative.remove_prefix(slash + 1);
    }
}

} // namespace demo
