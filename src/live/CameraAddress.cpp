/*
 * Chooses a camera's host by pinging its store address, one address at a time or many at once, and
 * builds the camera URL with a percent-encoded account.
 */
#include "CameraAddress.h"

#include "core/RequestChannel.h"
#include "support/Ping.h"

namespace {

// An empty address is never pinged and counts as not answering; a ping status of 0 counts as an
// answer.
bool answers(const QString& localAddr) {
    return !localAddr.isEmpty() && Ping(localAddr) == 0;
}

} // namespace

QString CameraHost(const QString& localAddr, const QString& globalAddr) {
    return answers(localAddr) ? localAddr : globalAddr;
}

QString SiteSuffix(const QString& localAddr, const QString&) {
    return answers(localAddr) ? QStringLiteral("L") : QStringLiteral("G");
}

QSet<QString> AnsweringAddresses(const QStringList& localAddrs) {
    // Empty and repeated addresses are dropped first, so statuses[i] is read against asked[i] of
    // the same list that was pinged.
    QStringList asked = localAddrs;
    asked.removeAll(QString());
    asked.removeDuplicates();
    const QList<qint32> statuses = PingAll(asked);
    QSet<QString> answering;
    for (qsizetype i = 0; i < asked.size(); ++i) {
        if (statuses[i] == 0) {
            answering.insert(asked[i]);
        }
    }
    return answering;
}

QString SuffixAmong(const QSet<QString>& answering, const QString& localAddr) {
    return !localAddr.isEmpty() && answering.contains(localAddr) ? QStringLiteral("L")
                                                                 : QStringLiteral("G");
}

QString HostOfSuffix(const QString& suffix, const QString& localAddr, const QString& globalAddr) {
    // Any suffix other than "L" gives the global address.
    return suffix == QLatin1String("L") ? localAddr : globalAddr;
}

QString CameraUrl(const QString& user, const QString& password, const QString& host,
                  const QString& port, const QString& command) {
    return QStringLiteral("http://") + EncodeUri(user) + u':' + EncodeUri(password) + u'@' + host +
           u':' + port + u'/' + command;
}
