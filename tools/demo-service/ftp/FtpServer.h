#pragma once

#include <filesystem>
#include <sys/types.h>

namespace demo {

struct Accounts;

// A real FTP server (pyftpdlib, run by the script) on a free loopback port, with the given root,
// where the FTP account may only store layout files into the company folders below xml/. It
// runs as a child process that ends with the service, even a killed one.
class FtpServer {
public:
    // Starts it and waits until it serves; throws when it does not come up.
    FtpServer(const std::filesystem::path& script, const Accounts& accounts,
              const std::filesystem::path& root, const std::filesystem::path& logFile);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    int port() const { return port_; }

private:
    void waitUntilServing(int readyPipe);
    void stop();

    int port_ = 0;
    pid_t pid_ = -1;
};

} // namespace demo
