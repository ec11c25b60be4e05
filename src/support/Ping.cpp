/*
 * Pings addresses by ICMP echo, all at once. Entries that do not parse as IPv4 keep -1. When no
 * socket can be opened, every parsed address counts as answered, and a warning is printed once per
 * process.
 */
#include "Ping.h"

#include "platform/base/Icmp.h"

#include <mutex>

namespace {

constexpr qint32 kNotAnAddress = -1;
constexpr std::chrono::milliseconds kEchoTimeout{500};
const QByteArray kPayload = QByteArrayLiteral("ECHO ME!");

void warnNoIcmpOnce() {
    static std::once_flag warned;
    // call_once keeps repeated failures from printing more than one warning.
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
    // PingAll returns one status per address, so the single-element list always has a first entry.
    return PingAll({address}).constFirst();
}

QList<qint32> PingAll(const QStringList& addresses) {
    // Starts every status at -1, which stays for each address that does not parse.
    QList<qint32> statuses(addresses.size(), kNotAnAddress);
    QList<quint32> targets;
    QList<qsizetype> targetOf; // which address each echo is for
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        if (const std::optional<quint32> ipv4 = icmp::parseIpv4(addresses[i])) {
            targets.append(*ipv4);
            targetOf.append(i);
        }
    }
    // No echo is sent when nothing parsed.
    if (targets.isEmpty()) {
        return statuses;
    }
    const std::optional<QList<qint32>> echoed = icmp::echoAll(targets, kPayload, kEchoTimeout);
    if (!echoed) {
        warnNoIcmpOnce();
    }
    for (qsizetype k = 0; k < targetOf.size(); ++k) {
        // With no echo results, each parsed address gets icmp::kSuccess.
        statuses[targetOf[k]] = echoed ? echoed->at(k) : icmp::kSuccess;
    }
    return statuses;
}
