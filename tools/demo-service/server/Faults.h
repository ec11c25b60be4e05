#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
struct Response;
} // namespace httplib

namespace demo {

class StopSignal;

// A made-up answer for one path, replacing what the path normally does.
struct Fault {
    std::string body; // UTF-8, sent as Shift_JIS unless raw
    int status = 200;
    int delayMs = 0;
    bool cut = false;     // drop the connection without a complete reply
    bool raw = false;     // send the body bytes unchanged
    int dripMs = 0;       // send the body one byte at a time, this long apart
    bool endless = false; // send the body over and over, never ending the reply
    // On a camera's stream: stream as usual, but hold everything after this many frames while
    // the fault is set (the other fields are then not used). -1: not a stall.
    int stallAfter = -1;
    // After the delay the path answers as it normally does (the other fields are then not used),
    // and a recording's file ends after cutAfter bytes when that is not -1: the connection drops
    // midway.
    bool pass = false;
    int64_t cutAfter = -1;
};

// Puts the body of a fault that is not cut into the response: whole, dripping or endless. A stop
// of the service ends a dripping or endless body, as does the client going away.
void setFaultBody(const Fault& fault, std::string body, const std::string& type,
                  StopSignal& stopSignal, httplib::Response& res);

// The faults tests set, by exact request path; a camera's paths as "/camera/" + camera ID + path.
class Faults {
public:
    void set(const std::string& path, Fault fault);
    void clear();
    std::optional<Fault> find(const std::string& path) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

} // namespace demo
