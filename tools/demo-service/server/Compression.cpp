#include "Compression.h"

#include <algorithm>
#include <cstdlib>
#include <httplib.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <zlib.h>

namespace demo {

namespace {

bool isText(const std::string& type) {
    return type.starts_with("text/") || type.starts_with("application/xml") ||
           type.starts_with("application/json") || type.starts_with("application/javascript");
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return first == std::string_view::npos ? std::string()
                                           : std::string(text.substr(first, last - first + 1));
}

// "gzip" among the codings the client names, and not with a weight of zero ("gzip;q=0").
bool takesGzip(const httplib::Request& req) {
    const std::string header = req.get_header_value("Accept-Encoding");
    std::string_view rest = header;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t semicolon = item.find(';');
        if (trimmed(item.substr(0, semicolon)) != "gzip") {
            continue;
        }
        if (semicolon == std::string_view::npos) {
            return true;
        }
        const std::string weight = trimmed(item.substr(semicolon + 1));
        return !weight.starts_with("q=") || std::strtod(weight.c_str() + 2, nullptr) > 0;
    }
    return false;
}

// True when every range the request asks for lies within a body of this size. The server library
// does not check ranges against a body it is handed by length, so a reply with any other range is
// left to its own handling of whole bodies.
bool rangesWithin(const httplib::Request& req, size_t size) {
    const auto length = static_cast<ssize_t>(size);
    return std::all_of(req.ranges.begin(), req.ranges.end(), [length](const httplib::Range& r) {
        if (r.first < 0) {
            return r.second >= 0; // the last r.second bytes
        }
        return r.first < length && (r.second < 0 || (r.first <= r.second && r.second < length));
    });
}

std::optional<std::string> gzip(const std::string& data) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip header and trailer rather than a bare zlib stream.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return std::nullopt;
    }
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

} // namespace

void compressReply(const httplib::Request& req, httplib::Response& res) {
    const std::string type = res.get_header_value("Content-Type");
    // The status is still unset (-1) when the handler left it to the library.
    if ((res.status != -1 && res.status != 200) || res.body.empty() || !isText(type) ||
        !rangesWithin(req, res.body.size())) {
        return;
    }
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    if (req.ranges.empty() && takesGzip(req)) {
        if (auto packed = gzip(*body)) {
            *body = std::move(*packed);
            res.set_header("Content-Encoding", "gzip");
        }
    }
    res.set_header("Vary", "Accept-Encoding");
    res.headers.erase("Content-Type"); // set again with the body below
    res.set_content_provider(
        body->size(), type, [body](size_t offset, size_t length, httplib::DataSink& sink) {
            if (offset > body->size()) {
                return false;
            }
            return sink.write(body->data() + offset, std::min(length, body->size() - offset));
        });
}

} // namespace demo
