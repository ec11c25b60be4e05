#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Reachability test of an IPv4 address by one ICMP echo: tells whether a camera's store answers
// on its local address.

// Starts the socket layer. Sockets need no start here, so this always succeeds; it stays for
// callers that pair it with SocketsCleanup.
bool SocketsStartup();
// Releases the socket layer. There is nothing to release here, so nothing can fail and there is
// no error to show.
void SocketsCleanup();

// 0 when address answered an echo carrying "ECHO ME!" within 500 ms; -1 when address is not a
// dotted IPv4 address (host names are not resolved); otherwise the non-zero status of the failed
// echo (icmp::kTimedOut when nothing answered). When this process can open no ICMP socket the
// result is 0, so every address counts as reachable, and a warning goes to standard error
// once. Every call sends a new echo.
qint32 Ping(const QString& address);
// Ping of each address, all echoes sent at once and awaited together: at most 500 ms in all,
// whatever the number of addresses. The statuses come in the order of addresses, each as Ping
// gives it.
QList<qint32> PingAll(const QStringList& addresses);
