#pragma once

#include "DemoService.h"

#include <QImage>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Plain HTTP access to the demo service for its own tests.
namespace demohttp {

struct Reply {
    bool answered = false; // false: no complete reply (refused, cut, timed out)
    int status = 0;
    std::string body;
    std::string contentType;
    std::string authenticate; // the WWW-Authenticate header
};

// A Basic account; an empty user sends none.
struct Account {
    std::string user;
    std::string password;
};

// GET of a target sent exactly as given (nothing re-encoded) to the service at baseUrl, with
// the account when one is given. No reply when connecting or any wait for the reply takes
// longer than the time-out.
Reply get(const QString& baseUrl, const std::string& target, const Account& account = {},
          std::chrono::seconds timeout = std::chrono::seconds(30));

inline Reply get(const testsupport::DemoService& service, const std::string& target) {
    return get(service.baseUrl(), target);
}

// A value percent-encoded as a URI component, the way the client sends every query value.
std::string encoded(const QString& value);

// The login request for the three values.
std::string loginTarget(const QString& cid, const QString& userid, const QString& password);

QString fromShiftJis(const std::string& bytes);

// Starts the service (without FTP or test hooks) on the data folder, runs the step with its base
// URL, and stops it; for what must outlive a restart.
void runServiceOn(const QString& dataDir, const std::function<void(const QString&)>& step);

// Runs SQL on a database file (of a service that is not running); false (and the reason as a
// failure) when it fails.
bool runSql(const QString& file, const QString& sql);

// --- Cameras -------------------------------------------------------------------------------

// A camera of the demo data: its ID, its account and the port its database row states.
struct DemoCamera {
    QString id;
    Account account;
    int port = 0;

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port); }
};

DemoCamera camera(const testsupport::DemoService& service, const QString& id);

// The administrator account the service hands to the client for the audio query.
Account adminAccount(const testsupport::DemoService& service);

// What the camera's test path tells about it: "pan", "tilt", "zoom", "autofocus", "focus",
// "brightness", "preset"; and for each stream it made, "feed WxH Q" to
// "viewers=N producing=0|1 frames=N".
std::map<std::string, std::string> cameraState(const DemoCamera& camera);

// Sends commands with the camera account; false when one was not answered with 200.
bool command(const DemoCamera& camera, const std::vector<std::string>& directions);

// Home position, automatic focus, standard brightness.
void resetCamera(const DemoCamera& camera);

struct StreamFrame {
    uint64_t number = 0; // the frame's number in its feed
    int64_t timeMs = 0;  // when the camera drew it
    std::chrono::steady_clock::time_point arrived;
    std::string jpeg;
};

// Called with each frame as it arrives and the number of frames so far.
using FrameWatcher = std::function<void(const StreamFrame&, size_t)>;

// Reads frames from a camera's MJPEG stream until it has count of them, nothing came for
// silenceSeconds, or the stream ended; then leaves.
std::vector<StreamFrame> readFrames(const DemoCamera& camera, const std::string& target,
                                    size_t count, int silenceSeconds = 20,
                                    const FrameWatcher& watcher = {});

QImage decodeJpeg(const std::string& jpeg);

} // namespace demohttp
