#include "Compression.h"

#include <httplib.h>
#include <memory>
#include <optional>
#include <string>
#include <zlib.h>

namespace demo {

namespace {

bool isText(const std::string& type) {
    return type.starts_with("text/") || type.starts_with("application/xml") ||
           type.starts_with("application/json") || type.starts_with("application/javascript");
}

bool takesGzip(const httplib::Request& req) {
    return req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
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
    if ((res.status != -1 && res.status != 200) || res.body.empty() || !isText(type)) {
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
    res.headers.erase("Content-Type"); // set again with the body below
    res.set_content_provider(body->size(), type,
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 return sink.write(body->data() + offset, length);
                             });
}

} // namespace demo
