#pragma once

#include <deque>
#include <mutex>
#include <string>

namespace demo {

// What a request looked like on the wire: path and query exactly as sent, not decoded.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string rawQuery;
    std::string time;
};

// The record of the last requests the service received, for tests to check what the client sent.
// It keeps the last 10,000, so a long run does not grow it without end.
class RequestLog {
public:
    void add(RecordedRequest request);
    void clear();
    // One request a line: METHOD TAB PATH TAB RAWQUERY TAB TIME.
    std::string text() const;

private:
    mutable std::mutex mutex_;
    std::deque<RecordedRequest> requests_;
};

} // namespace demo
