#include "support/Ping.h"
#include "platform/Icmp.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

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

// Set when PingIsolated starts this binary again inside a network of its own: the status every
// Ping of 127.0.0.1 must give there.
constexpr char kExpectedStatusVar[] = "KANSHIRO_PING_EXPECTED_STATUS";
const QString kChildTest = QStringLiteral("PingInIsolatedNetwork.GivesTheExpectedStatusTwice");
// A phrase of the warning Ping writes when it can open no ICMP socket.
const QByteArray kNoSocketWarning = QByteArrayLiteral("no ICMP socket");

TEST(PingInIsolatedNetwork, GivesTheExpectedStatusTwice) {
    if (!qEnvironmentVariableIsSet(kExpectedStatusVar)) {
        GTEST_SKIP() << "runs only when PingIsolated starts it inside its own network namespace";
    }
    const qint32 expected = qEnvironmentVariableIntValue(kExpectedStatusVar);
    EXPECT_EQ(Ping(QStringLiteral("127.0.0.1")), expected);
    EXPECT_EQ(Ping(QStringLiteral("127.0.0.1")), expected);
}

bool canUnshareNetwork() {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

struct IsolatedCase {
    const char* label;
    // Run by sh inside the new namespace; "$0" "$@" is this binary with the child's filter.
    QString script;
    qint32 expectedStatus;
    qsizetype expectedWarnings;
};

void PrintTo(const IsolatedCase& c, std::ostream* out) {
    *out << c.label;
}

class PingIsolated : public ::testing::TestWithParam<IsolatedCase> {};

// Only loopback exists in the namespace, so nothing leaves the machine.
TEST_P(PingIsolated, GivesTheEchoStatus) {
    if (!canUnshareNetwork()) {
        GTEST_SKIP() << "needs `unshare -n` (root) to give the test a network namespace of its own";
    }
    const IsolatedCase& c = GetParam();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kExpectedStatusVar), QString::number(c.expectedStatus));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"), c.script,
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=") + kChildTest});
    ASSERT_TRUE(child.waitForFinished(60000));

    const QByteArray out = child.readAllStandardOutput();
    const QByteArray err = child.readAllStandardError();
    EXPECT_EQ(child.exitCode(), 0) << out.constData() << err.constData();
    EXPECT_TRUE(out.contains("[       OK ] " + kChildTest.toLatin1())) << out.constData();
    EXPECT_EQ(err.count(kNoSocketWarning), c.expectedWarnings) << err.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Loopback, PingIsolated,
    ::testing::Values(
        IsolatedCase{
            "no answer",
            QStringLiteral("ip link set lo up && sysctl -qw net.ipv4.icmp_echo_ignore_all=1 "
                           "&& exec \"$0\" \"$@\""),
            icmp::kTimedOut, 0},
        IsolatedCase{"no route (loopback down)", QStringLiteral("exec \"$0\" \"$@\""),
                     icmp::kNetUnreachable, 0},
        IsolatedCase{
            "answer through a datagram socket (CAP_NET_RAW dropped)",
            QStringLiteral("ip link set lo up && sysctl -qw net.ipv4.ping_group_range='0 0' "
                           "&& exec setpriv --bounding-set -net_raw \"$0\" \"$@\""),
            0, 0},
        IsolatedCase{"no ICMP socket (CAP_NET_RAW dropped)",
                     QStringLiteral("exec setpriv --bounding-set -net_raw \"$0\" \"$@\""), 0, 1}));

} // namespace
