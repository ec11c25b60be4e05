/*
 * Runs the recording schedule. A scheduler thread wakes at each minute of the service clock, looks
 * up the timer and weekday bookings due in that minute, and starts one thread per booking and
 * minute. Each such thread takes the camera's pictures at the booking's rate into an AVI in the
 * store's work folder, keeps the first picture as a still and hands both to the RecordingStore.
 * The scheduler joins finished threads on its next pass, and the destructor stops the clock so
 * that every wait ends.
 */
#include "Recorder.h"

#include "AviWriter.h"
#include "cameras/CameraFleet.h"
#include "common/FileIo.h"
#include "common/ServiceClock.h"
#include "server/HttpService.h"
#include "server/TestHooks.h"
#include "store/Database.h"

#include <iostream>
#include <optional>

namespace demo {
namespace {

using namespace std::chrono;
using TimePoint = system_clock::time_point;

// After a jump of the clock, at most this many minutes before the current one are still
// recorded; the ones before are past.
constexpr int catchUpMinutes = 2;
// The highest rate the clock test hook accepts.
constexpr int highestClockRate = 3600;

TimePoint minuteStart(TimePoint time) {
    return time_point_cast<minutes>(time);
}

RecordingSettings settingsOf(const Row& row, size_t first) {
    // Reads frcnt, size and quality from three consecutive columns; std::stoi throws on a value
    // that is not a number.
    return {std::stoi(row[first]), std::stoi(row[first + 1]), std::stoi(row[first + 2])};
}

} // namespace

QSize pictureSize(int sizeCode) {
    // Code 1 gives 320x240; every other code, including 0 and unknown ones, gives 640x480.
    return sizeCode == 1 ? QSize(320, 240) : QSize(640, 480);
}

int jpegQualityOf(int qualityCode) {
    switch (qualityCode) {
    case 1:
        return 75;
    case 2:
        return 60;
    default:
        return 90;
    }
}

Recorder::Recorder(Database& db, RecordingStore& store, CameraFleet& cameras, ServiceClock& clock)
    : db_(db), store_(store), cameras_(cameras), clock_(clock) {
    scheduler_ = std::thread([this] { schedule(); });
}

// The clock is stopped first so that sleeping threads wake. The scheduler is joined before the
// sessions because it is the only thread that adds to the list.
Recorder::~Recorder() {
    clock_.stop();
    scheduler_.join();
    for (Session& session : sessions_) {
        session.thread.join();
    }
}

void Recorder::schedule() {
    std::optional<TimePoint> last;
    while (true) {
        reap();
        const TimePoint current = minuteStart(clock_.now());
        // Minutes missed since the last pass are caught up. From 10:00 to 10:02, the pass records
        // 10:01 and 10:02. A jump from 10:00 to 10:05 (four minutes behind), or back in time,
        // records only 10:05.
        TimePoint first = last ? *last + minutes(1) : current;
        if (first > current || current - first > minutes(catchUpMinutes)) {
            first = current;
        }
        for (TimePoint minute = first; minute <= current; minute += minutes(1)) {
            startDue(minute);
        }
        last = current;
        // The loop ends only when sleepUntil answers false.
        if (!clock_.sleepUntil(current + minutes(1))) {
            return;
        }
    }
}

void Recorder::startDue(TimePoint minute) {
    const std::string stamp = localText(minute, "%Y%m%d%H%M");
    // The stamp has the form yyyymmddHHMM, so its last four digits are the time of day compared
    // with a weekday booking's frtime and totime.
    const std::string timeOfDay = stamp.substr(8);
    const char* const columns = "b.id, b.camid, b.frcnt, b.size, b.quality";
    const std::string cameraJoin =
        " b JOIN cameras c ON c.cid = b.cid AND c.camid = b.camid WHERE c.recmode = 1 AND ";
    // Digit stamps of equal length compare in time order. So a timer booking is due from its start
    // minute up to, but not including, its end minute.
    for (const Row& row :
         db_.rows(std::string("SELECT ") + columns + " FROM timer_bookings" + cameraJoin +
                      "b.recstatus IN (0, 3) AND b.frtime <= ? AND ? < b.totime",
                  {stamp, stamp})) {
        start({{false, row[0]}, row[1], minute, settingsOf(row, 2)});
    }
    for (const Row& row :
         db_.rows(std::string("SELECT ") + columns + " FROM weekday_bookings" + cameraJoin +
                      "b.youbi = ? AND b.frtime <= ? AND ? < b.totime",
                  {localText(minute, "%w"), timeOfDay, timeOfDay})) {
        start({{true, row[0]}, row[1], minute, settingsOf(row, 2)});
    }
}

void Recorder::start(Job job) {
    const std::string stamp = localText(job.minute, "%Y%m%d%H%M");
    // The tag joins the booking kind, id and minute. A minute met again while its session still
    // runs therefore starts no second one, and holdsMinute skips minutes already stored.
    const std::string tag = (job.key.weekday ? "W" : "T") + job.key.id + "/" + stamp;
    for (const Session& session : sessions_) {
        if (session.tag == tag) {
            return;
        }
    }
    if (store_.holdsMinute(job.key, stamp)) {
        return;
    }
    // std::list keeps each element at its address while others are added or erased, so the thread
    // may hold a reference to its session. Its atomic member also leaves Session unmovable.
    Session& session = sessions_.emplace_back();
    session.tag = tag;
    session.thread = std::thread([this, job, &session] {
        try {
            record(job);
        } catch (const std::exception& e) {
            std::cerr << "kanshiro-demo-service: recording " << session.tag << ": " << e.what()
                      << std::endl;
        }
        // Set last, after any error is reported, so reap only joins a thread that is about to
        // return.
        session.done = true;
    });
}

void Recorder::reap() {
    for (auto session = sessions_.begin(); session != sessions_.end();) {
        if (session->done) {
            session->thread.join();
            session = sessions_.erase(session);
        } else {
            ++session;
        }
    }
}

void Recorder::record(const Job& job) {
    Camera* camera = cameras_.find(job.camid);
    if (!camera) {
        return;
    }
    const std::string stamp = localText(job.minute, "%Y%m%d%H%M");
    const auto booking =
        db_.rows(std::string("SELECT cid FROM ") +
                     (job.key.weekday ? "weekday_bookings" : "timer_bookings") + " WHERE id = ?",
                 {job.key.id});
    // Nothing is recorded when the booking row has gone or the camera's contracted space is full.
    if (booking.empty() || store_.isFull(booking[0][0], job.camid)) {
        return;
    }
    const int frameRate = job.settings.frameRate > 0 ? job.settings.frameRate : camera->frameRate();
    const QSize size = pictureSize(job.settings.size);
    const int quality = jpegQualityOf(job.settings.quality);
    // A minute that began before the recording could start (the service started or the clock
    // was set within it) is recorded from now; a start a little late still takes every picture.
    const TimePoint skipBefore = clock_.now() - seconds(clock_.rate());
    std::optional<AviWriter> writer;
    std::string still;
    MinuteFiles files{store_.workFile(stamp + ".avi"), store_.workFile(stamp + ".jpg")};
    int taken = 0;
    for (int frame = 0; frame < frameRate * 60; ++frame) {
        // The slot of frame n lies n/frameRate seconds into the minute. At 5 frames a second,
        // frame 7 falls at 1.4 s, and 300 frames fill the minute.
        const TimePoint slot = job.minute + microseconds(int64_t{frame} * 1000000 / frameRate);
        if (slot < skipBefore) {
            continue;
        }
        if (!clock_.sleepUntil(slot)) {
            // A stopped wait drops the minute: the writer is closed first, then its partial video
            // is removed, and nothing is stored.
            writer.reset();
            std::filesystem::remove(files.video);
            return;
        }
        if (camera->stalledAfter(taken)) {
            continue;
        }
        const auto picture = camera->frameAt(size, quality, slot);
        ++taken;
        if (!writer) {
            writer.emplace(files.video, size, frameRate);
            still = picture->jpeg;
        }
        writer->add(picture->jpeg);
    }
    if (!writer) {
        // A minute in which the camera gave no picture is still stored, as a minute without files.
        store_.storeMinutes(job.key, {{stamp, std::nullopt}});
        return;
    }
    // The store is told of the minute only after the AVI is finished and the still is written.
    writer->finish();
    writeFile(files.still, still);
    store_.storeMinutes(job.key, {{stamp, files}});
}

void addClockHook(HttpService& web, ServiceClock& clock) {
    web.addTestHook("/_test/clock", [&clock](const httplib::Request& req, httplib::Response& res) {
        const auto time = parseLocalStamp(req.get_param_value("time"));
        const auto rate = hookNumber(req, "rate", 1, 1, highestClockRate);
        // The clock changes only when both values are valid; otherwise the hook answers with the
        // error text.
        if (time && rate) {
            clock.set(*time, static_cast<int>(*rate));
        }
        answerHook(res, time && rate, "bad time or rate");
    });
}

} // namespace demo
