#include "Ping.h"

#include "platform/base/Icmp.h"

#include <mutex>

namespace {

constexpr qint32 kNotAnAddress = -1;
constexpr std::chrono::milliseconds kEchoTimeout{500};

void warnNoIcmpOnce() {
    static std::once_flag warned;
    std::call_once(warned, [] {
        qWarning("Ping: no ICMP socket can be opened (needs CAP_NET_RAW or a group in "
                 "net.ipv4.ping_group_range); every address counts as reachable");
    });
}

} // namespace

bool SocketsStartup() {
    return true;
}

void SocketsCleanup() {}

qint32 Ping(const QString& address) {
    const std::optional<quint32> ipv4 = icmp::parseIpv4(address);
    if (!ipv4) {
        return kNotAnAddress;
    }
    const std::optional<qint32> status =
        icmp::echo(*ipv4, QByteArrayLiteral("ECHO ME!"), kEchoTimeout);
    if (!status) {
        warnNoIcmpOnce();
        return icmp::kSuccess;
    }
    return *status;
}
