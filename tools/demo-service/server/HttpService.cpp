#include "HttpService.h"

#include "Compression.h"
#include "Replies.h"
#include "RulesPdf.h"
#include "StopSignal.h"
#include "common/TextCodec.h"
#include "common/Timestamp.h"
#include "store/DataFolder.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>

namespace demo {

using httplib::Request;
using httplib::Response;
using HandlerResponse = httplib::Server::HandlerResponse;

HttpService::HttpService(const DataFolder& folder, bool testHooks, StopSignal& stopSignal)
    : hooks_(log_, faults_), rulesPdf_(buildRulesPdf()), testHooks_(testHooks),
      stopSignal_(stopSignal) {
    addRoutes(folder);
    // Address reuse only (a restart right after a stop), not the library's port sharing, with
    // which a second service on a taken port would start and take some of the requests.
    server_.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_.set_pre_routing_handler(
        [this](const Request& req, Response& res) { return preRoute(req, res); });
    server_.set_exception_handler([](const Request& req, Response& res, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::cerr << "kanshiro-demo-service: " << req.path << ": " << e.what() << std::endl;
        }
        res.status = 500;
    });
}

void HttpService::addRoutes(const DataFolder& folder) {
    get(R"(/main/([^/]+)\.php)", [this](const Request& req, Response& res) {
        replyText(res, scripts_.run(req.matches[1], req.params));
    });
    // Layout files come from the FTP upload folders, every other document from the service's own
    // folder, which the FTP account cannot write. The first route that matches answers.
    get(R"(/xml/([^/]+/[^/]+_NO2\.xml))",
        [dir = folder.uploadDir()](const Request& req, Response& res) {
            replyFile(res, dir, req.matches[1].str());
        });
    get(R"(/xml/(.+))", [this, dir = folder.xmlDir()](const Request& req, Response& res) {
        const std::string relative = req.matches[1].str();
        if (!claimedDocuments_ || !claimedDocuments_(relative, res)) {
            replyFile(res, dir, relative);
        }
    });
    get(R"(/download/(.+))", [dir = folder.downloadDir()](const Request& req, Response& res) {
        replyFile(res, dir, req.matches[1].str());
    });
    get("/rules.pdf",
        [this](const Request&, Response& res) { res.set_content(rulesPdf_, "application/pdf"); });
}

int HttpService::bind(int port) {
    const char* host = "127.0.0.1";
    const int bound =
        port == 0 ? server_.bind_to_any_port(host) : (server_.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    server_.widenBacklog();
    return bound;
}

void HttpService::useTls(const std::filesystem::path& certificateFile,
                         const std::filesystem::path& keyFile) {
    server_.useTls(certificateFile, keyFile);
}

void HttpService::listen() {
    server_.listen_after_bind();
    listenEnded_ = true;
}

void HttpService::stop() {
    stopSignal_.request();
    // The server's stop only ends a loop that is running: wait for it to start if it has not.
    while (!server_.is_running() && !listenEnded_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_.stop();
}

void HttpService::get(const std::string& pattern, httplib::Server::Handler handler) {
    server_.Get(pattern, [handler = std::move(handler)](const Request& req, Response& res) {
        handler(req, res);
        compressReply(req, res);
    });
}

void HttpService::addScript(const std::string& name, Scripts::Handler handler,
                            Scripts::Values values) {
    scripts_.add(name, std::move(handler), values);
}

void HttpService::claimDocuments(DocumentHandler handler) {
    claimedDocuments_ = std::move(handler);
}

void HttpService::addTestHook(const std::string& path, TestHooks::Handler handler) {
    hooks_.add(path, std::move(handler));
}

bool HttpService::waitFor(std::chrono::milliseconds duration) const {
    return stopSignal_.waitFor(duration);
}

void HttpService::record(RecordedRequest request) {
    log_.add(std::move(request));
}

std::optional<Fault> HttpService::fault(const std::string& key) const {
    return faults_.find(key);
}

HandlerResponse HttpService::preRoute(const Request& req, Response& res) {
    if (req.path.starts_with("/_test/")) {
        if (testHooks_) {
            hooks_.handle(req, res);
        } else {
            res.status = 404;
        }
        return HandlerResponse::Handled;
    }
    // Only tests read the record, so only a service with test hooks keeps one.
    if (testHooks_) {
        const size_t question = req.target.find('?');
        log_.add({req.method, req.target.substr(0, question),
                  question == std::string::npos ? std::string() : req.target.substr(question + 1),
                  currentTimestamp(), std::string(), std::string(),
                  req.has_header("Authorization") ? "sent" : "none"});
    }
    if (const auto fault = faults_.find(req.path)) {
        if (!fault->pass && fault->cutAfter < 0) {
            replyWithFault(*fault, req, res);
            return HandlerResponse::Handled;
        }
        // A late reply, but the path's own.
        if (!stopSignal_.waitFor(std::chrono::milliseconds(fault->delayMs))) {
            res.status = 503;
            return HandlerResponse::Handled;
        }
    }
    return HandlerResponse::Unhandled;
}

void HttpService::replyWithFault(const Fault& fault, const Request& req, Response& res) {
    if (!stopSignal_.waitFor(std::chrono::milliseconds(fault.delayMs))) {
        res.status = 503;
        return;
    }
    res.status = fault.status;
    const std::string body = fault.raw ? fault.body : toShiftJis(fault.body);
    const std::string type =
        fault.raw ? contentTypeFor(req.path) : std::string("text/plain; charset=Shift_JIS");
    if (fault.cut) {
        // Announce a body, then give up on it: the connection closes before the reply is whole.
        res.set_content_provider(std::max<size_t>(body.size(), 1), type,
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    setFaultBody(fault, body, type, stopSignal_, res);
}

} // namespace demo
