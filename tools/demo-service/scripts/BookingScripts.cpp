/*
 * Serves four scripts for a recordable camera's bookings: writing the timer or weekday booking
 * list as a Shift_JIS XML file for the user, and adding or deleting a timer or weekday booking.
 * Every handler first passes refusedAccount, which combines refusedUser with a check for a camera
 * row of the company with recmode 1. Adding checks the fields in a fixed order and returns the
 * first refusal, then checks for overlap with the camera's other bookings before inserting.
 * Deleting a timer booking removes only rows with recstatus 0, while deleting a weekday booking
 * goes through RecordingStore, so any recorded minutes go with it.
 */
#include "BookingScripts.h"

#include "common/Decimal.h"
#include "common/FileIo.h"
#include "common/ServiceClock.h"
#include "common/TextCodec.h"
#include "recording/RecordingStore.h"
#include "server/HttpService.h"
#include "server/ScriptReplies.h"
#include "store/Database.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace demo {
namespace {

// Each refusal starts with "NO", as the other script replies do.
constexpr std::string_view notRecordable = "NO指定されたカメラは録画できません。";
constexpr std::string_view badFlag = "NO処理区分が正しくありません。";
constexpr std::string_view badTime = "NO録画時刻が正しくありません。";
constexpr std::string_view badSettings = "NO録画の設定が正しくありません。";
constexpr std::string_view tooSoon = "NO録画開始時刻は30分後以降を指定してください。";
constexpr std::string_view endNotAfterStart = "NO録画終了時刻が開始時刻より後ではありません。";
constexpr std::string_view crossesMidnight = "NO日付をまたがる曜日録画は予約できません。";
constexpr std::string_view overlaps = "NO同じカメラの他の予約と時間が重なっています。";
constexpr std::string_view noSuchBooking = "NO指定された予約がありません。";

// A booking must start at least this long after now.
constexpr std::chrono::minutes lead(30);
// The codes a booking may carry: QUALITY 1..3, SIZE 1..2, FRCNT 0 (unlimited) to 30.
constexpr int highestQuality = 3;
// SIZE above 2 and FRCNT above 30 are refused as badSettings.
constexpr int highestSize = 2;
constexpr int highestFrameRate = 30;

// The columns of a list row after RECSTATUS (and YOUBI), in the order the elements are written.
constexpr std::array timerElements = {"FRTIME", "TOTIME",  "FRCNT",   "QUALITY", "SIZE",
                                      "SENFLG", "SENREC1", "SENREC2", "RECSIZE", "CNT"};
// writeList pairs these columns with timerElements by position, so both must list the same columns
// in the same order.
constexpr std::string_view rowColumns =
    "frtime, totime, frcnt, quality, size, senflg, senrec1, senrec2, recsize, cnt";

// True for a time of day "HHNN" (00:00 to 23:59), or "2400" when midnight ending the day may be
// meant.
bool isTimeOfDay(const std::string& text, bool endOfDay) {
    // "2400" is accepted only when the caller asks for an end time; as a start it fails the hour
    // check below.
    if (endOfDay && text == "2400") {
        return true;
    }
    // Exactly four characters are needed: "0930" passes, "930" fails on size, and each half must
    // pass decimalValue with its bounds.
    return text.size() == 4 && decimalValue(text.substr(0, 2), 0, 23) &&
           decimalValue(text.substr(2, 2), 0, 59);
}

bool validCodes(const ScriptParams& params) {
    // All three codes must pass; FRCNT may be 0.
    return decimalValue(param(params, "QUALITY"), 1, highestQuality) &&
           decimalValue(param(params, "SIZE"), 1, highestSize) &&
           decimalValue(param(params, "FRCNT"), 0, highestFrameRate);
}

// The refusal when the user is not the company's or the camera is not its recordable camera.
std::optional<std::string_view> refusedAccount(Database& db, const ScriptParams& params) {
    // The user check comes first, so an unknown user never learns whether the camera is
    // recordable.
    if (const auto refusal = refusedUser(db, params)) {
        return refusal;
    }
    if (db.rows("SELECT 1 FROM cameras WHERE cid = ? AND camid = ? AND recmode = 1",
                {param(params, "CID"), param(params, "CAMID")})
            .empty()) {
        return notRecordable;
    }
    return std::nullopt;
}

// Writes the camera's list for the user: the root, its list element whose first child names the
// camera, then one element per row.
std::string writeList(Database& db, const std::filesystem::path& xmlDir, const ScriptParams& params,
                      bool weekday) {
    if (const auto refusal = refusedAccount(db, params)) {
        return std::string(*refusal);
    }
    const std::string cid = param(params, "CID");
    const std::string camid = param(params, "CAMID");
    // Timer rows are ordered by start; weekday rows are ordered by day, then start.
    const std::string sql =
        weekday ? "SELECT recstatus, youbi, " + std::string(rowColumns) +
                      " FROM weekday_bookings WHERE cid = ? AND camid = ? ORDER BY youbi, frtime"
                : "SELECT recstatus, " + std::string(rowColumns) +
                      " FROM timer_bookings WHERE cid = ? AND camid = ? ORDER BY frtime";
    const char* root = weekday ? "INETINF15" : "INETINF7";
    const char* list = weekday ? "YOUBIRECLIST" : "TEMPRECLIST";
    const char* rowName = weekday ? "YOUBIREC" : "TEMPREC";
    // Every line ends in CRLF, and the declared encoding matches the toShiftJis conversion below.
    std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<" + std::string(root) +
                      ">\r\n  <" + list + ">\r\n    <CAMID>" + camid + "</CAMID>\r\n";
    for (const Row& row : db.rows(sql, {cid, camid})) {
        xml +=
            "    <" + std::string(rowName) + ">\r\n      <RECSTATUS>" + row[0] + "</RECSTATUS>\r\n";
        // The column index starts after recstatus and moves one further for weekday rows, because
        // youbi comes next.
        size_t column = 1;
        if (weekday) {
            xml += "      <YOUBI>" + row[column++] + "</YOUBI>\r\n";
        }
        for (const char* element : timerElements) {
            xml +=
                "      <" + std::string(element) + ">" + row[column++] + "</" + element + ">\r\n";
        }
        xml += "    </" + std::string(rowName) + ">\r\n";
    }
    xml += "  </" + std::string(list) + ">\r\n</" + root + ">\r\n";
    // The file goes to the company's folder under xmlDir, named by the user ID + "_NO7.xml" for
    // timer lists or "_NO15.xml" for weekday lists.
    writeFile(xmlDir / cid / (param(params, "USERID") + (weekday ? "_NO15.xml" : "_NO7.xml")),
              toShiftJis(xml));
    return std::string(reply::ok);
}

// The values that name a booking, in the order of the columns camid, frtime, totime, quality,
// size, frcnt.
std::vector<std::string> bookingValues(const ScriptParams& params) {
    // Begins with CID. The values line up with the placeholders cid, camid, frtime, totime,
    // quality, size, frcnt in the statements that use them.
    return {param(params, "CID"),  param(params, "CAMID"),   param(params, "FROM"),
            param(params, "TO"),   param(params, "QUALITY"), param(params, "SIZE"),
            param(params, "FRCNT")};
}

std::string updateTimer(Database& db, const ServiceClock& clock, const ScriptParams& params) {
    if (const auto refusal = refusedAccount(db, params)) {
        return std::string(*refusal);
    }
    const std::string flag = param(params, "FLG");
    const std::string from = param(params, "FROM");
    const std::string to = param(params, "TO");
    if (flag == "D") {
        // A delete needs every field to match and recstatus 0, so a booking that has started
        // recording is not deleted here. The fields are not validated on the delete path.
        const int removed = db.change(
            "DELETE FROM timer_bookings WHERE cid = ? AND camid = ? AND frtime = ? AND totime = ? "
            "AND quality = ? AND size = ? AND frcnt = ? AND recstatus = 0",
            bookingValues(params));
        // The number of deleted rows decides the reply.
        return std::string(removed > 0 ? reply::ok : noSuchBooking);
    }
    if (flag != "A") {
        return std::string(badFlag);
    }
    if (!parseLocalStamp(from) || !parseLocalStamp(to)) {
        return std::string(badTime);
    }
    if (!validCodes(params)) {
        return std::string(badSettings);
    }
    // Fixed-width stamps compare as text in time order. With now at 10:05:40, the earliest allowed
    // start is "…1035"; "…1034" is tooSoon.
    if (from < localText(clock.now() + lead, "%Y%m%d%H%M")) {
        return std::string(tooSoon);
    }
    if (to <= from) {
        return std::string(endNotAfterStart);
    }
    // Two ranges overlap when each starts before the other ends, so back-to-back bookings that
    // share an end and a start minute are allowed. Only bookings with recstatus 0 count.
    if (!db.rows("SELECT 1 FROM timer_bookings WHERE cid = ? AND camid = ? AND recstatus = 0 "
                 "AND frtime < ? AND ? < totime",
                 {param(params, "CID"), param(params, "CAMID"), to, from})
             .empty()) {
        return std::string(overlaps);
    }
    // The database assigns the id; recstatus and the sizes take their column defaults.
    db.change("INSERT INTO timer_bookings (cid, camid, frtime, totime, quality, size, frcnt) "
              "VALUES (?, ?, ?, ?, ?, ?, ?)",
              bookingValues(params));
    return std::string(reply::ok);
}

std::string updateWeekday(Database& db, RecordingStore& recordings, const ScriptParams& params) {
    if (const auto refusal = refusedAccount(db, params)) {
        return std::string(*refusal);
    }
    const std::string flag = param(params, "FLG");
    const std::string youbi = param(params, "YOUBI");
    const std::string from = param(params, "FROM");
    const std::string to = param(params, "TO");
    std::vector<std::string> values = bookingValues(params);
    // youbi is appended to fill the last placeholder of both the SELECT and the INSERT.
    values.push_back(youbi);
    if (flag == "D") {
        // This may match several rows; each is removed by id. There is no recstatus filter, unlike
        // the timer delete.
        const auto rows = db.rows("SELECT id FROM weekday_bookings WHERE cid = ? AND camid = ? "
                                  "AND frtime = ? AND totime = ? "
                                  "AND quality = ? AND size = ? AND frcnt = ? AND youbi = ?",
                                  values);
        if (rows.empty()) {
            return std::string(noSuchBooking);
        }
        // A weekday booking that has recorded takes its recording along.
        for (const Row& row : rows) {
            // RecordingStore::remove deletes the booking row along with its minutes and folder.
            recordings.remove({true, row[0]});
        }
        return std::string(reply::ok);
    }
    if (flag != "A") {
        return std::string(badFlag);
    }
    // youbi must be a day code from 0 to 6, and only the end time may be "2400".
    if (!decimalValue(youbi, 0, 6) || !isTimeOfDay(from, false) || !isTimeOfDay(to, true)) {
        return std::string(badTime);
    }
    if (!validCodes(params)) {
        return std::string(badSettings);
    }
    // The times compare as text, so "2400" sorts after any start time. A start of "2300" with an
    // end of "0100" is refused as crossing midnight.
    if (to <= from) {
        return std::string(crossesMidnight);
    }
    // Overlap is checked only against the same camera's bookings on the same day, with the same
    // half-open rule as for timers, and bookings of any recstatus count.
    if (!db.rows("SELECT 1 FROM weekday_bookings WHERE cid = ? AND camid = ? AND youbi = ? "
                 "AND frtime < ? AND ? < totime",
                 {param(params, "CID"), param(params, "CAMID"), youbi, to, from})
             .empty()) {
        return std::string(overlaps);
    }
    db.change("INSERT INTO weekday_bookings (cid, camid, frtime, totime, quality, size, frcnt, "
              "youbi) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              values);
    return std::string(reply::ok);
}

} // namespace

void addBookingScripts(HttpService& web, Database& db, const std::filesystem::path& xmlDir,
                       const ServiceClock& clock, RecordingStore& recordings) {
    // xmlDir is captured by copy; db, clock and recordings are captured by reference and must
    // outlive the service.
    web.addScript("temprecschesel", [&db, xmlDir](const ScriptParams& params) {
        return writeList(db, xmlDir, params, false);
    });
    web.addScript("youbirecschesel", [&db, xmlDir](const ScriptParams& params) {
        return writeList(db, xmlDir, params, true);
    });
    web.addScript("temprecscheupd", [&db, &clock](const ScriptParams& params) {
        return updateTimer(db, clock, params);
    });
    web.addScript("youbirecscheupd", [&db, &recordings](const ScriptParams& params) {
        return updateWeekday(db, recordings, params);
    });
}

} // namespace demo
