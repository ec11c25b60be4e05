#include "FrameFeed.h"

#include "common/ServiceClock.h"

namespace demo {

using std::chrono::system_clock;

namespace {

// The start of the period that holds the time.
system_clock::time_point periodStart(system_clock::time_point time,
                                     std::chrono::milliseconds period) {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
    return system_clock::time_point(sinceEpoch - sinceEpoch % period);
}

} // namespace

FrameFeed::FrameFeed(Painter painter, std::chrono::milliseconds period, const ServiceClock& clock)
    : painter_(std::move(painter)), period_(period), clock_(clock) {}

FrameFeed::~FrameFeed() {
    stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void FrameFeed::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

FrameFeed::Viewer::Viewer(FrameFeed& feed) : feed_(feed) {
    std::lock_guard lock(feed_.mutex_);
    ++feed_.viewers_;
    if (feed_.running_ || feed_.stopping_) {
        return;
    }
    // A thread that found no viewer has already left its loop (running_ is false), so the
    // join only collects it.
    if (feed_.thread_.joinable()) {
        feed_.thread_.join();
    }
    feed_.running_ = true;
    feed_.thread_ = std::thread([&feed = feed_] { feed.produce(); });
}

FrameFeed::Viewer::~Viewer() {
    {
        std::lock_guard lock(feed_.mutex_);
        --feed_.viewers_;
    }
    feed_.changed_.notify_all();
}

std::shared_ptr<const Frame> FrameFeed::Viewer::next(std::chrono::milliseconds wait) {
    std::unique_lock lock(feed_.mutex_);
    const bool fresh = feed_.changed_.wait_for(lock, wait, [this] {
        return feed_.stopping_ || (feed_.latest_ && feed_.latest_->number > seen_);
    });
    if (!fresh || feed_.stopping_) {
        return nullptr;
    }
    seen_ = feed_.latest_->number;
    return feed_.latest_;
}

bool FrameFeed::Viewer::stoppedWithin(std::chrono::milliseconds wait) {
    std::unique_lock lock(feed_.mutex_);
    return feed_.changed_.wait_for(lock, wait, [this] { return feed_.stopping_; });
}

std::shared_ptr<const Frame> FrameFeed::frameAt(system_clock::time_point time) {
    const auto start = periodStart(time, period_);
    std::lock_guard drawing(drawing_);
    {
        std::lock_guard lock(mutex_);
        if (latest_ && latest_->time == start) {
            return latest_;
        }
    }
    auto frame = std::make_shared<Frame>();
    frame->time = start;
    frame->jpeg = painter_(start);
    {
        std::lock_guard lock(mutex_);
        // A recording behind the viewers gets a frame of its own; the viewers keep the newest.
        if (latest_ && latest_->time > start) {
            return frame;
        }
        frame->number = ++made_;
        latest_ = frame;
    }
    changed_.notify_all();
    return frame;
}

void FrameFeed::produce() {
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (viewers_ == 0 || stopping_) {
                // The next viewer must not get a picture from before the pause.
                latest_.reset();
                running_ = false;
                return;
            }
        }
        const auto now = clock_.now();
        frameAt(now);
        // The next frame when the next period starts; on a clock that runs fast, one period of
        // real time later, so viewers get frames at the camera's rate and no faster.
        const auto untilNext = periodStart(now, period_) + period_ - now;
        const auto wait = clock_.rate() > 1
                              ? std::chrono::duration_cast<std::chrono::nanoseconds>(period_)
                              : std::chrono::duration_cast<std::chrono::nanoseconds>(untilNext) +
                                    std::chrono::milliseconds(1);
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, wait, [this] { return viewers_ == 0 || stopping_; });
    }
}

int FrameFeed::viewers() const {
    std::lock_guard lock(mutex_);
    return viewers_;
}

bool FrameFeed::producing() const {
    std::lock_guard lock(mutex_);
    return running_;
}

uint64_t FrameFeed::framesMade() const {
    std::lock_guard lock(mutex_);
    return made_;
}

} // namespace demo
