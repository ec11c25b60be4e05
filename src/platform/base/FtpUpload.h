#pragma once

#include "ErrorInfo.h"

#include <QString>
#include <optional>

// Stores one local file on an FTP server: passive mode, binary, into a folder that must exist.
namespace ftp {

struct Upload {
    QString host;
    int port = 21;
    QString user;
    QString password;
    QString folder;     // absolute, e.g. "/xml/VQR1000000001"
    QString remoteName; // a plain file name
    QString localFile;
};

inline constexpr int kDefaultConnectTimeoutMs = 10000;
// A transfer, or a wait for a server reply, that makes no progress this long ends in an error.
inline constexpr int kDefaultStallTimeoutMs = 30000;

// Runs the transfer on a thread of its own while the calling thread keeps processing its
// events in a local loop, so a window stays responsive. Nothing when the file was stored; the
// failure otherwise (a missing local file fails before any connection is made).
std::optional<ErrorInfo> upload(const Upload& transfer);

// Time-outs of every upload of the process (tests shorten them).
void setTimeouts(int connectMs, int stallMs);

} // namespace ftp
