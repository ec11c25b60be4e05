#include "support/Ping.h"

#include <QCoreApplication>
#include <cstdio>

// Pings 127.0.0.1 twice and prints both statuses on one line: the isolated-network ping tests
// run it inside a network namespace of their own.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint32 first = Ping(QStringLiteral("127.0.0.1"));
    const qint32 second = Ping(QStringLiteral("127.0.0.1"));
    std::printf("%d %d\n", first, second);
    return 0;
}
