/*
 * Serves the recorded data to the client. recget and reczan write Shift_JIS XML files into the
 * company folder below xmlDir and answer with the ok reply. recdel removes a recording from the
 * RecordingStore, and every other path below the recording route streams a video or still from the
 * store's folder. The three scripts share the user checks of refusedUser, two of them through
 * findRecording, and answer with the refusal text when a check fails. A shared atomic holds the
 * file delay: each file request reads it, and a test hook changes it.
 */
#include "RecordingScripts.h"

#include "RecordingStore.h"
#include "common/Decimal.h"
#include "common/FileIo.h"
#include "common/Markup.h"
#include "common/PlainName.h"
#include "common/TextCodec.h"
#include "server/GuardedServer.h"
#include "server/HttpService.h"
#include "server/Replies.h"
#include "server/ScriptReplies.h"
#include "server/TestHooks.h"
#include "store/Database.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace demo {
namespace {

using httplib::Request;
using httplib::Response;

constexpr std::string_view badMode = "NO録画の種類が正しくありません。";
constexpr std::string_view noSuchRecording = "NO指定された録画データがありません。";

// The timer and weekday recordings, by the MODE the client sends.
constexpr std::string_view timerMode = "1";
constexpr std::string_view weekdayMode = "2";
// A file is sent in pieces of this size, read from disk as they go.
constexpr size_t filePiece = 64 * 1024;
constexpr int longestFileDelayMs = 60000;

// The recording the values name, or the refusal.
std::variant<RecordingKey, std::string_view> findRecording(Database& db,
                                                           const ScriptParams& params) {
    // The user is checked first, then the camera, then the mode; the first refusal met becomes the
    // answer.
    if (const auto refusal = refusedUser(db, params)) {
        return *refusal;
    }
    const std::string cid = param(params, "CID");
    const std::string camid = param(params, "CAMID");
    if (db.rows("SELECT 1 FROM cameras WHERE cid = ? AND camid = ?", {cid, camid}).empty()) {
        return reply::unknownCamera;
    }
    const std::string mode = param(params, "MODE");
    std::vector<Row> rows;
    // Only bookings with recstatus 3 are found. A timer recording is named by its start and end, a
    // weekday one also by its day.
    if (mode == timerMode) {
        rows = db.rows("SELECT id FROM timer_bookings WHERE cid = ? AND camid = ? AND frtime = ? "
                       "AND totime = ? AND recstatus = 3",
                       {cid, camid, param(params, "FRTIME"), param(params, "TOTIME")});
    } else if (mode == weekdayMode) {
        rows = db.rows(
            "SELECT id FROM weekday_bookings WHERE cid = ? AND camid = ? AND "
            "frtime = ? AND totime = ? AND youbi = ? AND recstatus = 3",
            {cid, camid, param(params, "FRTIME"), param(params, "TOTIME"), param(params, "YOUBI")});
    } else {
        return badMode;
    }
    if (rows.empty()) {
        return noSuchRecording;
    }
    // When several bookings match, the first row returned is used.
    return RecordingKey{mode == weekdayMode, rows[0][0]};
}

std::string element(const char* name, const std::string& text, const char* indent) {
    // The text is escaped, while the name and indent are written as given; each line ends in CR
    // LF.
    return std::string(indent) + "<" + name + ">" + escapeMarkup(text) + "</" + name + ">\r\n";
}

// The minute list: below the root a list element holding four header items (camera, start,
// end, number of minutes) and then one element per minute.
std::string writeFileList(Database& db, RecordingStore& store, const std::filesystem::path& xmlDir,
                          const ScriptParams& params) {
    const auto found = findRecording(db, params);
    if (const auto* refusal = std::get_if<std::string_view>(&found)) {
        return std::string(*refusal);
    }
    const auto minutes = store.minutes(std::get<RecordingKey>(found));
    // The text is declared Shift_JIS and converted as a whole before it is written.
    std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<INETINF9>\r\n"
                      "  <RECFILELIST>\r\n" +
                      element("CAMID", param(params, "CAMID"), "    ") +
                      element("FRTIME", param(params, "FRTIME"), "    ") +
                      element("TOTIME", param(params, "TOTIME"), "    ") +
                      element("RECCNT", std::to_string(minutes.size()), "    ");
    for (const MinuteEntry& minute : minutes) {
        xml += "    <RECFILE>\r\n" + element("AVINM", minute.video, "      ") +
               element("JPGNM", minute.still, "      ") + "    </RECFILE>\r\n";
    }
    xml += "  </RECFILELIST>\r\n</INETINF9>\r\n";
    // Written as <USERID>_NO9.xml in the folder of the company CID, so a later request by the same
    // user overwrites it.
    writeFile(xmlDir / param(params, "CID") / (param(params, "USERID") + "_NO9.xml"),
              toShiftJis(xml));
    return std::string(reply::ok);
}

// The storage figures: one element per camera of the company below the root, in kB.
std::string writeStorageList(Database& db, RecordingStore& store,
                             const std::filesystem::path& xmlDir, const ScriptParams& params) {
    if (const auto refusal = refusedUser(db, params)) {
        return std::string(*refusal);
    }
    const std::string cid = param(params, "CID");
    std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<INETINF19>\r\n";
    // Cameras are listed in their store's order, then in their own order; a camera with no
    // matching store row is left out.
    for (const Row& row : db.rows("SELECT c.camid, c.name, c.recstrgsize FROM cameras c "
                                  "JOIN stores s ON s.cid = c.cid AND s.bid = c.bid "
                                  "WHERE c.cid = ? ORDER BY s.ordering, s.bid, c.ordering, c.camid",
                                  {cid})) {
        // std::stoll throws on a contract size that is not a number.
        const int64_t contract = std::stoll(row[2]);
        const int64_t used = kilobytes(store.usedBytes(cid, row[0]));
        // MI is the contract less the used kB, floored at zero. With 1000 contracted and 1200
        // used, SUMI is 1200 and MI is 0.
        xml += "  <RECZAN>\r\n" + element("CAMID", row[0], "    ") +
               element("CAMNAME", row[1], "    ") + element("RECSIZE", row[2], "    ") +
               element("SUMI", std::to_string(used), "    ") +
               element("MI", std::to_string(std::max<int64_t>(contract - used, 0)), "    ") +
               "  </RECZAN>\r\n";
    }
    xml += "</INETINF19>\r\n";
    writeFile(xmlDir / cid / (param(params, "USERID") + "_NO19.xml"), toShiftJis(xml));
    return std::string(reply::ok);
}

std::string deleteRecording(Database& db, RecordingStore& store, const ScriptParams& params) {
    const auto found = findRecording(db, params);
    if (const auto* refusal = std::get_if<std::string_view>(&found)) {
        return std::string(*refusal);
    }
    store.remove(std::get<RecordingKey>(found));
    return std::string(reply::ok);
}

// An open file, closed when the last piece of its reply is gone.
struct OpenFile {
    // Owns the descriptor. The content provider holds the shared pointer, so the file stays open
    // while the library still asks for pieces.
    explicit OpenFile(int fd) : fd(fd) {}
    ~OpenFile() { ::close(fd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd;
};

// True when every range of the request lies within a file of the size (the library would
// answer a range beyond the end with a nonsensical length).
bool rangesFit(const httplib::Ranges& ranges, int64_t size) {
    return std::all_of(ranges.begin(), ranges.end(), [size](const httplib::Range& range) {
        const auto [first, last] = range;
        // A suffix range (first negative) needs a positive length. Otherwise the start must lie
        // inside the file and the end must be open or not before the start. For a 100-byte file,
        // "100-" and "-0" fail, while "90-" and "0-500" pass.
        return first < 0 ? last > 0 : first < size && (last < 0 || last >= first);
    });
}

// A video or still of a recording, streamed from disk piece by piece; the library answers range
// requests by asking for the pieces of the range. A fault on the path may cut it after some
// bytes.
void serveFile(HttpService& web, const std::filesystem::path& recDir, const Request& req,
               Response& res, std::chrono::milliseconds delay) {
    // matches[1] is the part of the path after the recording route.
    const std::string relative = req.matches[1].str();
    const auto file = pathBelow(recDir, relative);
    const bool media = relative.ends_with(".avi") || relative.ends_with(".jpg");
    // Only .avi and .jpg files below recDir are opened; O_CLOEXEC keeps the descriptor out of any
    // child process.
    const int fd = file && media ? ::open(file->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        res.status = 404;
        return;
    }
    // Wrapped before the checks below, so every early return closes the descriptor.
    auto open = std::make_shared<OpenFile>(fd);
    struct stat status {};
    // A directory or any other non-regular file is answered like a missing one.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        res.status = 404;
        return;
    }
    if (!rangesFit(req.ranges, status.st_size)) {
        res.status = 416;
        // The 416 reply names the file's full size, as HTTP does for a range that cannot be
        // served.
        res.set_header("Content-Range", "bytes */" + std::to_string(status.st_size));
        return;
    }
    // The delay is waited out before any content is sent; when waitFor answers false, the reply is
    // a 503 with no body.
    if (!web.waitFor(delay)) {
        res.status = 503;
        return;
    }
    const auto fault = web.fault(req.path);
    // A value of -1 means the reply is not cut.
    const int64_t cutAfter = fault ? fault->cutAfter : -1;
    GuardedServer::allowLongReply();
    res.set_content_provider(
        static_cast<size_t>(status.st_size), contentTypeFor(relative),
        [open, cutAfter](size_t offset, size_t length, httplib::DataSink& sink) {
            // Each call reads at most 64 KiB at the offset asked for. With cutAfter 1000, a call
            // at offset 900 for 64 KiB reads 100 bytes, and the next call, at 1000, returns false
            // so that the reply ends short.
            size_t count = std::min(length, filePiece);
            if (cutAfter >= 0) {
                if (offset >= static_cast<size_t>(cutAfter)) {
                    return false;
                }
                count = std::min(count, static_cast<size_t>(cutAfter) - offset);
            }
            std::string piece(count, '\0');
            const ssize_t got = ::pread(open->fd, piece.data(), count, static_cast<off_t>(offset));
            // A failed or empty read, or a write the sink refuses, ends the reply.
            return got > 0 && sink.write(piece.data(), static_cast<size_t>(got));
        });
}

} // namespace

void addRecordingScripts(HttpService& web, Database& db, RecordingStore& store,
                         const std::filesystem::path& xmlDir, std::chrono::milliseconds fileDelay) {
    // xmlDir is captured by value, but db and store are captured by reference, so both must
    // outlive the web service.
    web.addScript("recget", [&db, &store, xmlDir](const ScriptParams& params) {
        return writeFileList(db, store, xmlDir, params);
    });
    web.addScript("reczan", [&db, &store, xmlDir](const ScriptParams& params) {
        return writeStorageList(db, store, xmlDir, params);
    });
    const std::string base = std::string("/") + recordingServerBase + "rec/";
    // The first route that matches answers: the script before the files.
    web.get(base + R"(recdel\.php)", [&db, &store](const Request& req, Response& res) {
        replyText(res, deleteRecording(db, store, req.params));
    });
    // Shared and atomic because the file handler reads it on every request while the test hook may
    // set it from another request.
    auto delayMs = std::make_shared<std::atomic<int>>(static_cast<int>(fileDelay.count()));
    web.get(base + "(.+)", [&web, &store, delayMs](const Request& req, Response& res) {
        serveFile(web, store.recDir(), req, res, std::chrono::milliseconds(delayMs->load()));
    });
    web.addTestHook("/_test/recording-file-delay", [delayMs](const Request& req, Response& res) {
        // A missing ms yields -1, which the check below refuses, so the delay changes only for a
        // number from 0 to 60000.
        const auto ms = hookNumber(req, "ms", -1, 0, longestFileDelayMs);
        if (ms && *ms >= 0) {
            *delayMs = static_cast<int>(*ms);
        }
        answerHook(res, ms && *ms >= 0);
    });
}

} // namespace demo
