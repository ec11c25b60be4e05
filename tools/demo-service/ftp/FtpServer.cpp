#include "FtpServer.h"

#include "store/Accounts.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace demo {
namespace {

constexpr auto startDeadline = std::chrono::seconds(20);
constexpr int listenBacklog = 128;
// Where the server finds what the service hands it: the listening socket, and a pipe on which it
// says it serves.
constexpr int serverSocketFd = 3;
constexpr int readyFd = 4;

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A socket listening on a loopback port the system chose. The service makes it and hands it to
// the server, so that no other program can take the port between choosing it and listening on
// it, and connections made before the server runs wait in the backlog.
int listeningLoopbackSocket() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, listenBacklog) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error("cannot open a listening socket for the FTP server");
    }
    return fd;
}

int portOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Puts the descriptors at the numbers the server expects, open across exec (async-signal-safe).
// Both are first moved above those numbers, so that neither overwrites the other and dup2 never
// meets itself (which would leave the close-on-exec flag set).
void handOver(int listening, int readyPipe) {
    const int movedListening = fcntl(listening, F_DUPFD_CLOEXEC, readyFd + 1);
    const int movedReady = fcntl(readyPipe, F_DUPFD_CLOEXEC, readyFd + 1);
    dup2(movedListening, serverSocketFd);
    dup2(movedReady, readyFd);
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
                     const std::filesystem::path& root, const std::filesystem::path& logFile) {
    const int listening = listeningLoopbackSocket();
    port_ = portOf(listening);
    std::vector<std::string> args = {"/usr/bin/python3", script.string(), std::to_string(port_),
                                     root.string()};
    const std::vector<char*> argv = pointers(args);
    std::vector<std::string> environment = serverEnvironment(accounts);
    const std::vector<char*> envp = pointers(environment);

    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) {
        close(listening);
        throw std::runtime_error("cannot open the FTP log " + logFile.string());
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        close(listening);
        close(log);
        throw std::runtime_error("cannot start the FTP server");
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls until exec. The server logs every connection: keep that
        // out of the service's own output.
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        handOver(listening, ready[1]);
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
    close(listening);
    close(ready[1]);
    if (pid_ < 0) {
        close(ready[0]);
        throw std::runtime_error("cannot start the FTP server");
    }
    waitUntilServing(ready[0]);
}

FtpServer::~FtpServer() {
    stop();
}

// The server writes one line on the pipe once it serves; the pipe ends without it when the
// server ends first.
void FtpServer::waitUntilServing(int readyPipe) {
    pollfd ready{readyPipe, POLLIN, 0};
    const int timeout = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(startDeadline).count());
    char line[16] = {};
    int polled = 0;
    do {
        polled = poll(&ready, 1, timeout);
    } while (polled < 0 && errno == EINTR);
    const bool serving = polled == 1 && read(readyPipe, line, sizeof line) > 0;
    close(readyPipe);
    if (!serving) {
        stop();
        throw std::runtime_error("the FTP server did not come up");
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
