/*
 * Tests Ping on three levels: the loopback answers with 0, text that is not a dotted IPv4 address
 * gives -1, and inside a network namespace of its own the statuses for no answer, no route and
 * missing CAP_NET_RAW. The namespace cases run the probe program through `unshare -n sh -c`, each
 * script shaping the namespace first, then compare the two statuses the probe prints and count the
 * no-socket warnings on standard error.
 */
#include "support/Ping.h"
#include "platform/base/Icmp.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(Ping, LoopbackAnswers) {
    EXPECT_EQ(Ping(QStringLiteral("127.0.0.1")), 0);
}

struct TextCase {
    const char* label;
    QString text;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.label;
}

class PingOfText : public ::testing::TestWithParam<TextCase> {};

// Each text gives -1, near misses included: a valid address followed by a NUL, a surrounding
// space, a hexadecimal part or full-width digits.
TEST_P(PingOfText, IsMinusOneUnlessDottedIpv4) {
    EXPECT_EQ(Ping(GetParam().text), -1);
}

INSTANTIATE_TEST_SUITE_P(
    NotAnAddress, PingOfText,
    ::testing::Values(TextCase{"host name", QStringLiteral("localhost")},
                      TextCase{"three parts", QStringLiteral("1.2.3")},
                      TextCase{"two parts", QStringLiteral("127.1")},
                      TextCase{"five parts", QStringLiteral("1.2.3.4.5")},
                      TextCase{"part above 255", QStringLiteral("256.0.0.1")},
                      TextCase{"hexadecimal part", QStringLiteral("0x7f.0.0.1")},
                      TextCase{"leading space", QStringLiteral(" 127.0.0.1")},
                      TextCase{"trailing space", QStringLiteral("127.0.0.1 ")},
                      TextCase{"NUL inside", QString::fromUtf8("127.0.0.1\0.5", 12)},
                      TextCase{"full-width digits", QStringLiteral("１２７.０.０.１")},
                      TextCase{"IPv6", QStringLiteral("::1")}, TextCase{"empty", QString()}));

// A phrase of the warning Ping writes when it can open no ICMP socket.
const QByteArray kNoSocketWarning = QByteArrayLiteral("no ICMP socket");

// Runs `unshare -n true`; only a normal exit with code 0 shows that this process may make a
// network namespace.
bool canUnshareNetwork() {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

struct IsolatedCase {
    const char* label;
    // Run by sh inside the new namespace; "$0" is the probe program.
    QString script;
    // Status that each of the probe's two Ping calls must return.
    qint32 expectedStatus;
    // How often the no-ICMP-socket phrase must appear on standard error over the whole run, both
    // pings together.
    qsizetype expectedWarnings;
};

void PrintTo(const IsolatedCase& c, std::ostream* out) {
    *out << c.label;
}

class PingIsolated : public ::testing::TestWithParam<IsolatedCase> {};

// Only loopback exists in the namespace, so nothing leaves the machine.
TEST_P(PingIsolated, GivesTheEchoStatus) {
    if (!canUnshareNetwork()) {
        // As root the namespace must be had: a machine without it would skip these cases
        // unnoticed. Others cannot make one at all.
        if (::geteuid() == 0) {
            FAIL() << "running as root, but `unshare -n` cannot make a network namespace; "
                      "install util-linux and allow namespaces to run the isolated ping cases";
        }
        GTEST_SKIP() << "needs `unshare -n` (root) to give the test a network namespace of its own";
    }
    const IsolatedCase& c = GetParam();
    QProcess child;
    // Arguments after the script become sh's positional parameters, so KANSHIRO_PING_PROBE is "$0"
    // inside each script.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"), c.script,
                 QStringLiteral(KANSHIRO_PING_PROBE)});
    // Waits at most 60 seconds; a run that has not ended by then fails the case before its output
    // is read.
    ASSERT_TRUE(child.waitForFinished(60000));

    const QByteArray out = child.readAllStandardOutput();
    const QByteArray err = child.readAllStandardError();
    EXPECT_EQ(child.exitCode(), 0) << out.constData() << err.constData();
    const QByteArray expected = QByteArray::number(c.expectedStatus);
    // The probe prints both statuses separated by one space, e.g. kTimedOut twice for the
    // no-answer case.
    EXPECT_EQ(out.trimmed(), expected + ' ' + expected) << err.constData();
    EXPECT_EQ(err.count(kNoSocketWarning), c.expectedWarnings) << err.constData();
}

// A fresh namespace has loopback down, which gives kNetUnreachable; the third case lets group 0
// open datagram ICMP sockets, so both pings answer with no warning, while the fourth, with neither
// raw sockets nor that range, expects status 0 and a single warning over two pings.
INSTANTIATE_TEST_SUITE_P(
    Loopback, PingIsolated,
    ::testing::Values(
        IsolatedCase{
            "no answer",
            QStringLiteral("ip link set lo up && sysctl -qw net.ipv4.icmp_echo_ignore_all=1 "
                           "&& exec \"$0\""),
            icmp::kTimedOut, 0},
        IsolatedCase{"no route (loopback down)", QStringLiteral("exec \"$0\""),
                     icmp::kNetUnreachable, 0},
        IsolatedCase{
            "answer through a datagram socket (CAP_NET_RAW dropped)",
            QStringLiteral("ip link set lo up && sysctl -qw net.ipv4.ping_group_range='0 0' "
                           "&& exec setpriv --bounding-set -net_raw \"$0\""),
            0, 0},
        IsolatedCase{"no ICMP socket (CAP_NET_RAW dropped)",
                     QStringLiteral("exec setpriv --bounding-set -net_raw \"$0\""), 0, 1}));

} // namespace
