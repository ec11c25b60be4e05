#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace httplib {
struct Response;
}

namespace demo {

// The content type a file of this name is sent with.
std::string contentTypeFor(std::string_view name);

// Answers with a text, sent as Shift_JIS like every text of the service.
void replyText(httplib::Response& res, std::string_view utf8);

// Answers with the file at the "/"-separated path below base; 404 when the path is not made of
// plain names (it would leave base) or there is no such file.
void replyFile(httplib::Response& res, const std::filesystem::path& base,
               std::string_view relative);

} // namespace demo
