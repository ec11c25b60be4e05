#pragma once

#include <string>

namespace demo {

// The text with the characters that are special in XML and HTML written as references, for
// element text and quoted attribute values.
std::string escapeMarkup(const std::string& text);

} // namespace demo
