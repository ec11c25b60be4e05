#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace demo {

class Faults;
class RequestLog;

// The paths below /_test/ that let tests read the request record and set faults, and those the
// rest of the service adds. The service offers them only when started with --test-hooks.
class TestHooks {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    TestHooks(RequestLog& log, Faults& faults);

    void handle(const httplib::Request& req, httplib::Response& res);
    // Adds a path below /_test/; only before requests arrive.
    void add(const std::string& path, Handler handler);

private:
    void setFault(const httplib::Request& req, httplib::Response& res);

    RequestLog& log_;
    Faults& faults_;
    std::map<std::string, Handler, std::less<>> added_;
};

// The parameter of a test hook as a number within [low, high]; its default when absent; nothing
// when invalid.
std::optional<int64_t> hookNumber(const httplib::Request& req, const char* key, int64_t fallback,
                                  int64_t low, int64_t high);
// Answers a test hook: "OK", or 400 and the reason.
void answerHook(httplib::Response& res, bool done, const std::string& reason = "bad value");

} // namespace demo
