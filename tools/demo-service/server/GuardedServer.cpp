#include "GuardedServer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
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

// One connection as the library reads and writes it, buffered, with the waits above.
class ConnectionStream : public httplib::Stream {
public:
    explicit ConnectionStream(socket_t sock)
        : sock_(sock), requestEnd_(Clock::now() + requestDeadline) {}

    bool is_readable() const override {
        return begin_ < end_ || waitUntil(sock_, POLLIN, requestEnd_);
    }

    bool is_writable() const override { return waitUntil(sock_, POLLOUT, writeEnd()); }

    ssize_t read(char* ptr, size_t size) override {
        if (begin_ == end_) {
            if (!is_readable()) {
                return -1;
            }
            const ssize_t received = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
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
    Clock::time_point writeEnd() const {
        const auto stalled = Clock::now() + writeTimeout;
        return replyEnd_ && !longReply ? std::min(stalled, *replyEnd_) : stalled;
    }

    socket_t sock_;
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
        ConnectionStream stream(sock);
        bool closed = false;
        served = process_request(stream, true, closed, nullptr);
        untrack(sock);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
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
