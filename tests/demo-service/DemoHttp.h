#pragma once

#include "DemoService.h"

#include <QString>
#include <chrono>
#include <string>

// Plain HTTP access to the demo service for its own tests.
namespace demohttp {

struct Reply {
    bool answered = false; // false: no complete reply (refused, cut, timed out)
    int status = 0;
    std::string body;
    std::string contentType;
};

// GET of a target sent exactly as given (nothing re-encoded) to the service at baseUrl. No reply
// when connecting or any wait for the reply takes longer than the time-out.
Reply get(const QString& baseUrl, const std::string& target,
          std::chrono::seconds timeout = std::chrono::seconds(30));

inline Reply get(const testsupport::DemoService& service, const std::string& target) {
    return get(service.baseUrl(), target);
}

// A value percent-encoded as a URI component, the way the client sends every query value.
std::string encoded(const QString& value);

// The login request for the three values.
std::string loginTarget(const QString& cid, const QString& userid, const QString& password);

QString fromShiftJis(const std::string& bytes);

} // namespace demohttp
