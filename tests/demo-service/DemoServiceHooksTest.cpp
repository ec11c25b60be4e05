/*
 * Checks the demo service's test hooks, its fault injection and its behaviour as a plain process.
 * Most tests start a DemoService, send requests with demohttp::get, and inspect the record through
 * requests() and recorded. The fault tests install a DemoFault with setFault and compare replies
 * before, during and after clearFaults. Tests for delayed, dripping or endless replies run the
 * request on another thread and destroy the service while it is still replying. The last group
 * starts the service as a bare process on a temporary data folder to check restarts, seeding and a
 * taken port.
 */
#include "DemoHttp.h"
#include "DemoService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>

using namespace demohttp;
using testsupport::DemoFault;
using testsupport::DemoRequest;
using testsupport::DemoService;

namespace {

// Builds the Shift_JIS bytes a test expects when a fault body is given as text and served as
// Shift_JIS.
std::string shiftJis(const QString& text) {
    QStringEncoder encoder("Shift_JIS");
    return QByteArray(encoder(text)).toStdString();
}

// Matches only the path, because the record keeps the query apart, as the first test shows.
bool recorded(const DemoService& service, const QString& path) {
    for (const DemoRequest& request : service.requests()) {
        if (request.path == path) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(DemoServiceRecord, HoldsEveryRequestWithItsQueryAsSent) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    // The value holds percent escapes, a '+' and an encoded '&'. get sends it unchanged, so the
    // record must hold exactly these bytes, not a decoded form.
    const std::string query = "CID=VQR1000000001&USERID=100001&PWD=%E6%97%A5+%26x";
    get(service, "/main/LoginChkNew1.php?" + query);
    get(service, "/download/ver.bin");
    get(service, "/nowhere");

    const auto requests = service.requests();
    // The unknown path is recorded too, giving three entries in the order sent.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/main/LoginChkNew1.php");
    EXPECT_EQ(requests[0].query, QString::fromStdString(query));
    EXPECT_EQ(requests[1].path, "/download/ver.bin");
    EXPECT_EQ(requests[1].query, "");
    EXPECT_EQ(requests[2].path, "/nowhere");

    service.clearRequests();
    EXPECT_TRUE(service.requests().isEmpty());
}

// The record used to grow with every request for as long as the service ran.
TEST(DemoServiceRecord, KeepsOnlyTheLastTenThousandRequests) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    // 10003 requests leave the newest 10000, so the first one kept is n=3 and the last is n=10002.
    constexpr int kept = 10000;
    constexpr int dropped = 3;
    for (int i = 0; i < kept + dropped; ++i) {
        // Each request must be answered, so a lost one cannot make the record's first and last
        // queries look right by chance.
        ASSERT_TRUE(get(service, "/nowhere?n=" + std::to_string(i)).answered) << i;
    }

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), kept);
    EXPECT_EQ(requests.first().query, QString("n=%1").arg(dropped));
    EXPECT_EQ(requests.last().query, QString("n=%1").arg(kept + dropped - 1));
}

// --- Faults ------------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    QString path;
    DemoFault fault;
    int status;
    std::string body;
    std::string contentType;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

class DemoServiceFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DemoServiceFault, ReplacesWhatThePathDoesUntilCleared) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    const auto& fault = GetParam();
    const std::string target = fault.path.toStdString();
    // The reply before the fault is kept so the reply after clearFaults can be compared with it.
    const Reply normal = get(service, target);

    service.setFault(fault.path, fault.fault);
    const Reply faulted = get(service, target);
    EXPECT_EQ(faulted.status, fault.status);
    EXPECT_EQ(faulted.body, fault.body);
    EXPECT_EQ(faulted.contentType, fault.contentType);
    // A request that hits a fault is still recorded.
    EXPECT_TRUE(recorded(service, fault.path));

    service.clearFaults();
    const Reply restored = get(service, target);
    EXPECT_EQ(restored.status, normal.status);
    EXPECT_EQ(restored.body, normal.body);
}

const std::string xmlUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R>日本</R>";
const char* const sjisText = "text/plain; charset=Shift_JIS";

// The expectations show the body rules. A fault body given as text comes back Shift_JIS-encoded as
// text/plain with the Shift_JIS charset. RawDocument sends its UTF-8 bytes unchanged as text/xml.
// An unknown path can also be given a fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoServiceFault,
    testing::Values(
        FaultCase{"ScriptBody",
                  "/main/LoginChkNew1.php",
                  {"NOただいまメンテナンス中です。①"},
                  200,
                  shiftJis("NOただいまメンテナンス中です。①"),
                  sjisText},
        FaultCase{"VersionStatus", "/download/ver.bin", {"", 503}, 503, "", sjisText},
        FaultCase{"RawDocument",
                  "/xml/VQR1000000001/100001_NO1.xml",
                  {QByteArray::fromStdString(xmlUtf8), 200, 0, false, true},
                  200,
                  xmlUtf8,
                  "text/xml"},
        FaultCase{"UnknownPath", "/nowhere.php", {"NO", 500}, 500, "NO", sjisText},
        FaultCase{"ShortDelay", "/rules.pdf", {"遅延", 200, 100}, 200, shiftJis("遅延"), sjisText},
        FaultCase{"Drip",
                  "/download/ver.bin",
                  {"V999", 200, 0, false, false, 20},
                  200,
                  "V999",
                  sjisText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DemoServiceFaultKinds, CutDropsTheConnectionWithoutAWholeReply) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    service.setFault("/download/ver.bin", {"V999", 200, 0, true});

    // cpp-httplib must report no complete reply, not a short or empty one.
    EXPECT_FALSE(get(service, "/download/ver.bin").answered);

    // The client's own HTTP stack must see an error too, not an empty success.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(QUrl(service.baseUrl() + "download/ver.bin"))));
    const QDeadlineTimer deadline(20000);
    // QNetworkAccessManager works only while events are processed, so the loop pumps them until
    // the reply finishes or 20 seconds pass.
    while (!reply->isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(reply->isFinished());
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    EXPECT_TRUE(recorded(service, "/download/ver.bin"));
}

// A reply held back by a delay comes only after it, and a stopping service does not wait for it.
TEST(DemoServiceFaultKinds, LongDelayHoldsTheReplyButNotTheShutdown) {
    auto service = std::make_unique<DemoService>(QStringList{"--no-ftp"});
    ASSERT_TRUE(service->isReady());
    // The delay is far longer than this test waits, so only a stop can end the request.
    service->setFault("/main/LoginChkNew1.php", {"OK", 200, 600000});

    auto pending = std::async(std::launch::async, [base = service->baseUrl()] {
        return get(base, "/main/LoginChkNew1.php?CID=x");
    });
    const QDeadlineTimer deadline(20000);
    // Waiting until the request is recorded shows the service has it, so a reply not yet back is
    // being held, not still on its way.
    while (!recorded(*service, "/main/LoginChkNew1.php") && !deadline.hasExpired()) {
        QThread::msleep(10);
    }
    ASSERT_TRUE(recorded(*service, "/main/LoginChkNew1.php"));
    EXPECT_EQ(pending.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    service.reset();
    // Destroying the service must not first send the held "OK".
    EXPECT_NE(pending.get().body, "OK");
}

// An endless body goes on for as long as the client reads, and a dripping one for as long as it
// drips: neither holds up a stop.
TEST(DemoServiceFaultKinds, EndlessBodyRepeatsUntilTheClientLeaves) {
    DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    service.setFault("/download/ver.bin", {"V1", 200, 0, false, false, 0, true});

    const QUrl base(service.baseUrl());
    httplib::Client client(base.host().toStdString(), base.port());
    client.set_read_timeout(30);
    // 4 MiB is many times the two-byte body, so the body must have repeated many times.
    const size_t wanted = 4 * 1024 * 1024;
    std::string received;
    const auto result = client.Get("/download/ver.bin", [&](const char* data, size_t length) {
        received.append(data, length);
        return received.size() < wanted;
    });
    EXPECT_EQ(result.error(), httplib::Error::Canceled); // it was the client that stopped
    ASSERT_GE(received.size(), wanted);
    EXPECT_EQ(received.substr(0, 6), "V1V1V1");
    // Every byte received is 'V' or '1'.
    EXPECT_EQ(received.find_first_not_of("V1"), std::string::npos);
}

TEST(DemoServiceFaultKinds, AStopEndsDrippingAndEndlessReplies) {
    auto service = std::make_unique<DemoService>(QStringList{"--no-ftp"});
    ASSERT_TRUE(service->isReady());
    service->setFault("/download/ver.bin", {"V999", 200, 0, false, false, 60000});
    service->setFault("/xml/endless.xml", {"<a>", 200, 0, false, true, 0, true});

    auto dripping = std::async(
        std::launch::async, [base = service->baseUrl()] { return get(base, "/download/ver.bin"); });
    auto endless = std::async(std::launch::async, [base = service->baseUrl()] {
        const QUrl url(base);
        httplib::Client client(url.host().toStdString(), url.port());
        // Reads slowly enough that the service is still sending when it is stopped.
        return client.Get("/xml/endless.xml", [](const char*, size_t) {
            QThread::msleep(1);
            return true;
        });
    });
    const QDeadlineTimer deadline(20000);
    while ((!recorded(*service, "/download/ver.bin") || !recorded(*service, "/xml/endless.xml")) &&
           !deadline.hasExpired()) {
        QThread::msleep(10);
    }
    // Both requests must be in progress before the stop; otherwise the stop would test nothing.
    ASSERT_FALSE(deadline.hasExpired());

    service.reset(); // waits for the service to end
    EXPECT_FALSE(dripping.get().answered);
    // A cpp-httplib Result is false when no response came.
    EXPECT_FALSE(endless.get());
}

// --- Without test hooks, and across restarts -------------------------------------------------

TEST(DemoServiceRun, OffersNoHooksUnlessAskedAndKeepsDataAcrossRestarts) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // Both starts share one data folder, so what the first run writes must still be there for the
    // second.
    const QStringList args = {"--data", data.path(), "--no-ftp"};
    {
        QProcess process;
        const QString base = testsupport::startDemoServiceProcess(process, args);
        ASSERT_FALSE(base.isEmpty());
        for (const std::string hook : {"/_test/requests", "/_test/fault?path=/rules.pdf&body=x",
                                       "/_test/clear", "/_test/faults/clear"}) {
            // A process started this way must answer 404 for every hook.
            EXPECT_EQ(get(base, hook).status, 404) << hook;
        }
        // Changes the user's password to "kept". The login after the restart succeeds only if that
        // change was saved.
        EXPECT_EQ(get(base, "/main/pwdupd.php?CID=VQR1000000001&USERID=100002&PWD=5678"
                            "&AFTPASS1=kept&AFTPASS2=kept")
                      .body,
                  "OK");
        testsupport::stopDemoServiceProcess(process);
    }
    QProcess process;
    const QString base = testsupport::startDemoServiceProcess(process, args);
    ASSERT_FALSE(base.isEmpty());
    EXPECT_EQ(get(base, "/main/LoginChkNew1.php?CID=VQR1000000001&USERID=100002&PWD=kept").body,
              "OK");
    testsupport::stopDemoServiceProcess(process);
}

// An empty database file, as a first start that failed early leaves it, used to give a service
// without any company that still said it was ready.
TEST(DemoServiceRun, SeedsAnEmptyDatabaseFile) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // A zero-byte database file stands where the service expects its data.
    QFile database(data.filePath("demo.sqlite"));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.close();

    QProcess process;
    const QString base =
        testsupport::startDemoServiceProcess(process, {"--data", data.path(), "--no-ftp"});
    ASSERT_FALSE(base.isEmpty());
    // A login and the version reply both succeed, so the service filled the empty file with its
    // demo data.
    EXPECT_EQ(get(base, loginTarget("VQR1000000001", "100001", "1234")).body, "OK");
    EXPECT_EQ(get(base, "/download/ver.bin").body, "V126");
    testsupport::stopDemoServiceProcess(process);
}

TEST(DemoServiceRun, RefusesToStartOnATakenPort) {
    DemoService running({"--no-ftp"});
    ASSERT_TRUE(running.isReady());
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());

    QProcess second;
    // A second service on the running one's port must exit with code 1 and never print "ready".
    second.start(testsupport::demoServiceProgram(),
                 {"--data", data.path(), "--no-ftp", "--port",
                  QString::number(QUrl(running.baseUrl()).port())});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_FALSE(second.readAllStandardOutput().contains("ready"));
}
