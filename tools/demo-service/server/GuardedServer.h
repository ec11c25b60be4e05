#pragma once

#include <httplib.h>
#include <mutex>
#include <set>

namespace demo {

// The library's HTTP server made proof against clients that hold their connections: a large
// pool of workers, one request per connection, time-outs on every wait for a client and a
// deadline for the whole request, a small cap on request bodies, and a stop that ends every open
// connection at once instead of waiting for the clients.
class GuardedServer : public httplib::Server {
public:
    GuardedServer();

    // Lets a thousand connections wait to be accepted. Call it after binding; throws on failure.
    void widenBacklog();
    // The library's stop, and every connection still open ends now. Safe from any thread.
    void stop();
    // Lifts the deadline of the whole reply for the request the calling handler answers: a long
    // file transfer may take longer, as long as the client keeps taking bytes.
    static void allowLongReply();

private:
    bool process_and_close_socket(socket_t sock) override;
    // Adds a connection to those a stop ends; false when the server is stopping.
    bool track(socket_t sock);
    // Removes it again, before it is closed: a stop never shuts down a socket number reused since.
    void untrack(socket_t sock);

    std::mutex mutex_;
    std::set<socket_t> connections_; // the connections being served
    bool stopping_ = false;
};

} // namespace demo
