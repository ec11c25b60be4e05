/*
 * Builds the service's HTTP replies: contentTypeFor picks a media type from the ending of a name,
 * replyText re-encodes UTF-8 text as Shift_JIS, and replyFile resolves a relative path below a
 * base folder and sends that file's bytes with the type of its name.
 */
#include "Replies.h"

#include "common/FileIo.h"
#include "common/PlainName.h"
#include "common/TextCodec.h"

#include <httplib.h>

namespace demo {

std::string contentTypeFor(std::string_view name) {
    if (name.ends_with(".xml")) {
        return "text/xml";
    }
    if (name.ends_with(".html") || name.ends_with("/ImageViewer")) { // a camera's viewer page
        return "text/html; charset=UTF-8";
    }
    if (name.ends_with(".pdf")) {
        return "application/pdf";
    }
    if (name.ends_with(".jpg")) {
        return "image/jpeg";
    }
    if (name.ends_with(".avi")) {
        return "video/x-msvideo";
    }
    // Matching is case-sensitive and exact, so names such as "a.JPG" or "a.jpeg" fall through to
    // this type.
    return "application/octet-stream";
}

void replyText(httplib::Response& res, std::string_view utf8) {
    res.set_content(toShiftJis(utf8), "text/plain; charset=Shift_JIS");
}

void replyFile(httplib::Response& res, const std::filesystem::path& base,
               std::string_view relative) {
    const auto file = pathBelow(base, relative);
    // A path refused by pathBelow and a file that cannot be read get the same 404.
    const auto bytes = file ? readFile(*file) : std::nullopt;
    if (!bytes) {
        res.status = 404;
        return;
    }
    res.set_content(*bytes, contentTypeFor(relative));
}

} // namespace demo
