#include "DemoHttp.h"
#include "DemoService.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <arpa/inet.h>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace demohttp;

namespace {

// Connections to 127.0.0.1 that send a request one byte a second and never finish it: after the
// request line comes a header line that only grows.
class DrippingClients {
public:
    DrippingClients(int port, int count) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        const std::string start = "GET /download/ver.bin HTTP/1.1\r\nX-Slow: ";
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0 ||
                ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::send(fd, start.data(), start.size(), MSG_NOSIGNAL) < 0) {
                ADD_FAILURE() << "slow client " << i << " could not connect";
            }
            sockets_.push_back(fd);
        }
        thread_ = std::thread([this] { drip(); });
    }

    ~DrippingClients() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
        for (const int fd : sockets_) {
            ::close(fd);
        }
    }

    DrippingClients(const DrippingClients&) = delete;
    DrippingClients& operator=(const DrippingClients&) = delete;

private:
    void drip() {
        std::unique_lock lock(mutex_);
        while (!changed_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) {
            for (const int fd : sockets_) {
                ::send(fd, "a", 1, MSG_NOSIGNAL);
            }
        }
    }

    std::vector<int> sockets_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace

// Eight slow connections used to take every worker of the service, so nobody else was answered,
// and a stop waited for them for ever.
TEST(DemoServiceHostileClients, LoginIsAnsweredAndStopEndsAtOnceWhileEightClientsDrip) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcess process;
    const QString base =
        testsupport::startDemoServiceProcess(process, {"--data", data.path(), "--no-ftp"});
    ASSERT_FALSE(base.isEmpty());
    DrippingClients slow(QUrl(base).port(), 8);

    const Reply login =
        get(base, loginTarget("VQR1000000001", "100001", "1234"), {}, std::chrono::seconds(1));
    EXPECT_TRUE(login.answered) << "no answer within a second";
    EXPECT_EQ(login.body, "OK");

    process.terminate();
    EXPECT_TRUE(process.waitForFinished(1000)) << "the service did not stop within a second";
    process.kill();
    process.waitForFinished();
}

// A request body, which no address of the service takes, used to be read into memory whatever its
// size.
TEST(DemoServiceHostileClients, RefusesALargeRequestBody) {
    testsupport::DemoService service({"--no-ftp"});
    ASSERT_TRUE(service.isReady());
    httplib::Client client("127.0.0.1", QUrl(service.baseUrl()).port());
    client.set_read_timeout(30);

    const auto result =
        client.Post("/main/LoginChkNew1.php", std::string(1024 * 1024, 'a'), "text/plain");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
}
