/*
 * Serves the test paths. handle matches the exact request path against the built-in hooks first,
 * which read or clear the request log and set or clear faults, and then against the handlers that
 * other code added; any other path gets 404. setFault reads every fault parameter through
 * hookNumber, which gives the default when a key is absent and refuses text that is not a whole
 * in-range decimal, and stores the fault only when every value passes.
 */
#include "TestHooks.h"

#include "Faults.h"
#include "RequestLog.h"

#include <charconv>
#include <httplib.h>
#include <optional>

namespace demo {
namespace {

constexpr const char* plainText = "text/plain; charset=UTF-8";

} // namespace

std::optional<int64_t> hookNumber(const httplib::Request& req, const char* key, int64_t fallback,
                                  int64_t low, int64_t high) {
    if (!req.has_param(key)) {
        return fallback;
    }
    const std::string text = req.get_param_value(key);
    int64_t value = 0;
    // The end check refuses trailing text such as "12ms"; a leading "+", an empty value and a
    // number beyond int64 all fail from_chars.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

void answerHook(httplib::Response& res, bool done, const std::string& reason) {
    if (!done) {
        res.status = 400;
    }
    // The reason is sent only for a failure; every success answers "OK".
    res.set_content(done ? "OK" : reason, plainText);
}

TestHooks::TestHooks(RequestLog& log, Faults& faults) : log_(log), faults_(faults) {}

void TestHooks::handle(const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/_test/requests") {
        res.set_content(log_.text(), plainText);
    } else if (req.path == "/_test/clear") {
        log_.clear();
        answerHook(res, true);
    } else if (req.path == "/_test/fault") {
        setFault(req, res);
    } else if (req.path == "/_test/faults/clear") {
        faults_.clear();
        answerHook(res, true);
    } else if (const auto added = added_.find(req.path); added != added_.end()) {
        added->second(req, res);
    } else {
        res.status = 404;
    }
}

void TestHooks::add(const std::string& path, Handler handler) {
    added_[path] = std::move(handler);
}

void TestHooks::setFault(const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.get_param_value("path");
    const auto status = hookNumber(req, "status", 200, 100, 599);
    const auto delayMs = hookNumber(req, "delay_ms", 0, 0, 600000);
    const auto cut = hookNumber(req, "cut", 0, 0, 1);
    const auto raw = hookNumber(req, "raw", 0, 0, 1);
    const auto dripMs = hookNumber(req, "drip_ms", 0, 0, 60000);
    const auto endless = hookNumber(req, "endless", 0, 0, 1);
    const auto stallAfter = hookNumber(req, "stall_after", -1, -1, 1000000);
    const auto pass = hookNumber(req, "pass", 0, 0, 1);
    // cut_after keeps its full 64-bit range, while the other bounds keep their values inside int
    // for the casts below.
    const auto cutAfter = hookNumber(req, "cut_after", -1, -1, INT64_MAX);
    // An absent path parameter reads as empty and fails the "/" check.
    if (!path.starts_with('/') || !status || !delayMs || !cut || !raw || !dripMs || !endless ||
        !stallAfter || !pass || !cutAfter) {
        answerHook(res, false, "bad fault");
        return;
    }
    faults_.set(path, {req.get_param_value("body"), static_cast<int>(*status),
                       static_cast<int>(*delayMs), *cut == 1, *raw == 1, static_cast<int>(*dripMs),
                       *endless == 1, static_cast<int>(*stallAfter), *pass == 1, *cutAfter});
    answerHook(res, true);
}

} // namespace demo
