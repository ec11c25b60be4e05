#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// How the client reaches a camera: by its store address when that answers an echo, otherwise
// by its global address. Every call pings again (a store network can come and go).

// The address to put in a camera URL.
QString CameraHost(const QString& localAddr, const QString& globalAddr);
// "L" when the store address answers, "G" otherwise (the global address is not consulted).
QString SiteSuffix(const QString& localAddr, const QString& globalAddr);
// The store addresses among localAddrs that answer, all echoes sent at once (one echo wait in
// all, however many addresses): what SiteSuffix would find for each, asked together.
QSet<QString> AnsweringAddresses(const QStringList& localAddrs);
// "L" when localAddr is among the answering addresses, "G" otherwise (also when it is empty).
QString SuffixAmong(const QSet<QString>& answering, const QString& localAddr);
// The store address for "L", the global address for "G": the host a page of that suffix
// streams from.
QString HostOfSuffix(const QString& suffix, const QString& localAddr, const QString& globalAddr);

// "http://" + user + ":" + password + "@" + host + ":" + port + "/" + command. The account is
// percent-encoded, so a ":" or "@" in a password cannot change the host.
QString CameraUrl(const QString& user, const QString& password, const QString& host,
                  const QString& port, const QString& command);
