#include "GuardedServer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace demo {
namespace {

using Clock = std::chrono::steady_clock;

// Workers serve one connection each: enough that slow clients leave room for the others.
constexpr size_t workerCount = 64;
// Connections the system holds for the server before it accepts them.
constexpr int listenBacklog = 1024;
// A request (line, headers, body) must arrive whole within this time of its worker taking the
// connection: a client sending a byte now and then cannot hold a worker for longer.
constexpr auto requestDeadline = std::chrono::seconds(5);
// A write waits at most this long for the client to take bytes, and the whole reply at most
// replyDeadline.
constexpr auto writeTimeout = std::chrono::seconds(5);
constexpr auto replyDeadline = std::chrono::seconds(30);
// Set by a handler that sends a long reply, for the connection its thread serves.
thread_local bool longReply = false;

// The service takes no request bodies; a larger one is read past and refused, never kept.
constexpr size_t largestBody = 64 * 1024;

// Waits until the socket is ready for the events; false when the deadline passed first. A stop
// shuts the socket down, which makes it ready at once.
bool waitUntil(socket_t sock, short events, Clock::time_point deadline) {
    while (true) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd fd{sock, events, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left));
        if (ready >= 0 || errno != EINTR) {
            return ready > 0;
        }
    }
}

void numericAddress(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port) {
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(),
                    service.data(), service.size(), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host.data();
        port = std::stoi(service.data());
    }
}

// Runs one TLS operation on a connection whose socket does not block, waiting for the socket as
// TLS asks until the deadline: what the operation returned when it moved bytes (or finished the
// handshake), 0 when the peer closed the connection, -1 on an error or at the deadline.
template <typename Operation>
int tlsStep(SSL* ssl, socket_t sock, Clock::time_point deadline, Operation operation) {
    while (true) {
        const int done = operation();
        if (done > 0) {
            return done;
        }
        switch (SSL_get_error(ssl, done)) {
        case SSL_ERROR_WANT_READ:
            if (!waitUntil(sock, POLLIN, deadline)) {
                return -1;
            }
            break;
        case SSL_ERROR_WANT_WRITE:
            if (!waitUntil(sock, POLLOUT, deadline)) {
                return -1;
            }
            break;
        case SSL_ERROR_ZERO_RETURN:
            return 0;
        default:
            return -1;
        }
    }
}

// One connection as the library reads and writes it, buffered, with the waits above; through TLS
// when it has a TLS session whose handshake is done.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, SSL* ssl, Clock::time_point requestEnd)
        : sock_(sock), ssl_(ssl), requestEnd_(requestEnd) {}

    bool is_readable() const override {
        return begin_ < end_ || (ssl_ && SSL_pending(ssl_) > 0) ||
               waitUntil(sock_, POLLIN, requestEnd_);
    }

    bool is_writable() const override { return waitUntil(sock_, POLLOUT, writeEnd()); }

    ssize_t read(char* ptr, size_t size) override {
        if (begin_ == end_) {
            const ssize_t received = receive();
            if (received <= 0) {
                return received;
            }
            begin_ = 0;
            end_ = static_cast<size_t>(received);
        }
        const size_t count = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_.data() + begin_, count);
        begin_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!replyEnd_) {
            replyEnd_ = Clock::now() + replyDeadline;
        }
        if (ssl_) {
            return tlsStep(ssl_, sock_, writeEnd(), [&] {
                return SSL_write(ssl_, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
            });
        }
        if (!is_writable()) {
            return -1;
        }
        return ::send(sock_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            numericAddress(address, length, ip, port);
        }
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            numericAddress(address, length, ip, port);
        }
    }

    socket_t socket() const override { return sock_; }

private:
    ssize_t receive() {
        if (ssl_) {
            return tlsStep(ssl_, sock_, requestEnd_, [&] {
                return SSL_read(ssl_, buffer_.data(), static_cast<int>(buffer_.size()));
            });
        }
        if (!is_readable()) {
            return -1;
        }
        return ::recv(sock_, buffer_.data(), buffer_.size(), 0);
    }

    Clock::time_point writeEnd() const {
        const auto stalled = Clock::now() + writeTimeout;
        return replyEnd_ && !longReply ? std::min(stalled, *replyEnd_) : stalled;
    }

    socket_t sock_;
    SSL* ssl_;
    Clock::time_point requestEnd_;
    std::optional<Clock::time_point> replyEnd_; // set by the first write
    std::array<char, 4096> buffer_{};
    size_t begin_ = 0;
    size_t end_ = 0;
};

} // namespace

GuardedServer::GuardedServer() {
    new_task_queue = [] { return new httplib::ThreadPool(workerCount); };
    set_payload_max_length(largestBody);
}

void GuardedServer::widenBacklog() {
    // Listening again on a listening socket only changes its backlog.
    if (::listen(svr_sock_, listenBacklog) != 0) {
        throw std::runtime_error(std::string("cannot widen the listen backlog: ") +
                                 std::strerror(errno));
    }
}

void GuardedServer::useTls(const std::filesystem::path& certificateFile,
                           const std::filesystem::path& keyFile) {
    std::unique_ptr<SSL_CTX, Freer<SSL_CTX_free>> context(SSL_CTX_new(TLS_server_method()));
    if (!context || SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_chain_file(context.get(), certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context.get(), keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context.get()) != 1) {
        throw std::runtime_error("cannot serve https with " + certificateFile.string() + " and " +
                                 keyFile.string());
    }
    // A write may send part of what it was given, as send() does, from a buffer that moves.
    SSL_CTX_set_mode(context.get(),
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    tls_ = std::move(context);
}

void GuardedServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // A shut down socket wakes its waiting worker, which then finds the connection ended.
        for (const socket_t sock : connections_) {
            ::shutdown(sock, SHUT_RDWR);
        }
    }
    httplib::Server::stop();
}

void GuardedServer::allowLongReply() {
    longReply = true;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    longReply = false;
    bool served = false;
    if (track(sock)) {
        const auto requestEnd = Clock::now() + requestDeadline;
        const auto serve = [&](SSL* ssl) {
            ConnectionStream stream(sock, ssl, requestEnd);
            bool closed = false;
            return process_request(stream, true, closed, nullptr);
        };
        if (!tls_) {
            served = serve(nullptr);
        } else if (const TlsSession ssl = acceptTls(sock, requestEnd)) {
            served = serve(ssl.get());
            SSL_shutdown(ssl.get());
        }
        untrack(sock);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

// A client that refuses the certificate ends the handshake, and nothing of it is read.
GuardedServer::TlsSession GuardedServer::acceptTls(socket_t sock,
                                                   std::chrono::steady_clock::time_point deadline) {
    TlsSession ssl(SSL_new(tls_.get()));
    const int flags = ::fcntl(sock, F_GETFL);
    if (!ssl || SSL_set_fd(ssl.get(), sock) != 1 || flags < 0 ||
        ::fcntl(sock, F_SETFL, flags | O_NONBLOCK) != 0 ||
        tlsStep(ssl.get(), sock, deadline, [&] { return SSL_accept(ssl.get()); }) <= 0) {
        return nullptr;
    }
    return ssl;
}

bool GuardedServer::track(socket_t sock) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return false;
    }
    connections_.insert(sock);
    return true;
}

void GuardedServer::untrack(socket_t sock) {
    std::lock_guard lock(mutex_);
    connections_.erase(sock);
}

} // namespace demo
