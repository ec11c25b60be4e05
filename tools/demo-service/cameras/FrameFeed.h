#pragma once

#include <QSize>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace demo {

class ServiceClock;

// One encoded frame of a stream, shared by everyone who sends it.
struct Frame {
    uint64_t number = 0; // counts up from 1 for each frame the feed sent to its viewers
    std::chrono::system_clock::time_point time; // the start of its period, in service time
    std::string jpeg;
};

// The frames of one camera at one size and quality. Service time is cut into periods, and a
// period's frame is drawn and encoded once, by whoever needs it first: the feed's own thread,
// which draws the current period's frame at a steady rate while anybody watches and ends as
// soon as the last viewer leaves, or a recording that asks for the frame of a time. Everyone
// gets the same encoded bytes.
class FrameFeed {
public:
    // Makes one JPEG picture at the time given.
    using Painter = std::function<std::string(std::chrono::system_clock::time_point)>;

    FrameFeed(Painter painter, std::chrono::milliseconds period, const ServiceClock& clock);
    // Stops the thread; no viewer may be left waiting.
    ~FrameFeed();
    FrameFeed(const FrameFeed&) = delete;
    FrameFeed& operator=(const FrameFeed&) = delete;

    // A viewer of the feed while it lives: it starts the feed if it was idle.
    class Viewer {
    public:
        explicit Viewer(FrameFeed& feed);
        ~Viewer();
        Viewer(const Viewer&) = delete;
        Viewer& operator=(const Viewer&) = delete;

        // The next frame after the ones this viewer had, waiting at most the time given;
        // nothing when none came in time or the feed is stopping.
        std::shared_ptr<const Frame> next(std::chrono::milliseconds wait);
        // True as soon as the feed stops, waiting at most the time given.
        bool stoppedWithin(std::chrono::milliseconds wait);

    private:
        FrameFeed& feed_;
        uint64_t seen_ = 0;
    };

    // The frame of the period that holds the service time, drawn now unless it was already; the
    // frame of the newest period is also the one the viewers get.
    std::shared_ptr<const Frame> frameAt(std::chrono::system_clock::time_point time);

    // Ends every wait and the thread (the service is stopping).
    void stop();

    int viewers() const;
    bool producing() const;
    uint64_t framesMade() const;

private:
    void produce();

    const Painter painter_;
    const std::chrono::milliseconds period_;
    const ServiceClock& clock_;
    // One drawing at a time: a period is drawn once, and the painter keeps its scene.
    std::mutex drawing_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool running_ = false;
    bool stopping_ = false;
    int viewers_ = 0;
    uint64_t made_ = 0;
    std::shared_ptr<const Frame> latest_;
};

} // namespace demo
