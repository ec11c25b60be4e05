/*
 * Emulates a network camera on its own HTTP server, with Basic authentication for a camera account
 * and an admin account. It serves pan, tilt and preset control, preset storage in two
 * model-dependent forms, an audio setup reply with a chime, a viewer page, snapshots and multipart
 * JPEG streams. handle records each request with the web service, applies outages and faults,
 * checks the grant and dispatches. Control changes bump version_, which the frame feeds, one per
 * size and quality, compare to know when to redraw. setOutage stops the listener for a refused
 * outage and binds the same port again afterwards.
 */
#include "Camera.h"

#include "JpegEncoder.h"
#include "LivePages.h"
#include "common/Decimal.h"
#include "common/ServiceClock.h"
#include "common/Timestamp.h"
#include "server/Compression.h"
#include "server/HttpService.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <sys/socket.h>

namespace demo {
namespace {

using httplib::Request;
using httplib::Response;

constexpr const char* plainText = "text/plain";
constexpr const char* boundary = "kanshiroframe";
// How long a stream waits for a frame before it looks again whether the service is stopping.
constexpr std::chrono::milliseconds frameWait(500);
// How often a stalled stream looks whether its fault was cleared.
constexpr std::chrono::milliseconds stallPoll(50);
// Snapshots always come at this size and quality; the request's parameters are not read.
constexpr QSize stillSize(640, 480);
constexpr int stillQuality = 90;

// Every plain-text reply ends in CR LF: "OK" is sent as "OK\r\n".
void answer(Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\r\n", plainText);
}

// "WxH" with each side within the sizes a camera offers.
std::optional<QSize> resolution(std::string_view text) {
    // Splits at the first x: "640x480" gives width 640 and height 480, while a text with no x,
    // such as "640", is refused.
    const size_t x = text.find('x');
    if (x == text.npos) {
        return std::nullopt;
    }
    const auto width = decimalValue(text.substr(0, x), 16, 1280);
    const auto height = decimalValue(text.substr(x + 1), 16, 960);
    if (!width || !height) {
        return std::nullopt;
    }
    return QSize(*width, *height);
}

std::optional<int> jpegQuality(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 3> qualities = {{
        {"Motion", 60},
        {"Standard", 75},
        {"Clarity", 90},
    }};
    // Names must match exactly: "Standard" gives 75, while "standard" is refused.
    for (const auto& [quality, value] : qualities) {
        if (quality == name) {
            return value;
        }
    }
    return std::nullopt;
}

// Two seconds of a soft two-tone chime as 8 kHz 16-bit mono WAV: what the camera's microphone
// hears in the demo.
const std::string& chime() {
    // Built once, on first use, and shared by every audio reply.
    static const std::string wav = [] {
        constexpr uint32_t rate = 8000;
        constexpr uint32_t samples = 2 * rate;
        std::string data;
        auto put = [&data](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) {
                data += static_cast<char>((value >> (8 * i)) & 0xff);
            }
        };
        data += "RIFF";
        // The RIFF size is 36 header bytes plus the data: 16,000 samples at two bytes each give
        // 32,000, so 32,036.
        put(36 + 2 * samples, 4);
        data += "WAVEfmt ";
        put(16, 4);
        put(1, 2); // PCM
        put(1, 2); // mono
        put(rate, 4);
        // Byte rate 16,000 (8,000 samples a second, two bytes each), then block align 2 and 16
        // bits a sample.
        put(2 * rate, 4);
        put(2, 2);
        put(16, 2);
        data += "data";
        put(2 * samples, 4);
        for (uint32_t i = 0; i < samples; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The first second is 660 Hz, the second 440 Hz; fade falls from 1 toward 0 within
            // each second, and the peak of 4000 stays well inside the 16-bit range.
            const double tone = i < samples / 2 ? 660.0 : 440.0;
            const double fade = 1.0 - std::fmod(t, 1.0);
            const auto sample =
                static_cast<int16_t>(4000 * fade * std::sin(2 * std::numbers::pi * tone * t));
            // Going through uint16_t writes negative samples in two's complement, low byte first.
            put(static_cast<uint16_t>(sample), 2);
        }
        return data;
    }();
    return wav;
}

} // namespace

Camera::Camera(CameraSetup setup, HttpService& web, const ServiceClock& clock)
    : setup_(std::move(setup)), web_(web), clock_(clock) {
    // Each connection serves a single request.
    server_.set_keep_alive_max_count(1);
    server_.set_socket_options([](socket_t socket) {
        const int yes = 1;
        // SO_REUSEADDR lets setOutage bind the same port again after a refused outage.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // A throwing handler is logged with the camera and path and answered with status 500.
    server_.set_exception_handler([this](const Request& req, Response& res, std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& error) {
            std::cerr << "kanshiro-demo-service: camera " << id() << " " << req.path << ": "
                      << error.what() << std::endl;
        }
        res.status = 500;
    });
    // Every GET path goes through handle; compressReply then works on whatever reply handle left.
    server_.Get(".*", [this](const Request& req, Response& res) {
        handle(req, res);
        compressReply(req, res);
    });
}

Camera::~Camera() {
    {
        // The feeds are stopped under mutex_ before the listener is stopped and joined.
        std::lock_guard lock(mutex_);
        for (auto& [key, feed] : feeds_) {
            feed->stop();
        }
    }
    stopListening();
}

void Camera::stopListening() {
    if (listener_.joinable()) {
        // The server's stop only ends a loop that is running: wait for it to start if it has not.
        while (!server_.is_running()) {
            {
                std::lock_guard lock(listenMutex_);
                if (listenEnded_) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server_.stop();
        listener_.join();
    }
}

int Camera::bind(const std::string& host) {
    host_ = host;
    // The system picks the port; host and port are kept so setOutage can bind both again.
    port_ = server_.bind_to_any_port(host_);
    if (port_ <= 0) {
        throw std::runtime_error("camera " + id() + " cannot listen on " + host_);
    }
    return port_;
}

void Camera::start() {
    {
        std::lock_guard lock(listenMutex_);
        // Reset before the thread starts so stopListening does not see an end flag left from an
        // earlier run.
        listenEnded_ = false;
    }
    listener_ = std::thread([this] {
        // Blocks until the server stops; the flag is set only after it returns.
        server_.listen_after_bind();
        std::lock_guard lock(listenMutex_);
        listenEnded_ = true;
    });
}

std::string Camera::faultKey(const std::string& path) const {
    // For the snapshot path this gives "/camera/" + id() + "/SnapshotJPEG", the key tests set
    // faults under.
    return "/camera/" + id() + path;
}

std::string Camera::grantText(const Request& req, Grant grant) {
    // Without the header the record says none, whatever grantOf returned.
    if (!req.has_header("Authorization")) {
        return "none";
    }
    switch (grant) {
    case Grant::camera:
        return "camera";
    case Grant::admin:
        return "admin";
    case Grant::refused:
        break;
    }
    return "refused";
}

Camera::Grant Camera::grantOf(const Request& req, std::string& user) const {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view basic = "Basic ";
    if (!header.starts_with(basic)) {
        return Grant::refused;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(header.substr(basic.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return Grant::refused;
    }
    const std::string account = decoded.decoded.toStdString();
    const size_t colon = account.find(':');
    // The user is kept even on refusal, so the request record names who tried; with no colon the
    // whole text is the user and the password is empty.
    user = account.substr(0, colon);
    const std::string password = colon == account.npos ? std::string() : account.substr(colon + 1);
    if (user == setup_.user && password == setup_.password) {
        return Grant::camera;
    }
    // The camera account is tried first, so if both accounts share user and password the grant is
    // camera.
    if (user == setup_.adminUser && password == setup_.adminPassword) {
        return Grant::admin;
    }
    return Grant::refused;
}

void Camera::handle(const Request& req, Response& res) {
    // Test paths are answered before recording, so they never appear in the request log, and they
    // give 404 unless test hooks are on.
    if (req.path.starts_with("/_test/")) {
        if (setup_.testHooks && req.path == "/_test/state") {
            testState(res);
        } else {
            res.status = 404;
        }
        return;
    }
    std::string user;
    const Grant grant = grantOf(req, user);
    const size_t question = req.target.find('?');
    // Every other request is recorded, unknown paths and refused ones included, with the query
    // split off at the first question mark.
    web_.record({req.method, req.target.substr(0, question),
                 question == std::string::npos ? std::string() : req.target.substr(question + 1),
                 currentTimestamp(), id(), user, grantText(req, grant)});

    using Handler = void (Camera::*)(const Request&, Response&);
    struct Path {
        std::string_view path;
        Grant needs;
        Handler handler;
    };
    static constexpr std::array<Path, 8> paths = {{
        {"/nphControlCamera", Grant::camera, &Camera::control},
        {"/nphPresetNameCheck", Grant::camera, &Camera::presetNameCheck},
        {"/Set", Grant::camera, &Camera::setFunction},
        {"/Get", Grant::admin, &Camera::audioSetup},
        {"/ImageViewer", Grant::camera, &Camera::viewer},
        {"/nphMotionJpeg", Grant::camera, &Camera::stream},
        {"/SnapshotJPEG", Grant::camera, &Camera::snapshot},
        {"/nphAudio", Grant::camera, &Camera::audio},
    }};
    const auto path = std::find_if(paths.begin(), paths.end(),
                                   [&req](const Path& p) { return p.path == req.path; });
    if (path == paths.end()) {
        answer(res, 404, "Not Found");
        return;
    }
    // A dropped camera cuts the connection on every known path, before faults and authentication
    // are looked at.
    if (outage_ == Outage::dropped) {
        Fault cut;
        cut.cut = true;
        web_.replyWithFault(cut, req, res);
        return;
    }
    const auto fault = web_.fault(faultKey(req.path));
    // A stall fault on the stream is left to stream, which sends frames until the count is
    // reached; any other fault replaces the reply here.
    if (fault && !(req.path == "/nphMotionJpeg" && fault->stallAfter >= 0)) {
        web_.replyWithFault(*fault, req, res);
        return;
    }
    // The grant must match exactly: admin credentials are refused on camera paths, and camera
    // credentials on /Get.
    if (grant != path->needs) {
        res.set_header("WWW-Authenticate", "Basic realm=\"" + id() + "\"");
        answer(res, 401, "Unauthorized");
        return;
    }
    (this->*path->handler)(req, res);
}

bool Camera::hasSetPresetForm() const {
    // A type of 2 or more uses the /Set form; type 1, type 0 or a non-numeric type uses
    // /nphPresetNameCheck.
    const auto type = decimalValue(setup_.type, 0, 1000000);
    return type && *type > 1;
}

void Camera::control(const Request& req, Response& res) {
    const std::string direction = req.get_param_value("Direction");
    // The lock is held through the change and the version bump, so a painting feed sees both or
    // neither.
    std::lock_guard lock(mutex_);
    if (direction == "Preset") {
        const auto number = presetNumber(req.get_param_value("Data"));
        if (req.get_param_value("PresetOperation") != "Move" || !number) {
            answer(res, 400, "Bad preset");
            return;
        }
        state_.moveToPreset(*number);
    } else if (!state_.applyDirection(direction)) {
        answer(res, 404, "Unknown direction");
        return;
    }
    // Bumped only on success; each feed redraws its scene when version_ differs from the version
    // it last drew.
    ++version_;
    answer(res, 200, "OK");
}

// Each model knows one way of storing a preset and refuses the other one.
void Camera::presetNameCheck(const Request& req, Response& res) {
    if (hasSetPresetForm()) {
        answer(res, 400, "Not supported by this model");
        return;
    }
    // The preset number comes from Data here and from Kind in setFunction; both end in
    // storePreset.
    storePreset(req.get_param_value("Data"), res);
}

void Camera::setFunction(const Request& req, Response& res) {
    if (req.get_param_value("Func") != "PresetName") {
        answer(res, 404, "Not Found");
    } else if (!hasSetPresetForm()) {
        answer(res, 400, "Not supported by this model");
    } else {
        storePreset(req.get_param_value("Kind"), res);
    }
}

void Camera::storePreset(const std::string& number, Response& res) {
    const auto preset = presetNumber(number);
    if (!preset) {
        answer(res, 400, "Bad preset");
        return;
    }
    // The number is parsed before locking, so a bad one is refused without touching the state.
    std::lock_guard lock(mutex_);
    state_.storePreset(*preset);
    answer(res, 200, "OK");
}

void Camera::audioSetup(const Request& req, Response& res) {
    if (req.get_param_value("Func") != "AudioSetup" || req.get_param_value("Kind") != "1") {
        answer(res, 404, "Not Found");
        return;
    }
    answer(res, 200,
           std::string("Kind:1\r\nInputEnable:1\r\nOutputEnable:") +
               (setup_.audioOutput ? "1" : "0") + "\r\nOutputVolume:5");
}

void Camera::audio(const Request&, Response& res) {
    if (setup_.audioOutput) {
        res.set_content(chime(), "audio/wav");
    } else {
        answer(res, 403, "Audio output is off");
    }
}

void Camera::viewer(const Request& req, Response& res) {
    const auto size = resolution(req.get_param_value("Resolution"));
    const std::string quality = req.get_param_value("Quality");
    // The quality name is checked here but handed on as text for the page.
    if (req.get_param_value("Mode") != "Motion" || !size || !jpegQuality(quality)) {
        answer(res, 400, "Bad viewer request");
        return;
    }
    res.set_content(imageViewerPage(setup_.label.name, *size, quality), "text/html; charset=UTF-8");
}

FrameFeed& Camera::feedFor(QSize size, int quality) {
    std::lock_guard lock(mutex_);
    // One feed per width, height and quality, made on the first request for that combination.
    auto& feed = feeds_[{size.width(), size.height(), quality}];
    if (!feed) {
        struct Scene {
            uint64_t version = 0;
            QImage picture;
        };
        auto scene = std::make_shared<Scene>();
        auto paint = [this, size, quality, scene](std::chrono::system_clock::time_point time) {
            std::unique_lock lock(mutex_);
            // The scene is redrawn only when no picture exists yet or version_ changed; the state
            // is copied under the lock and drawn after unlocking, so control requests wait only
            // for the copy.
            if (scene->picture.isNull() || scene->version != version_) {
                const CameraState state = state_;
                scene->version = version_;
                lock.unlock();
                scene->picture = CameraPicture::drawScene(setup_.label, state, size);
            } else {
                lock.unlock();
            }
            return CameraPicture::frameJpeg(scene->picture, time, quality);
        };
        feed = std::make_unique<FrameFeed>(
            paint, std::chrono::milliseconds(1000) / setup_.frameRate, clock_);
    }
    return *feed;
}

void Camera::stream(const Request& req, Response& res) {
    const auto size = resolution(req.get_param_value("Resolution"));
    const auto quality = jpegQuality(req.get_param_value("Quality"));
    if (!size || !quality) {
        answer(res, 400, "Bad stream request");
        return;
    }
    // The viewer lives in the provider's closure, so it lasts for as long as the stream does.
    auto viewer = std::make_shared<FrameFeed::Viewer>(feedFor(*size, *quality));
    const auto asked = std::chrono::steady_clock::now();
    res.set_header("Cache-Control", "no-store");
    res.set_content_provider(
        std::string("multipart/x-mixed-replace; boundary=") + boundary,
        [this, viewer, asked, sent = 0](size_t, httplib::DataSink& sink) mutable {
            // A stall fault or a frozen camera holds the stream until it is cleared; a slow one
            // holds its first picture back.
            while (holding(sent) ||
                   (sent == 0 && outage_ == Outage::slow &&
                    std::chrono::steady_clock::now() - asked < kSlowFirstPicture)) {
                // Returning false closes the stream once the viewer reports its feed stopped;
                // otherwise the hold is checked again.
                if (viewer->stoppedWithin(stallPoll)) {
                    return false;
                }
            }
            if (outage_ != Outage::none && outage_ != Outage::slow) {
                return false; // dropped or refused: the connection closes
            }
            std::shared_ptr<const Frame> frame;
            // Waits in 500 ms steps until a frame comes, closing the stream only if the feed
            // stopped meanwhile.
            while (!frame) {
                frame = viewer->next(frameWait);
                if (!frame && viewer->stoppedWithin(std::chrono::milliseconds(0))) {
                    return false;
                }
            }
            // Each part carries the JPEG's length, its frame number and its time in milliseconds
            // since the epoch, after a boundary line.
            const std::string head =
                std::string("--") + boundary + "\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                std::to_string(frame->jpeg.size()) +
                "\r\nX-Frame-Number: " + std::to_string(frame->number) + "\r\nX-Frame-Time: " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   frame->time.time_since_epoch())
                                   .count()) +
                "\r\n\r\n";
            // Counted before writing, so with stall_after=3 three frames go out and the next call
            // is held.
            ++sent;
            return sink.write(head.data(), head.size()) &&
                   sink.write(frame->jpeg.data(), frame->jpeg.size()) && sink.write("\r\n", 2);
        });
}

bool Camera::stalledAfter(int frames) const {
    const auto fault = web_.fault(faultKey("/nphMotionJpeg"));
    // A stall_after of -1, the hook's default, means no stall, while 0 holds the stream before its
    // first frame.
    return fault && fault->stallAfter >= 0 && frames >= fault->stallAfter;
}

bool Camera::holding(int frames) const {
    return outage_ == Outage::frozen || stalledAfter(frames);
}

void Camera::setOutage(Outage outage) {
    std::lock_guard lock(outageMutex_);
    // outageMutex_ keeps changes in order, and exchange yields the previous outage, so the
    // listener is stopped or restarted only on entering or leaving refused.
    const Outage was = outage_.exchange(outage);
    if (outage == Outage::refused && was != Outage::refused) {
        stopListening(); // the streams see the outage and end, so the server's workers finish
    } else if (was == Outage::refused && outage != Outage::refused) {
        // Reuses the host and port from bind, so the camera comes back at the same address.
        if (!server_.bind_to_port(host_, port_)) {
            throw std::runtime_error("camera " + id() + " cannot listen again on its port");
        }
        start();
    }
}

std::shared_ptr<const Frame> Camera::frameAt(QSize size, int quality,
                                             std::chrono::system_clock::time_point time) {
    return feedFor(size, quality).frameAt(time);
}

std::string Camera::still(QSize size, int quality) {
    CameraState state;
    {
        // Only the copy is taken under the lock; drawing and encoding run unlocked.
        std::lock_guard lock(mutex_);
        state = state_;
    }
    QImage picture = CameraPicture::drawScene(setup_.label, state, size);
    // The service clock's reading is drawn onto the still before it is encoded.
    CameraPicture::drawClock(picture, clock_.now());
    return encodeJpeg(picture, quality);
}

void Camera::snapshot(const Request&, Response& res) {
    res.set_content(still(stillSize, stillQuality), "image/jpeg");
}

void Camera::testState(Response& res) {
    std::lock_guard lock(mutex_);
    std::string text = "pan=" + std::to_string(state_.view.pan) +
                       "\ntilt=" + std::to_string(state_.view.tilt) +
                       "\nzoom=" + std::to_string(state_.view.zoom) +
                       "\nautofocus=" + (state_.autoFocus ? "1" : "0") +
                       "\nfocus=" + std::to_string(state_.focus) +
                       "\nbrightness=" + std::to_string(state_.brightness) +
                       "\npreset=" + std::to_string(state_.lastPreset) + "\n";
    // One line per feed: its size, quality, viewer count, whether it is producing and how many
    // frames it made.
    for (const auto& [key, feed] : feeds_) {
        const auto& [width, height, quality] = key;
        text += "feed " + std::to_string(width) + "x" + std::to_string(height) + " " +
                std::to_string(quality) + " viewers=" + std::to_string(feed->viewers()) +
                " producing=" + (feed->producing() ? "1" : "0") +
                " frames=" + std::to_string(feed->framesMade()) + "\n";
    }
    res.set_content(text, plainText);
}

} // namespace demo
