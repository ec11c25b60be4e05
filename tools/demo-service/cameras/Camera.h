#pragma once

#include "CameraPicture.h"
#include "CameraState.h"
#include "FrameFeed.h"

#include <QSize>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>

#include <httplib.h>

namespace demo {

class HttpService;
class ServiceClock;

// What a camera is told about itself when the service starts.
struct CameraSetup {
    std::string companyId;
    CameraLabel label;
    std::string user; // the camera account
    std::string password;
    std::string type; // model code: above 1 stores presets with Set?Func=PresetName
    bool audioOutput = false;
    std::string adminUser; // the administrator account, for the audio query
    std::string adminPassword;
    int frameRate = 10;
    bool testHooks = false;
};

// What goes wrong with a camera, as tests and benchmarks set it: its streams hold open without a
// picture (frozen), every connection is cut (dropped), no connection is taken at all (refused),
// each stream's first picture comes only kSlowFirstPicture after its request, as over a store's
// slow line (slow), or nothing (the camera is back).
enum class Outage { none, frozen, dropped, refused, slow };
constexpr std::chrono::milliseconds kSlowFirstPicture(6000);

// One simulated network camera on its own 127.0.0.1 port. Every request needs Basic
// authentication: the administrator account for "Get" (the audio query), the camera account for
// everything else. It goes into the web server's request record with the account used, and a
// fault set for "/camera/" + camera ID + path replaces or, for the stream, stalls the answer.
// Paths: nphControlCamera, nphPresetNameCheck (models up to 1), Set?Func=PresetName (models
// above 1), Get?Func=AudioSetup&Kind=1, ImageViewer, nphMotionJpeg, SnapshotJPEG (a still
// picture) and nphAudio (the sound the sound page plays); with test hooks /_test/state.
class Camera {
public:
    Camera(CameraSetup setup, HttpService& web, const ServiceClock& clock);
    // Stops serving and every stream.
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Binds a free port on the loopback address host and returns it; throws on failure.
    int bind(const std::string& host);
    // Serves on a thread of its own.
    void start();

    const std::string& id() const { return setup_.label.id; }
    const std::string& name() const { return setup_.label.name; }
    const std::string& user() const { return setup_.user; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }
    // The current picture as a JPEG.
    std::string still(QSize size, int quality);
    // The frames a second of its stream.
    int frameRate() const { return setup_.frameRate; }
    // The stream's frame for the service time: the one its viewers get, drawn now when none did.
    std::shared_ptr<const Frame> frameAt(QSize size, int quality,
                                         std::chrono::system_clock::time_point time);
    // True while a stall fault holds the camera's stream for a watcher that had the frames given.
    bool stalledAfter(int frames) const;
    // Starts or ends an outage. Dropping or refusing ends every stream at once; refusing closes
    // the camera's port until the camera is back on it.
    void setOutage(Outage outage);

private:
    enum class Grant { refused, camera, admin };
    using FeedKey = std::tuple<int, int, int>; // width, height, quality

    void handle(const httplib::Request& req, httplib::Response& res);
    Grant grantOf(const httplib::Request& req, std::string& user) const;
    // How the request record names the account: none, refused, camera or admin.
    static std::string grantText(const httplib::Request& req, Grant grant);
    void control(const httplib::Request& req, httplib::Response& res);
    void presetNameCheck(const httplib::Request& req, httplib::Response& res);
    void setFunction(const httplib::Request& req, httplib::Response& res);
    void storePreset(const std::string& number, httplib::Response& res);
    void audioSetup(const httplib::Request& req, httplib::Response& res);
    void audio(const httplib::Request& req, httplib::Response& res);
    void viewer(const httplib::Request& req, httplib::Response& res);
    void stream(const httplib::Request& req, httplib::Response& res);
    void snapshot(const httplib::Request& req, httplib::Response& res);
    void testState(httplib::Response& res);
    bool hasSetPresetForm() const;
    FrameFeed& feedFor(QSize size, int quality);
    std::string faultKey(const std::string& path) const;
    // True while a stream that sent the frames given must hold its next one.
    bool holding(int frames) const;
    void stopListening();

    const CameraSetup setup_;
    HttpService& web_;
    const ServiceClock& clock_;
    mutable std::mutex mutex_; // guards state_, version_ and feeds_
    CameraState state_;
    uint64_t version_ = 0; // counts state changes, so streams redraw their scene only then
    std::map<FeedKey, std::unique_ptr<FrameFeed>> feeds_;
    httplib::Server server_;
    std::thread listener_;
    std::string host_;
    int port_ = 0;
    bool listenEnded_ = false;
    std::mutex listenMutex_;
    std::atomic<Outage> outage_ = Outage::none;
    std::mutex outageMutex_; // one change of outage at a time: refusing and coming back rebind
};

} // namespace demo
