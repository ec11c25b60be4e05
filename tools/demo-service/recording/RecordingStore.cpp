/*
 * Keeps the recorded minutes of timer and weekday bookings in two places: as files below the
 * recordings folder and as rows of recording_files, and keeps the booking row's recstatus, recsize
 * and cnt in step with them. Minutes are first written to paths from workFile. storeMinutes then
 * checks the camera's contracted space, moves the files into the recording's folder, and writes
 * every minute row plus the booking state in one changeAll. remove deletes the rows and adds a
 * removals note in one changeAll, and finishRemovals then deletes each noted folder. The
 * constructor also runs finishRemovals, so notes left by a stop are handled at the next start.
 */
#include "RecordingStore.h"

#include "common/PlainName.h"
#include "store/Database.h"

#include <atomic>

namespace demo {
namespace {

// Timer and weekday bookings sit in separate tables, so the key's flag picks the table for every
// query that names the booking row.
const char* bookingTable(const RecordingKey& key) {
    return key.weekday ? "weekday_bookings" : "timer_bookings";
}

// recording_files holds both kinds, and a timer row and a weekday row can share an id (the seed
// data has timer "1" and weekday "1"), so this letter keeps their minutes apart.
const char* kindOf(const RecordingKey& key) {
    return key.weekday ? "W" : "T";
}

// The recording's own folder below the recordings folder.
std::string folderName(const RecordingKey& key, const std::string& cid, const std::string& camid) {
    // For example, cid "A1", camid "C001" and weekday key "1" give "A1/C001/weekday-1".
    return cid + "/" + camid + "/" + (key.weekday ? "weekday-" : "timer-") + key.id;
}

// Gives 0 for a missing or unreadable file instead of throwing, so the size sums below go on.
int64_t fileBytes(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<int64_t>(size);
}

// Errors are ignored: the work file may already be gone.
void removeQuietly(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
}

} // namespace

std::string minutePath(const RecordingKey& key, const std::string& cid, const std::string& camid,
                       const std::string& stamp, const char* extension) {
    // The stamp's first eight characters are its day, so stamp "202611300947" with ".avi" gives
    // the recording's folder + "/20261130/202611300947.avi".
    return folderName(key, cid, camid) + "/" + stamp.substr(0, 8) + "/" + stamp + extension;
}

int64_t kilobytes(int64_t bytes) {
    // Rounds up: 0 gives 0, 1 and 1024 give 1, and 1025 gives 2.
    return (bytes + 1023) / 1024;
}

RecordingStore::RecordingStore(Database& db, std::filesystem::path recDir,
                               std::filesystem::path workDir)
    : db_(db), recDir_(std::move(recDir)), workDir_(std::move(workDir)) {
    // The work folder is emptied before finishRemovals runs, so that cleanup starts from a known
    // state.
    std::filesystem::create_directories(recDir_);
    // What was being written when the service stopped is of no use any more.
    std::filesystem::remove_all(workDir_);
    // Recreated empty, because workFile hands out paths inside it.
    std::filesystem::create_directories(workDir_);
    finishRemovals();
}

std::filesystem::path RecordingStore::workFile(const std::string& name) const {
    // The counter is static, so every store in the process shares it, and it is atomic. Two calls
    // with "202611300947.avi" give "1-202611300947.avi" and "2-202611300947.avi", which cannot
    // overwrite each other.
    static std::atomic<unsigned> counter = 0;
    return workDir_ / (std::to_string(++counter) + "-" + name);
}

// Returns an empty string when the booking row is gone, and remove then does nothing.
std::string RecordingStore::folderOf(const RecordingKey& key) {
    const auto rows = db_.rows(
        std::string("SELECT cid, camid FROM ") + bookingTable(key) + " WHERE id = ?", {key.id});
    if (rows.empty()) {
        return {};
    }
    return folderName(key, rows[0][0], rows[0][1]);
}

RecordingStore::Stored RecordingStore::storeMinutes(const RecordingKey& key,
                                                    const std::vector<RecordedMinute>& minutes) {
    // The lock is held through the file moves as well as the database change.
    std::lock_guard lock(mutex_);
    // Used on both refusal paths, so refused minutes leave no work files behind.
    const auto discard = [&minutes] {
        for (const RecordedMinute& minute : minutes) {
            if (minute.files) {
                removeQuietly(minute.files->video);
                removeQuietly(minute.files->still);
            }
        }
    };
    // The join means that a booking whose camera row is missing also counts as gone.
    const auto booking =
        db_.rows(std::string("SELECT b.cid, b.camid, c.recstrgsize FROM ") + bookingTable(key) +
                     " b JOIN cameras c ON c.cid = b.cid AND c.camid = b.camid "
                     "WHERE b.id = ?",
                 {key.id});
    if (booking.empty()) {
        discard();
        return Stored::gone;
    }
    const std::string& cid = booking[0][0];
    const std::string& camid = booking[0][1];
    int64_t added = 0;
    for (const RecordedMinute& minute : minutes) {
        if (minute.files) {
            added += fileBytes(minute.files->video) + fileBytes(minute.files->still);
        }
    }
    // Space is checked only when new bytes arrive, so a batch of minutes without a picture is
    // stored even on a full camera. With recstrgsize 100, 100000 bytes used and 2400 added,
    // kilobytes(102400) is 100, which is not above 100, so the minutes are stored; one more byte
    // gives 101, which is full.
    if (added > 0 && kilobytes(usedBytes(cid, camid) + added) > std::stoll(booking[0][2])) {
        discard();
        return Stored::full;
    }
    std::vector<Database::Change> changes;
    for (const RecordedMinute& minute : minutes) {
        // A minute without a picture gets stamp + "NONE" in both names and 0 bytes, so it appears
        // in minutes() but not in cnt.
        std::string video = minute.stamp + "NONE";
        std::string still = video;
        int64_t bytes = 0;
        if (minute.files) {
            // The sizes are read from the work files before the rename moves them.
            bytes = fileBytes(minute.files->video) + fileBytes(minute.files->still);
            video = minutePath(key, cid, camid, minute.stamp, ".avi");
            still = minutePath(key, cid, camid, minute.stamp, ".jpg");
            // Video and still share the day folder, so creating it once covers both.
            std::filesystem::create_directories((recDir_ / video).parent_path());
            // The files move into place one minute at a time, before the database change below.
            std::filesystem::rename(minute.files->video, recDir_ / video);
            std::filesystem::rename(minute.files->still, recDir_ / still);
        }
        changes.push_back(
            {"INSERT OR REPLACE INTO recording_files (kind, booking, cid, camid, "
             "stamp, avinm, jpgnm, bytes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {kindOf(key), key.id, cid, camid, minute.stamp, video, still, std::to_string(bytes)}});
    }
    // Both subqueries share this clause, so kind and booking are bound twice; that is why the
    // values run kind, id, kind, id, and then id for the outer WHERE.
    const std::string sums = "FROM recording_files WHERE kind = ? AND booking = ?";
    // recsize uses the same (sum + 1023) / 1024 as kilobytes over all the recording's minutes. cnt
    // counts only the rows with bytes > 0, that is the minutes with files.
    changes.push_back({std::string("UPDATE ") + bookingTable(key) +
                           " SET recstatus = 3, recsize = (SELECT (SUM(bytes) + 1023) / 1024 " +
                           sums + "), cnt = (SELECT COUNT(*) " + sums +
                           " AND bytes > 0) WHERE id = ?",
                       {kindOf(key), key.id, kindOf(key), key.id, key.id}});
    db_.changeAll(changes);
    return Stored::stored;
}

// Any row counts, including a minute stored without a picture.
bool RecordingStore::holdsMinute(const RecordingKey& key, const std::string& stamp) {
    return !db_.rows("SELECT 1 FROM recording_files WHERE kind = ? AND booking = ? AND stamp = ?",
                     {kindOf(key), key.id, stamp})
                .empty();
}

// Sums every recording of the camera, timer and weekday alike. COALESCE makes the sum 0 when there
// are no rows, so the query always returns the one row that at(0).at(0) reads.
int64_t RecordingStore::usedBytes(const std::string& cid, const std::string& camid) {
    return std::stoll(
        db_.rows("SELECT COALESCE(SUM(bytes), 0) FROM recording_files WHERE cid = ? AND camid = ?",
                 {cid, camid})
            .at(0)
            .at(0));
}

bool RecordingStore::isFull(const std::string& cid, const std::string& camid) {
    const auto contract =
        db_.rows("SELECT recstrgsize FROM cameras WHERE cid = ? AND camid = ?", {cid, camid});
    // A camera with no row counts as full. The test is >=, so a camera exactly at its limit is
    // full here, while storeMinutes refuses only going beyond the limit.
    return contract.empty() || kilobytes(usedBytes(cid, camid)) >= std::stoll(contract[0][0]);
}

std::vector<MinuteEntry> RecordingStore::minutes(const RecordingKey& key) {
    std::vector<MinuteEntry> entries;
    // The stamps are fixed-width digits, so ordering them as text is time order.
    for (const Row& row : db_.rows("SELECT avinm, jpgnm FROM recording_files WHERE kind = ? AND "
                                   "booking = ? ORDER BY stamp",
                                   {kindOf(key), key.id})) {
        entries.push_back({row[0], row[1]});
    }
    return entries;
}

void RecordingStore::remove(const RecordingKey& key) {
    std::lock_guard lock(mutex_);
    // The folder is looked up before the delete, because the lookup needs the booking row.
    const std::string folder = folderOf(key);
    if (folder.empty()) {
        return;
    }
    // The database forgets the recording and notes its folder for removal in one transaction;
    // the files go after it. A stop in between leaves the note, and the next start removes them.
    db_.changeAll({
        {"DELETE FROM recording_files WHERE kind = ? AND booking = ?", {kindOf(key), key.id}},
        {std::string("DELETE FROM ") + bookingTable(key) + " WHERE id = ?", {key.id}},
        {"INSERT OR IGNORE INTO removals (folder) VALUES (?)", {folder}},
    });
    // Runs every pending note, not only the one just added.
    finishRemovals();
}

void RecordingStore::finishRemovals() {
    for (const Row& row : db_.rows("SELECT folder FROM removals")) {
        // The folder is deleted only when pathBelow yields a path. The note is deleted either way,
        // so a note that yields no path is not tried again.
        if (const auto folder = pathBelow(recDir_, row[0])) {
            std::filesystem::remove_all(*folder);
        }
        db_.change("DELETE FROM removals WHERE folder = ?", {row[0]});
    }
}

} // namespace demo
