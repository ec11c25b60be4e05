#pragma once

#include "RecordingStore.h"

#include <QSize>
#include <atomic>
#include <chrono>
#include <list>
#include <string>
#include <thread>

namespace demo {

class CameraFleet;
class Database;
class HttpService;
class ServiceClock;

// What a booking records: the camera's stream at a picture rate (FRCNT; 0 is the camera's own
// rate), size (SIZE 1 is 320x240, any other 640x480) and quality (QUALITY 1 standard, 2 motion,
// 3 clarity).
struct RecordingSettings {
    int frameRate = 0;
    int size = 1;
    int quality = 1;
};

QSize pictureSize(int sizeCode);
// The JPEG quality of a booking's QUALITY code, as the camera's stream qualities have it.
int jpegQualityOf(int qualityCode);

// Records the bookings of recordable cameras as they fall due by the service's clock: a timer
// booking from its start to its end, a weekday booking every week on its day. Each minute is
// one MJPEG AVI file of the camera's own frames (the ones its viewers get) and a JPEG still, its
// first picture; a minute in which the camera gave no picture (a stalled stream) is stored as a
// minute without files. A camera whose contracted space is full records no more.
class Recorder {
public:
    // Starts watching the clock on a thread of its own.
    Recorder(Database& db, RecordingStore& store, CameraFleet& cameras, ServiceClock& clock);
    // Stops the clock's waits; a minute being recorded is dropped.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

private:
    struct Job {
        RecordingKey key;
        std::string camid;
        std::chrono::system_clock::time_point minute;
        RecordingSettings settings;
    };
    struct Session {
        std::string tag; // the recording and its minute
        std::thread thread;
        std::atomic<bool> done = false;
    };

    void schedule();
    void startDue(std::chrono::system_clock::time_point minute);
    void start(Job job);
    void record(const Job& job);
    void reap();

    Database& db_;
    RecordingStore& store_;
    CameraFleet& cameras_;
    ServiceClock& clock_;
    std::list<Session> sessions_; // only the scheduling thread touches the list
    std::thread scheduler_;
};

// With test hooks, /_test/clock?time=yyyymmddHHnnss&rate=N sets the service's clock to the local
// time and makes it run N times as fast as the machine's (1 when no rate is given).
void addClockHook(HttpService& web, ServiceClock& clock);

} // namespace demo
