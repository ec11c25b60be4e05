#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace demo {

class Database;

// A recording: what one timer booking or one weekday booking recorded, named by the booking's
// row.
struct RecordingKey {
    bool weekday = false;
    std::string id;
};

// The files of one recorded minute, still in the work folder.
struct MinuteFiles {
    std::filesystem::path video;
    std::filesystem::path still;
};

// A minute "yyyymmddhhmm" recorded: its files, or none when the camera gave no picture.
struct RecordedMinute {
    std::string stamp;
    std::optional<MinuteFiles> files;
};

// One minute of a recording as the file list names it: the paths of its video and still below
// the recording server's "rec/" folder, or for a minute without a picture its stamp followed by
// "NONE" in both.
struct MinuteEntry {
    std::string video;
    std::string still;
};

// The recorded minutes on disk and in the database. A recording keeps its files in a folder of
// its own below the recordings folder: company ID / camera ID / "timer-" or "weekday-" + booking
// row / yyyymmdd / yyyymmddhhmm.avi and .jpg. The booking row carries the recording's state:
// RECSTATUS 3 once a minute is recorded, RECSIZE (kB, 1024 bytes, rounded up) and CNT (the
// minutes with files).
class RecordingStore {
public:
    // Finishes the deletions a stop of the service cut short.
    RecordingStore(Database& db, std::filesystem::path recDir, std::filesystem::path workDir);

    const std::filesystem::path& recDir() const { return recDir_; }
    // A path for a file being written, in the work folder beside the recordings.
    std::filesystem::path workFile(const std::string& name) const;

    enum class Stored { stored, gone, full };
    // Stores minutes of the recording, all or none: their files moved into place, the minutes
    // and the booking row's state in one transaction. gone: the booking was deleted; full: the
    // files would take the camera beyond its contracted space. Unless stored, the work files
    // are removed.
    Stored storeMinutes(const RecordingKey& key, const std::vector<RecordedMinute>& minutes);
    // True when the recording already holds the minute.
    bool holdsMinute(const RecordingKey& key, const std::string& stamp);
    // True when the camera's recordings fill its contracted space.
    bool isFull(const std::string& cid, const std::string& camid);
    // The bytes the camera's recordings take on disk.
    int64_t usedBytes(const std::string& cid, const std::string& camid);

    // The recording's minutes in time order.
    std::vector<MinuteEntry> minutes(const RecordingKey& key);
    // Deletes the recording's files and its booking row: either all of it goes, or (when the
    // service stops before the database change is made) nothing does.
    void remove(const RecordingKey& key);

private:
    std::string folderOf(const RecordingKey& key);
    void finishRemovals();

    Database& db_;
    const std::filesystem::path recDir_;
    const std::filesystem::path workDir_;
    // One change at a time, so a minute is never stored into a recording being deleted.
    std::mutex mutex_;
};

// The path below the recordings folder of a recorded minute's file, ".avi" or ".jpg".
std::string minutePath(const RecordingKey& key, const std::string& cid, const std::string& camid,
                       const std::string& stamp, const char* extension);

// kB as the service counts them: 1024 bytes, rounded up.
int64_t kilobytes(int64_t bytes);

} // namespace demo
