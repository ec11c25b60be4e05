#pragma once

#include <chrono>
#include <filesystem>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <openssl/ssl.h>
#include <set>

namespace demo {

// The library's HTTP server made proof against clients that hold their connections: a large
// pool of workers, one request per connection, time-outs on every wait for a client and a
// deadline for the whole request, a small cap on request bodies, and a stop that ends every open
// connection at once instead of waiting for the clients. It speaks plain HTTP, or HTTPS once given
// a certificate: the handshake then counts towards the request's deadline.
class GuardedServer : public httplib::Server {
public:
    GuardedServer();

    // Lets a thousand connections wait to be accepted. Call it after binding; throws on failure.
    void widenBacklog();
    // Serves HTTPS (TLS 1.2 or later) with the certificate and its key from now on; call it before
    // listening. Throws std::runtime_error when the files do not make a certificate and its key.
    void useTls(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile);
    // The library's stop, and every connection still open ends now. Safe from any thread.
    void stop();
    // Lifts the deadline of the whole reply for the request the calling handler answers: a long
    // file transfer may take longer, as long as the client keeps taking bytes.
    static void allowLongReply();

private:
    template <auto Free> struct Freer {
        template <typename T> void operator()(T* object) const { Free(object); }
    };
    using TlsSession = std::unique_ptr<SSL, Freer<SSL_free>>;

    bool process_and_close_socket(socket_t sock) override;
    // The TLS session of a new connection once its handshake is done by the deadline; null when
    // it failed. The socket no longer blocks then.
    TlsSession acceptTls(socket_t sock, std::chrono::steady_clock::time_point deadline);
    // Adds a connection to those a stop ends; false when the server is stopping.
    bool track(socket_t sock);
    // Removes it again, before it is closed: a stop never shuts down a socket number reused since.
    void untrack(socket_t sock);

    std::unique_ptr<SSL_CTX, Freer<SSL_CTX_free>> tls_; // null: plain HTTP
    std::mutex mutex_;
    std::set<socket_t> connections_; // the connections being served
    bool stopping_ = false;
};

} // namespace demo
