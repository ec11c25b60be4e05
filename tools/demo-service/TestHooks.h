#pragma once

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace demo {

class Faults;
class RequestLog;

// The paths below /_test/ that let tests read the request record and set faults. The service
// offers them only when started with --test-hooks.
class TestHooks {
public:
    TestHooks(RequestLog& log, Faults& faults);

    void handle(const httplib::Request& req, httplib::Response& res);

private:
    void setFault(const httplib::Request& req, httplib::Response& res);

    RequestLog& log_;
    Faults& faults_;
};

} // namespace demo
