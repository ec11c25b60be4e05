#pragma once

#include <filesystem>
#include <sys/types.h>

namespace demo {

struct Accounts;

// A real FTP server (pyftpdlib) on a free loopback port, writable by the FTP account, with the
// given root. It runs as a child process that ends with the service, even a killed one.
class FtpServer {
public:
    // Starts it and waits until it accepts connections; throws when it does not come up.
    FtpServer(const Accounts& accounts, const std::filesystem::path& root,
              const std::filesystem::path& logFile);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    int port() const { return port_; }

private:
    void waitUntilAccepting();
    void stop();

    int port_;
    pid_t pid_ = -1;
};

} // namespace demo
