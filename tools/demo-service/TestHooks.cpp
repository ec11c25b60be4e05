/*
 * Serves the /_test/ paths: reading and clearing the request log, and setting or clearing faults.
 * handle picks the action by exact path. setFault validates every parameter with number before
 * handing one complete fault to Faults, so a bad request changes nothing.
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

// The parameter as a number within [low, high]; its default when absent; nothing when invalid.
std::optional<int> number(const httplib::Request& req, const char* key, int fallback, int low,
                          int high) {
    // An absent parameter yields its fallback unchecked, which is how stall_after defaults to -1.
    if (!req.has_param(key)) {
        return fallback;
    }
    const std::string text = req.get_param_value(key);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12a" stops early and is refused, as are an empty value and
    // anything outside the bounds, such as status=600.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace

TestHooks::TestHooks(RequestLog& log, Faults& faults) : log_(log), faults_(faults) {}

void TestHooks::handle(const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/_test/requests") {
        res.set_content(log_.text(), plainText);
    } else if (req.path == "/_test/clear") {
        log_.clear();
        res.set_content("OK", plainText);
    } else if (req.path == "/_test/fault") {
        setFault(req, res);
    } else if (req.path == "/_test/faults/clear") {
        faults_.clear();
        res.set_content("OK", plainText);
    } else {
        // Any other /_test/ path gets a bare 404 with no body.
        res.status = 404;
    }
}

void TestHooks::setFault(const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.get_param_value("path");
    const auto status = number(req, "status", 200, 100, 599);
    const auto delayMs = number(req, "delay_ms", 0, 0, 600000);
    const auto cut = number(req, "cut", 0, 0, 1);
    const auto raw = number(req, "raw", 0, 0, 1);
    const auto dripMs = number(req, "drip_ms", 0, 0, 60000);
    const auto endless = number(req, "endless", 0, 0, 1);
    const auto stallAfter = number(req, "stall_after", -1, -1, 1000000);
    // A missing path reads as empty and fails the leading-slash test, so every fault set names a
    // path.
    if (!path.starts_with('/') || !status || !delayMs || !cut || !raw || !dripMs || !endless ||
        !stallAfter) {
        res.status = 400;
        res.set_content("bad fault", plainText);
        return;
    }
    // The body is taken as sent, empty when absent; the 0/1 flags become booleans.
    faults_.set(path, {req.get_param_value("body"), *status, *delayMs, *cut == 1, *raw == 1,
                       *dripMs, *endless == 1, *stallAfter});
    res.set_content("OK", plainText);
}

} // namespace demo
