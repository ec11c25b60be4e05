/*
 * Turns a test's fault into a response body and keeps the faults by path behind one mutex, so
 * request threads can look them up while tests change them.
 */
#include "Faults.h"

#include "StopSignal.h"

#include <httplib.h>

namespace demo {

namespace {

// How much of an endless body one write hands over when it does not drip.
constexpr size_t kEndlessBlock = 64 * 1024;

} // namespace

void setFaultBody(const Fault& fault, std::string body, const std::string& type,
                  StopSignal& stopSignal, httplib::Response& res) {
    if (!fault.endless && fault.dripMs == 0) {
        res.set_content(body, type);
        return;
    }
    // The pieces index the body modulo its size, so an empty body becomes one space rather than
    // dividing by zero.
    if (body.empty()) {
        body.push_back(' ');
    }
    const std::chrono::milliseconds drip(fault.dripMs);
    // The next piece from offset on: one byte when dripping, else a block of the repeated body.
    auto piece = [body, drip, &stopSignal](size_t offset, httplib::DataSink& sink) {
        // No wait comes before the first byte; a stop during the wait ends the body.
        if (offset > 0 && drip.count() > 0 && !stopSignal.waitFor(drip)) {
            return false;
        }
        if (!stopSignal.waitFor(std::chrono::milliseconds(0))) {
            return false;
        }
        // Indices wrap around the body: with body "ab" at offset 3, one dripped byte is body[1],
        // 'b'.
        const size_t length = drip.count() > 0 ? 1 : kEndlessBlock;
        std::string data(length, '\0');
        for (size_t i = 0; i < length; ++i) {
            data[i] = body[(offset + i) % body.size()];
        }
        return sink.write(data.data(), data.size());
    };
    if (fault.endless) {
        res.set_chunked_content_provider(type, piece);
    } else {
        // Only a dripping body gets here, so each call sends one byte, whatever length the library
        // asks for.
        res.set_content_provider(body.size(), type,
                                 [piece](size_t offset, size_t, httplib::DataSink& sink) {
                                     return piece(offset, sink);
                                 });
    }
}

void Faults::set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = std::move(fault);
}

void Faults::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// Returns a copy, which stays valid after the lock is released and after a later set or clear.
std::optional<Fault> Faults::find(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = faults_.find(path);
    if (found == faults_.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace demo
