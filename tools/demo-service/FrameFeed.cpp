#include "FrameFeed.h"

namespace demo {

FrameFeed::FrameFeed(Painter painter, std::chrono::milliseconds period)
    : painter_(std::move(painter)), period_(period) {}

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

void FrameFeed::produce() {
    auto due = std::chrono::steady_clock::now();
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
        auto frame = std::make_shared<Frame>();
        frame->time = std::chrono::system_clock::now();
        frame->jpeg = painter_(frame->time);
        {
            std::lock_guard lock(mutex_);
            frame->number = ++made_;
            latest_ = std::move(frame);
        }
        changed_.notify_all();
        // A steady rate: the next frame is due one period after this one was, unless drawing
        // fell so far behind that catching up would send a burst.
        due += period_;
        const auto now = std::chrono::steady_clock::now();
        if (due < now - period_) {
            due = now;
        }
        std::unique_lock lock(mutex_);
        changed_.wait_until(lock, due, [this] { return viewers_ == 0 || stopping_; });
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
