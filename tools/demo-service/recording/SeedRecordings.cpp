/*
 * Describes three finished recordings and turns them into files and database rows in two steps.
 * makeSeedRecordings fills a throwaway in-memory database from the seed script. For each recording
 * it inserts the booking, draws every minute's frames into an AVI file and a JPEG still in the
 * work folder, and lets a RecordingStore move them under dir. seedRecordings later replays the
 * same list against a real database. It inserts the same booking rows, links or copies the
 * prepared files into the store's work folder, and stores them the same way. Both look up the
 * company from the cameras table, so the seed script must give each camera the same company both
 * times, or the rebuilt paths will not match.
 */
#include "SeedRecordings.h"

#include "AviWriter.h"
#include "Recorder.h"
#include "RecordingStore.h"
#include "cameras/CameraPicture.h"
#include "common/FileIo.h"
#include "common/ServiceClock.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace demo {
namespace {

using namespace std::chrono;

// One finished recording: its booking key, camera, times and settings, with the extra fields that
// only weekday recordings use.
struct SeedRecording {
    RecordingKey key;
    const char* camid;
    // Timer recordings: start and end "yyyymmddhhmm"; weekday recordings: times of day "hhmm".
    const char* frtime;
    const char* totime;
    RecordingSettings settings;
    int youbi = 0;                           // weekday recordings: the day
    std::vector<const char*> dates = {};     // weekday recordings: the days recorded
    std::vector<const char*> noPicture = {}; // minutes in which the camera gave no picture
};

// Built once. The first recording runs from 0930 to 1035 with an exclusive end, which gives 65
// minutes, two of them without a picture. The weekday recording covers 0900 to 0903 on two dates,
// which gives 3 minutes each and 6 in all.
const std::vector<SeedRecording>& seedRecordings() {
    static const std::vector<SeedRecording> recordings = {
        {{false, "1"},
         "C001",
         "202611300930",
         "202611301035",
         {1, 1, 1},
         0,
         {},
         {"202611300947", "202611301012"}},
        {{false, "2"}, "C002", "202612011300", "202612011303", {3, 1, 2}},
        {{true, "1"}, "C001", "0900", "0903", {1, 1, 1}, 1, {"20261123", "20261130"}},
    };
    return recordings;
}

// The minutes the recording covers, "yyyymmddhhmm", in time order.
std::vector<std::string> minutesOf(const SeedRecording& recording) {
    // A timer recording is one span; a weekday recording gives one span per date, each made by
    // prefixing the date to the times of day.
    std::vector<std::pair<std::string, std::string>> spans;
    if (recording.key.weekday) {
        for (const char* date : recording.dates) {
            spans.emplace_back(std::string(date) + recording.frtime,
                               std::string(date) + recording.totime);
        }
    } else {
        spans.emplace_back(recording.frtime, recording.totime);
    }
    std::vector<std::string> stamps;
    for (const auto& [from, to] : spans) {
        // The end is exclusive. If either stamp fails to parse, the span adds no minutes.
        const auto end = parseLocalStamp(to);
        for (auto minute = parseLocalStamp(from); minute && end && *minute < *end;
             *minute += minutes(1)) {
            // Each minute is formatted back to a stamp, the same form that storeMinutes and
            // minutePath use.
            stamps.push_back(localText(*minute, "%Y%m%d%H%M"));
        }
    }
    return stamps;
}

// True unless the stamp is listed in noPicture.
bool hasPicture(const SeedRecording& recording, const std::string& stamp) {
    return std::find(recording.noPicture.begin(), recording.noPicture.end(), stamp) ==
           recording.noPicture.end();
}

// The booking row, in the company of the camera; returns that company.
std::string insertBooking(Database& db, const SeedRecording& recording) {
    // at() throws when the seed script has no camera with this camid.
    const std::string cid =
        db.rows("SELECT cid FROM cameras WHERE camid = ?", {recording.camid}).at(0).at(0);
    const RecordingSettings& settings = recording.settings;
    // The order of these values matches both INSERT column lists; a weekday booking appends youbi
    // for its ninth column.
    std::vector<std::string> values = {recording.key.id,
                                       cid,
                                       recording.camid,
                                       recording.frtime,
                                       recording.totime,
                                       std::to_string(settings.frameRate),
                                       std::to_string(settings.quality),
                                       std::to_string(settings.size)};
    if (recording.key.weekday) {
        values.push_back(std::to_string(recording.youbi));
        db.change("INSERT INTO weekday_bookings (id, cid, camid, frtime, totime, frcnt, quality, "
                  "size, youbi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  values);
    } else {
        db.change("INSERT INTO timer_bookings (id, cid, camid, frtime, totime, frcnt, quality, "
                  "size) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  values);
    }
    return cid;
}

void storeSeedMinutes(RecordingStore& recordings, const SeedRecording& recording,
                      const std::vector<RecordedMinute>& minutes) {
    // Any result other than stored, whether gone or full, throws, so seeding stops instead of
    // leaving a partial recording.
    if (recordings.storeMinutes(recording.key, minutes) != RecordingStore::Stored::stored) {
        throw std::runtime_error("the seed recordings of " + std::string(recording.camid) +
                                 " do not fit its contracted space");
    }
}

// Links the file where it can (the seed files are never changed), copies it otherwise.
void linkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    // A hard link works because storeMinutes renames the link into place and leaves the source
    // under dir untouched. It fails, for example, across filesystems, and copy_file then throws if
    // it cannot copy either, such as when the source is missing.
    std::filesystem::create_hard_link(from, to, error);
    if (error) {
        std::filesystem::copy_file(from, to);
    }
}

} // namespace

void makeSeedRecordings(const std::filesystem::path& seedFile, const std::filesystem::path& dir) {
    // A missing or unreadable seed script stops everything before any folder is touched.
    const auto seed = readFile(seedFile);
    if (!seed) {
        throw std::runtime_error("cannot read the seed script " + seedFile.string());
    }
    // The rows live only in memory and are thrown away; only the files under dir are kept.
    Database db(":memory:");
    createSchema(db);
    db.runScript(*seed);
    // dir is emptied here; the RecordingStore constructor creates it again.
    std::filesystem::remove_all(dir);
    auto workDir = dir;
    // Appending to the path extends its last component, so "seed" becomes "seed-work", a sibling
    // of dir rather than a folder inside it.
    workDir += "-work";
    {
        // The scope ends the store's life before its work folder is removed.
        RecordingStore recordings(db, dir, workDir);
        for (const SeedRecording& recording : seedRecordings()) {
            // The booking row must exist first, because storeMinutes joins on it and would
            // otherwise report gone.
            insertBooking(db, recording);
            const CameraLabel label{
                recording.camid,
                db.rows("SELECT name FROM cameras WHERE camid = ?", {recording.camid}).at(0).at(0)};
            const QSize size = pictureSize(recording.settings.size);
            // The scene is drawn once per recording; the frames differ only in the time passed to
            // frameJpeg.
            const QImage scene = CameraPicture::drawScene(label, CameraState(), size);
            const int rate = recording.settings.frameRate;
            std::vector<RecordedMinute> minutes;
            for (const std::string& stamp : minutesOf(recording)) {
                if (!hasPicture(recording, stamp)) {
                    minutes.push_back({stamp, std::nullopt});
                    continue;
                }
                const MinuteFiles files{recordings.workFile(stamp + ".avi"),
                                        recordings.workFile(stamp + ".jpg")};
                AviWriter video(files.video, size, rate);
                const auto minute = *parseLocalStamp(stamp);
                // Each minute holds rate × 60 frames. Frame n is stamped n × 1000000 / rate
                // microseconds into the minute, computed in 64 bits; at rate 3 the first frames
                // fall at 0, 333333 and 666666 µs.
                for (int frame = 0; frame < rate * 60; ++frame) {
                    const std::string jpeg = CameraPicture::frameJpeg(
                        scene, minute + microseconds(int64_t{frame} * 1000000 / rate),
                        jpegQualityOf(recording.settings.quality));
                    // The first frame of each minute also serves as its still.
                    if (frame == 0) {
                        writeFile(files.still, jpeg);
                    }
                    video.add(jpeg);
                }
                // The AVI is finished before the minute is listed, so the store moves a complete
                // file.
                video.finish();
                minutes.push_back({stamp, files});
            }
            storeSeedMinutes(recordings, recording, minutes);
        }
    }
    // Runs after the store is destroyed; the store's own files are already under dir.
    std::filesystem::remove_all(workDir);
}

void seedRecordings(Database& db, RecordingStore& store, const std::filesystem::path& dir) {
    for (const SeedRecording& recording : seedRecordings()) {
        // The company is needed to rebuild the paths that makeSeedRecordings wrote.
        const std::string cid = insertBooking(db, recording);
        std::vector<RecordedMinute> minutes;
        for (const std::string& stamp : minutesOf(recording)) {
            if (!hasPicture(recording, stamp)) {
                minutes.push_back({stamp, std::nullopt});
                continue;
            }
            const MinuteFiles files{store.workFile(stamp + ".avi"), store.workFile(stamp + ".jpg")};
            // Reads from the same path that storeMinutes gave the file under dir, and writes into
            // this store's work folder, because storeMinutes renames its inputs away.
            linkOrCopy(dir / minutePath(recording.key, cid, recording.camid, stamp, ".avi"),
                       files.video);
            linkOrCopy(dir / minutePath(recording.key, cid, recording.camid, stamp, ".jpg"),
                       files.still);
            minutes.push_back({stamp, files});
        }
        // Stored exactly as makeSeedRecordings did, so recsize and cnt come out the same.
        storeSeedMinutes(store, recording, minutes);
    }
}

} // namespace demo
