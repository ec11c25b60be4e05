/*
 * Converts text between UTF-8 and other encodings through iconv. A Converter owns one iconv
 * descriptor and converts into 4096-byte chunks, leaving its input view at the first byte it could
 * not convert. fromUtf8 uses that to put the target's "?" in place of each such character and go
 * on; toUtf8 gives up at the first one.
 */
#include "TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace demo {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // iconv_open reports failure as (iconv_t)-1.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; stops at the end or at a character it cannot convert.
    bool convert(std::string_view& in, std::string& out) {
        // iconv takes a non-const pointer but does not write the input.
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        bool clean = true;
        // After the loop, in is moved past the converted part, so the caller sees what is left.
        while (inLeft > 0) {
            char buffer[4096];
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            // E2BIG only means the chunk is full, so the loop goes on with a fresh one. Any other
            // error stops the conversion.
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                clean = false;
                break;
            }
        }
        in = std::string_view(inPtr, inLeft);
        return clean;
    }

private:
    iconv_t cd_;
};

// This gives the length of a UTF-8 sequence from its lead byte. A continuation byte or an invalid
// lead counts as 1, so skipping always moves forward.
size_t utf8SequenceLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

} // namespace

std::string fromUtf8(std::string_view utf8, const char* encoding) {
    Converter converter(encoding, "UTF-8");
    std::string replacement;
    std::string_view question = "?";
    // The "?" is converted too, so the replacement is in the target encoding's bytes.
    converter.convert(question, replacement);

    std::string out;
    // For "a①b" into an encoding without ①, "a" converts, the conversion stops at ①'s three bytes,
    // "?" is appended, those bytes are skipped, and then "b" converts.
    while (!converter.convert(utf8, out)) {
        out += replacement;
        // The min keeps a truncated sequence at the end from skipping past the text.
        utf8.remove_prefix(std::min(utf8SequenceLength(utf8.front()), utf8.size()));
    }
    return out;
}

std::optional<std::string> toUtf8(std::string_view text, const char* encoding) {
    Converter converter("UTF-8", encoding);
    std::string out;
    // Both an invalid sequence and an incomplete one at the end fail here.
    if (!converter.convert(text, out)) {
        return std::nullopt;
    }
    return out;
}

} // namespace demo
