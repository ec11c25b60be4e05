#include "account/SessionModel.h"
#include "live/CameraAddress.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The suffix the grid finds for each store address in one round of echoes is the one a ping of
// that address alone gives.
TEST(GridEchoes, GiveTheSuffixOfOneEchoPerAddress) {
    const QStringList addresses = {QStringLiteral("127.0.0.1"), QString(),
                                   QStringLiteral("localhost"), QStringLiteral("127.0.0.2"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("300.0.0.1")};
    const QSet<QString> answering = AnsweringAddresses(addresses);
    EXPECT_EQ(answering, QSet<QString>({"127.0.0.1", "127.0.0.2"}));
    for (const QString& address : addresses) {
        EXPECT_EQ(SuffixAmong(answering, address), SiteSuffix(address, QStringLiteral("x")))
            << address.toStdString();
    }
}

bool canUnshareNetwork() {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// Sixteen tiles behind store addresses that do not answer: the fill waits for their echoes
// together, not one after the other (16 × 500 ms), and sends every tile to its global page.
TEST(GridFill, DoesNotWaitForEachSilentStoreAddressInTurn) {
    if (!canUnshareNetwork()) {
        if (::geteuid() == 0) {
            FAIL() << "running as root, but `unshare -n` cannot make a network namespace";
        }
        GTEST_SKIP() << "needs `unshare -n` (root) to give the test a network namespace of its own";
    }
    QProcess child;
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("ip link set lo up && sysctl -qw net.ipv4.icmp_echo_ignore_all=1 "
                                "&& exec \"$0\""),
                 QStringLiteral(KANSHIRO_GRID_FILL_PROBE)});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray err = child.readAllStandardError();
    ASSERT_EQ(child.exitCode(), 0) << err.constData();
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 17) << err.constData();
    const qint64 elapsedMs = lines[0].toLongLong();
    std::printf("16 silent store addresses filled in %lld ms\n", elapsedMs);
    // One echo at a time would take 8 s before the first page is even asked for; the bound
    // leaves room for a loaded or instrumented build.
    EXPECT_LT(elapsedMs, 6000);
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(
            lines[1 + t],
            QStringLiteral("/html/C%1/16G.html").arg(t + 1, 3, 10, QLatin1Char('0')).toLatin1());
    }
}

} // namespace
