#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <optional>

// One ICMP echo exchange with an IPv4 host. Statuses use the classic IP status numbering, so
// every caller can tell "answered" (0) from the way an echo failed.
namespace icmp {

inline constexpr qint32 kSuccess = 0;
inline constexpr qint32 kNetUnreachable = 11002;
inline constexpr qint32 kHostUnreachable = 11003;
inline constexpr qint32 kTimedOut = 11010;
inline constexpr qint32 kGeneralFailure = 11050;

// The address of a dotted-decimal IPv4 text (four decimal parts, nothing around them), in host
// byte order; nothing for any other text. Host names are not resolved.
std::optional<quint32> parseIpv4(const QString& text);

// Sends one echo request carrying payload to address (host byte order) and waits until timeout
// for its reply, ignoring unrelated packets. Returns kSuccess when the matching reply came back,
// another status otherwise, or nothing when this process can open no ICMP socket: neither an
// unprivileged datagram socket nor a raw socket (which needs CAP_NET_RAW).
std::optional<qint32> echo(quint32 address, const QByteArray& payload,
                           std::chrono::milliseconds timeout);
// The same for several addresses at once: every request goes out first, then all replies are
// awaited together until timeout, so the whole exchange takes at most timeout. The statuses come
// in the order of addresses.
std::optional<QList<qint32>> echoAll(const QList<quint32>& addresses, const QByteArray& payload,
                                     std::chrono::milliseconds timeout);

} // namespace icmp
