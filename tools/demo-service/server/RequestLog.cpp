/*
 * Keeps the recorded requests in a mutex-guarded deque that drops the oldest entry when full, and
 * writes them out as tab-separated lines.
 */
#include "RequestLog.h"

namespace demo {
namespace {

constexpr size_t recordLimit = 10000;

} // namespace

void RequestLog::add(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    // add is the only way in and keeps the size at most recordLimit, so == suffices: the 10,001st
    // request pushes out the first.
    if (requests_.size() == recordLimit) {
        requests_.pop_front();
    }
    requests_.push_back(std::move(request));
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

std::string RequestLog::text() const {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const auto& request : requests_) {
        text += request.method + '\t' + request.path + '\t' + request.rawQuery + '\t' +
                request.time + '\t' + request.camera + '\t' + request.account + '\t' +
                request.grant + '\n';
    }
    return text;
}

} // namespace demo
