/*
 * Escapes the five markup characters one byte at a time and copies all other bytes unchanged.
 */
#include "Markup.h"

namespace demo {

std::string escapeMarkup(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // The bytes of a multi-byte UTF-8 character never equal these ASCII values, so such
            // characters pass through whole.
            out += c;
        }
    }
    return out;
}

} // namespace demo
