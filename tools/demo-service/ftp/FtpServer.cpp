#include "FtpServer.h"

#include "store/Accounts.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace demo {
namespace {

constexpr auto startDeadline = std::chrono::seconds(20);

class Socket {
public:
    Socket() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (fd_ < 0) {
            throw std::runtime_error("cannot create a socket");
        }
    }
    ~Socket() { close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A port nothing listens on now: bind port 0, read what the system chose, release it.
int freeLoopbackPort() {
    Socket socket;
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (bind(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot find a free port for the FTP server");
    }
    return ntohs(address.sin_port);
}

bool accepts(int port) {
    Socket socket;
    const sockaddr_in address = loopback(port);
    return connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// The service's environment with the FTP account, which the server reads from there.
std::vector<std::string> serverEnvironment(const Accounts& accounts) {
    const std::string user = "KANSHIRO_FTP_USER=";
    const std::string password = "KANSHIRO_FTP_PASSWORD=";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with(user) && !text.starts_with(password)) {
            environment.emplace_back(text);
        }
    }
    environment.push_back(user + accounts.ftpUser);
    environment.push_back(password + accounts.ftpPassword);
    return environment;
}

// The pointers execve takes: one to each text, then a null pointer.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

} // namespace

FtpServer::FtpServer(const std::filesystem::path& script, const Accounts& accounts,
                     const std::filesystem::path& root, const std::filesystem::path& logFile)
    : port_(freeLoopbackPort()) {
    std::vector<std::string> args = {"/usr/bin/python3", script.string(), std::to_string(port_),
                                     root.string()};
    const std::vector<char*> argv = pointers(args);
    std::vector<std::string> environment = serverEnvironment(accounts);
    const std::vector<char*> envp = pointers(environment);

    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) {
        throw std::runtime_error("cannot open the FTP log " + logFile.string());
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls until exec. The server logs every connection: keep that
        // out of the service's own output.
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // A stop signal the service blocks for its own handling must still end the server.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(1);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(log);
    if (pid_ < 0) {
        throw std::runtime_error("cannot start the FTP server");
    }
    waitUntilAccepting();
}

FtpServer::~FtpServer() {
    stop();
}

void FtpServer::waitUntilAccepting() {
    const auto deadline = std::chrono::steady_clock::now() + startDeadline;
    while (!accepts(port_)) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the FTP server ended at start");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            throw std::runtime_error("the FTP server did not come up");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void FtpServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

} // namespace demo
