#pragma once

#include "Faults.h"
#include "GuardedServer.h"
#include "Logins.h"
#include "RequestLog.h"
#include "Scripts.h"
#include "TestHooks.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <optional>
#include <string>

namespace demo {

class DataFolder;
class StopSignal;

// The service's web server on 127.0.0.1: the scripts below /main/, the documents below /xml/
// (its own, and the layout files uploaded by FTP), the download area, the terms of use, the paths
// added by the rest of the service, and with test hooks the paths below /_test/, the record of
// requests and faulted paths.
class HttpService {
public:
    HttpService(const DataFolder& folder, bool testHooks, StopSignal& stopSignal);

    // Binds 127.0.0.1 on the port (0: any free one); returns the port. Throws on failure.
    int bind(int port);
    // Speaks https from now on with the certificate and key files, before listen(). Throws on
    // failure.
    void useTls(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile);
    // Serves until stop() is called.
    void listen();
    // Ends listen(); safe to call from another thread at any time.
    void stop();

    // More paths and scripts below /main/, added before listen(); text replies go out with gzip.
    void get(const std::string& pattern, httplib::Server::Handler handler);
    void addScript(const std::string& name, Scripts::Handler handler,
                   Scripts::Values values = Scripts::Values::asSent);
    // Answers a document below /xml/ (its "/"-separated path) itself and returns true, or returns
    // false to leave it to the folder; set before listen().
    using DocumentHandler = std::function<bool(const std::string&, httplib::Response&)>;
    void claimDocuments(DocumentHandler handler);

    // Adds a test hook below /_test/ (offered only with test hooks), before listen().
    void addTestHook(const std::string& path, TestHooks::Handler handler);
    // Waits for the time given; false when a stop of the service cut the wait short.
    bool waitFor(std::chrono::milliseconds duration) const;

    // The users who logged in since the service started.
    Logins& logins() { return logins_; }

    // For the service's other servers (the cameras): its request record and faults.
    void record(RecordedRequest request);
    std::optional<Fault> fault(const std::string& key) const;
    // Answers with the fault instead of what the path does.
    void replyWithFault(const Fault& fault, const httplib::Request& req, httplib::Response& res);

private:
    void addRoutes(const DataFolder& folder);
    httplib::Server::HandlerResponse preRoute(const httplib::Request& req, httplib::Response& res);

    GuardedServer server_;
    RequestLog log_;
    Faults faults_;
    TestHooks hooks_;
    Logins logins_;
    Scripts scripts_;
    DocumentHandler claimedDocuments_;
    const std::string rulesPdf_;
    const bool testHooks_;
    StopSignal& stopSignal_;
    std::atomic<bool> listenEnded_ = false;
};

} // namespace demo
