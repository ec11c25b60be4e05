/*
 * Exercises the demo service's recording scripts over HTTP and checks what they do to its data
 * directory, database and generated XML. Requests are built by recget, recdel and reczan and sent
 * through the fixture's reply, which decodes the Shift_JIS body. Results are read back from the
 * XML files the service writes, the rec folder tree and SQL queries. RecordingScripts runs the
 * scripts against seeded recordings plus a second company added in SetUp. RecordingFiles fetches
 * recording files directly to check byte ranges, refused paths and injected faults, and one test
 * restarts the service on a kept data directory to finish an interrupted deletion.
 */
#include "DemoHttp.h"
#include "DemoService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <httplib.h>
#include <pugixml.hpp>

using namespace demohttp;
using testsupport::DemoFault;
using testsupport::DemoService;

namespace {

// Prefix of every scripts request; the tail strings below are appended to it, so each of them
// starts with "&".
const std::string demoQuery = "CID=VQR1000000001&USERID=100001";
// The seeded recordings: a timer recording of C001 (65 minutes, two without a picture), a
// short one of C002, and C001's weekday recording of two Mondays.
const std::string longTimer = "&CAMID=C001&FRTIME=202611300930&TOTIME=202611301035&MODE=1";
const std::string shortTimer = "&CAMID=C002&FRTIME=202612011300&TOTIME=202612011303&MODE=1";
const std::string weekday = "&CAMID=C001&FRTIME=0900&TOTIME=0903&MODE=2&YOUBI=1";

// Refusal bodies as they read after decoding; the tests compare whole bodies, so any change in
// wording fails them.
const std::string unknownUser = "NO会社ＩＤまたはユーザＩＤが違います。";
const std::string unknownCamera = "NO指定されたカメラがありません。";
const std::string noRecording = "NO指定された録画データがありません。";
const std::string badMode = "NO録画の種類が正しくありません。";

// The three script builders differ only in path; the query is appended as given, so callers
// percent-encode anything themselves, as the path-as-user case does.
std::string recget(const std::string& query) {
    return "/main/recget.php?" + query;
}

std::string recdel(const std::string& query) {
    return "/recsrv/rec/recdel.php?" + query;
}

std::string reczan(const std::string& query) {
    return "/main/reczan.php?" + query;
}

// The document the service wrote for the demo company's administrator.
pugi::xml_document document(const DemoService& service, const QString& kind) {
    // If the file is missing or unreadable, the empty document is returned and pugixml's null
    // nodes yield empty strings, so assertions fail on values instead of crashing.
    pugi::xml_document doc;
    QFile file(service.dataDir() + "/xml/VQR1000000001/100001_" + kind + ".xml");
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // Checks the declaration the service writes, then converts the bytes from Shift_JIS before
        // parsing so that Japanese values compare correctly as QStrings.
        EXPECT_TRUE(bytes.startsWith(R"(<?xml version="1.0" encoding="Shift_JIS"?>)"));
        doc.load_string(fromShiftJis(bytes.toStdString()).toStdString().c_str());
    }
    return doc;
}

// AVINM and JPGNM of each minute of the minute list.
QList<QStringList> minuteList(const DemoService& service) {
    QList<QStringList> rows;
    const pugi::xml_document doc = document(service, "NO9");
    // The list element's first four children are header fields (CAMID, FRTIME and TOTIME among
    // them, as the file-list test reads), and the minute rows follow, so the loop skips four; 65
    // minute rows give 65 entries.
    const pugi::xml_node list = doc.document_element().first_child();
    int index = 0;
    for (const pugi::xml_node row : list.children()) {
        if (index++ >= 4) {
            rows.append(QStringList{row.child_value("AVINM"), row.child_value("JPGNM")});
        }
    }
    return rows;
}

// Per camera: CAMID, RECSIZE, SUMI, MI.
QMap<QString, QStringList> storageList(const DemoService& service) {
    QMap<QString, QStringList> rows;
    const pugi::xml_document doc = document(service, "NO19");
    for (const pugi::xml_node row : doc.document_element().children()) {
        // Keyed by CAMID, but the value starts with CAMNAME, so index 3 is MI; a repeated CAMID
        // would keep only its last row.
        rows[row.child_value("CAMID")] = {row.child_value("CAMNAME"), row.child_value("RECSIZE"),
                                          row.child_value("SUMI"), row.child_value("MI")};
    }
    return rows;
}

qint64 usedKilobytes(const DemoService& service, const QString& camid) {
    qint64 bytes = 0;
    QDir company(service.dataDir() + "/rec/VQR1000000001/" + camid);
    // Walks three levels below the camera folder: booking folders such as timer-1 or weekday-1,
    // their date folders such as 20261130, then files; files at higher levels are not counted.
    for (const QFileInfo& day : company.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QFileInfo& date :
             QDir(day.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QFileInfo& file : QDir(date.filePath()).entryInfoList(QDir::Files)) {
                bytes += file.size();
            }
        }
    }
    // Rounds up to whole kilobytes: 1 byte gives 1, 1024 gives 1 and 1025 gives 2, matching the
    // SUMI the storage list reports.
    return (bytes + 1023) / 1024;
}

class RecordingScripts : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running against a service that never
        // started.
        ASSERT_TRUE(service.isReady());
        // A second company whose camera the demo company's users must not reach.
        service.execute("INSERT INTO company (cid, name) VALUES ('VQR2000000002', '他社');"
                        "INSERT INTO cameras (cid, camid, bid, recmode, recstrgsize) VALUES "
                        "('VQR2000000002', 'C900', '001', 1, 1000);"
                        "INSERT INTO timer_bookings (cid, camid, frtime, totime, recstatus) VALUES "
                        "('VQR2000000002', 'C900', '202611300930', '202611301035', 3)");
    }

    // Returns the decoded body only; the status is not checked, so tests compare bodies such as OK
    // or a refusal string.
    std::string reply(const std::string& target) {
        return fromShiftJis(get(service, target).body).toStdString();
    }

    // Each test constructs its own service instance before SetUp runs.
    DemoService service{{"--no-ftp"}};
};

TEST_F(RecordingScripts, RefuseWhatTheyCannotFind) {
    const struct {
        const char* name;
        std::string target;
        std::string reply;
    } cases[] = {
        {"unknown user", recget("CID=VQR1000000001&USERID=999999" + longTimer), unknownUser},
        {"user of no company", reczan("CID=VQR9&USERID=100001"), unknownUser},
        {"path as a user", recdel("CID=VQR1000000001&USERID=..%2F100001" + longTimer), unknownUser},
        {"camera of another company",
         recget(demoQuery + "&CAMID=C900&FRTIME=202611300930&TOTIME=202611301035&MODE=1"),
         unknownCamera},
        {"deleting another company's recording",
         recdel(demoQuery + "&CAMID=C900&FRTIME=202611300930&TOTIME=202611301035&MODE=1"),
         unknownCamera},
        {"no recording at that time",
         recget(demoQuery + "&CAMID=C001&FRTIME=202611300900&TOTIME=202611301035&MODE=1"),
         noRecording},
        {"a timer recording asked for as a weekday one",
         recdel(demoQuery + "&CAMID=C001&FRTIME=202611300930&TOTIME=202611301035&MODE=2&YOUBI=1"),
         noRecording},
        {"the weekday recording on another day",
         recget(demoQuery + "&CAMID=C001&FRTIME=0900&TOTIME=0903&MODE=2&YOUBI=2"), noRecording},
        {"a booking not recorded yet",
         recget(demoQuery + "&CAMID=C004&FRTIME=209901010000&TOTIME=209901010100&MODE=1"),
         noRecording},
        {"no mode", recdel(demoQuery + "&CAMID=C001&FRTIME=202611300930&TOTIME=202611301035"),
         badMode},
    };
    // C004's booking is inserted without recstatus for the not-recorded-yet case; the array above
    // only builds strings, so this still happens before any request is sent.
    service.execute("INSERT INTO timer_bookings (cid, camid, frtime, totime) VALUES "
                    "('VQR1000000001', 'C004', '209901010000', '209901010100')");
    // Each failure is labelled with the case's name, so it shows which refusal differed.
    for (const auto& c : cases) {
        EXPECT_EQ(reply(c.target), c.reply) << c.name;
    }
    // Nothing was deleted by the refused deletions.
    EXPECT_EQ(service.query("SELECT COUNT(*) FROM timer_bookings WHERE recstatus = 3"),
              QList<QStringList>({{"3"}}));
}

TEST_F(RecordingScripts, FileListNamesEveryMinuteInTimeOrder) {
    // A timer request passes YOUBI=0 explicitly; the weekday request below carries its own YOUBI.
    ASSERT_EQ(reply(recget(demoQuery + longTimer + "&YOUBI=0")), "OK");
    const pugi::xml_document doc = document(service, "NO9");
    // The header fields sit on the list element, which is the document element's first child.
    const pugi::xml_node list = doc.document_element().first_child();
    EXPECT_STREQ(list.child_value("CAMID"), "C001");
    EXPECT_STREQ(list.child_value("FRTIME"), "202611300930");
    EXPECT_STREQ(list.child_value("TOTIME"), "202611301035");
    const auto rows = minuteList(service);
    // 09:30 to 10:35 is 65 minutes; TOTIME is exclusive, so the last row is 10:34.
    ASSERT_EQ(rows.size(), 65);
    const QString folder = "VQR1000000001/C001/timer-1/20261130/";
    EXPECT_EQ(rows[0], QStringList({folder + "202611300930.avi", folder + "202611300930.jpg"}));
    // Row indexes are minutes past 09:30: row 17 is 09:47 and row 42 is 09:30 + 42 = 10:12. These
    // are the two minutes without a picture, named by their stamp plus NONE in both columns.
    EXPECT_EQ(rows[17], QStringList({"202611300947NONE", "202611300947NONE"}));
    EXPECT_EQ(rows[42], QStringList({"202611301012NONE", "202611301012NONE"}));
    EXPECT_EQ(rows[64], QStringList({folder + "202611301034.avi", folder + "202611301034.jpg"}));
    for (const QStringList& row : rows) {
        if (!row[0].endsWith("NONE")) {
            // The stamp is the last 16 characters, and every file is there.
            EXPECT_EQ(row[0].right(16).left(12), row[1].right(16).left(12));
            // Paths in the list are relative to the data directory's rec folder.
            EXPECT_TRUE(QFile::exists(service.dataDir() + "/rec/" + row[0]))
                << row[0].toStdString();
            EXPECT_TRUE(QFile::exists(service.dataDir() + "/rec/" + row[1]))
                << row[1].toStdString();
        }
    }

    // The weekday recording holds the minutes of both Mondays.
    ASSERT_EQ(reply(recget(demoQuery + weekday)), "OK");
    QStringList stamps;
    for (const QStringList& row : minuteList(service)) {
        // NONE entries are also 16 characters long (a 12-digit stamp plus NONE), so the same
        // slicing works for them without a skip.
        stamps.append(row[0].right(16).left(12));
    }
    // Three minutes, 09:00 to 09:02, on each of the two days, oldest first.
    EXPECT_EQ(stamps, QStringList({"202611230900", "202611230901", "202611230902", "202611300900",
                                   "202611300901", "202611300902"}));
}

TEST_F(RecordingScripts, StorageListAndDeletionFollowTheFilesOnDisk) {
    // reczan only replies OK; the storage list itself is read from the NO19 file it writes.
    ASSERT_EQ(reply(reczan(demoQuery)), "OK");
    auto storage = storageList(service);
    ASSERT_EQ(storage.size(), 16); // every camera of the company, and only those
    const qint64 c001 = usedKilobytes(service, "C001");
    const qint64 c002 = usedKilobytes(service, "C002");
    EXPECT_GT(c002, 0);
    // SUMI must equal the on-disk size rounded up to kilobytes, and MI is RECSIZE minus SUMI, here
    // 100000 minus c001.
    EXPECT_EQ(storage["C001"], QStringList({"入口", "100000", QString::number(c001),
                                            QString::number(100000 - c001)}));
    EXPECT_EQ(storage["C002"],
              QStringList({"レジ", "20000", QString::number(c002), QString::number(20000 - c002)}));
    // A camera with no contracted size and no recordings reports zero for all three numbers.
    EXPECT_EQ(storage["C003"], QStringList({"事務所", "0", "0", "0"}));
    // More used than contracted leaves nothing, never less than nothing.
    service.execute("UPDATE cameras SET recstrgsize = 10 WHERE camid = 'C002'");
    ASSERT_EQ(reply(reczan(demoQuery)), "OK");
    // With 10 KB contracted and more than that already used, MI is clamped at 0 instead of going
    // negative.
    EXPECT_EQ(storageList(service)["C002"][3], "0");

    // Deleting the short recording takes its files, its row and its share of the storage.
    const QString folder = service.dataDir() + "/rec/VQR1000000001/C002/timer-2";
    ASSERT_TRUE(QDir(folder).exists());
    ASSERT_EQ(reply(recdel(demoQuery + shortTimer)), "OK");
    // Once the row is gone, both reading and deleting again report no recording, so a repeated
    // deletion is refused.
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(service.query("SELECT 1 FROM timer_bookings WHERE camid = 'C002'").isEmpty());
    EXPECT_TRUE(service.query("SELECT 1 FROM recording_files WHERE camid = 'C002'").isEmpty());
    EXPECT_EQ(reply(recget(demoQuery + shortTimer + "&YOUBI=0")), noRecording);
    EXPECT_EQ(reply(recdel(demoQuery + shortTimer)), noRecording);
    ASSERT_EQ(reply(reczan(demoQuery)), "OK");
    // RECSIZE keeps the 10 set above; with the files gone, SUMI is 0 and MI is back to the full
    // 10.
    EXPECT_EQ(storageList(service)["C002"], QStringList({"レジ", "10", "0", "10"}));

    // A weekday recording is deleted with its day; the other recordings of the camera stay.
    ASSERT_EQ(reply(recdel(demoQuery + weekday)), "OK");
    EXPECT_TRUE(service.query("SELECT 1 FROM weekday_bookings").isEmpty());
    EXPECT_FALSE(QDir(service.dataDir() + "/rec/VQR1000000001/C001/weekday-1").exists());
    ASSERT_EQ(reply(reczan(demoQuery)), "OK");
    // The reported SUMI still follows the disk after the weekday folder goes, and is smaller than
    // before, while the long timer keeps all 65 minutes.
    EXPECT_EQ(storageList(service)["C001"][2], QString::number(usedKilobytes(service, "C001")));
    EXPECT_LT(usedKilobytes(service, "C001"), c001);
    ASSERT_EQ(reply(recget(demoQuery + longTimer + "&YOUBI=0")), "OK");
    EXPECT_EQ(minuteList(service).size(), 65);
}

// Cancelling a weekday booking that has recorded takes its recording along: no files stay that no
// list shows.
TEST_F(RecordingScripts, CancellingARecordedWeekdayBookingDeletesItsRecording) {
    const QString folder = service.dataDir() + "/rec/VQR1000000001/C001/weekday-1";
    ASSERT_TRUE(QDir(folder).exists());
    // FLG=D with the booking's own day and times cancels it; the reply is OK, and the folder, its
    // file rows and its list entry must all be gone.
    ASSERT_EQ(reply("/main/youbirecscheupd.php?" + demoQuery +
                    "&FLG=D&CAMID=C001&YOUBI=1&FROM=0900&TO=0903&QUALITY=1&SIZE=1&FRCNT=1"),
              "OK");
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(service.query("SELECT 1 FROM recording_files WHERE kind = 'W'").isEmpty());
    EXPECT_EQ(reply(recget(demoQuery + weekday)), noRecording);
}

// A deletion cut short after the database forgot the recording is finished at the next start.
TEST(RecordingDeletion, IsFinishedAfterAStopInTheMiddle) {
    // A kept temporary directory lets the service run twice on the same data: the first run seeds
    // it, and the second starts on what the SQL left.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The callback does nothing; this run only creates and seeds the data directory.
    runServiceOn(data.path(), [](const QString&) {});
    const QString folder = data.path() + "/rec/VQR1000000001/C002/timer-2";
    ASSERT_TRUE(QDir(folder).exists());
    // What the deletion's transaction left when the stop came before the files went.
    ASSERT_TRUE(runSql(data.filePath("demo.sqlite"),
                       "DELETE FROM recording_files WHERE kind = 'T' AND booking = 2; "
                       "DELETE FROM timer_bookings WHERE id = 2; "
                       "INSERT INTO removals (folder) VALUES ('VQR1000000001/C002/timer-2');"));

    // Any request confirms the restarted service is up. By the time runServiceOn returns, the
    // removals entry must have been acted on, while C001's timer-1 folder, which has no entry,
    // stays.
    runServiceOn(data.path(),
                 [](const QString& base) { EXPECT_EQ(get(base, reczan(demoQuery)).body, "OK"); });
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(QDir(data.path() + "/rec/VQR1000000001/C001/timer-1").exists());
}

// --- The recording server's files ----------------------------------------------------------

const std::string aVideo = "/recsrv/rec/VQR1000000001/C002/timer-2/20261201/202612011300.avi";

// Serves the seeded recording files directly under /recsrv/rec/; bytes holds aVideo's contents
// read from disk and is the reference for every body compared.
class RecordingFiles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.isReady());
        // The file path is aVideo with its /recsrv/rec/ prefix dropped, placed under the data
        // directory's rec folder.
        QFile file(service.dataDir() + "/rec/" +
                   QString::fromStdString(aVideo.substr(std::string("/recsrv/rec/").size())));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll().toStdString();
        ASSERT_GT(bytes.size(), 10000);
    }

    httplib::Result fetch(const std::string& target, const httplib::Headers& headers = {}) {
        const QUrl base(service.baseUrl());
        httplib::Client client(base.host().toStdString(), base.port());
        // With URL encoding off, the client sends percent signs and dots exactly as written, which
        // the path tests rely on.
        client.set_url_encode(false);
        client.set_read_timeout(30);
        return client.Get(target, headers);
    }

    DemoService service{{"--no-ftp"}};
    std::string bytes;
};

TEST_F(RecordingFiles, AnswerRangesOfTheFile) {
    const auto whole = fetch(aVideo);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    // A whole-file request returns 200 with the AVI type and the full length.
    EXPECT_EQ(whole->get_header_value("Content-Type"), "video/x-msvideo");
    EXPECT_EQ(whole->get_header_value("Content-Length"), std::to_string(bytes.size()));
    EXPECT_EQ(whole->body, bytes);

    // For each case, the server must answer 206 with Content-Range from-(from+length-1)/size; for
    // a file of S bytes, bytes=-300 gets bytes S-300-(S-1)/S, the last 300 bytes.
    const size_t size = bytes.size();
    const struct {
        std::string range;
        size_t from;
        size_t length;
    } cases[] = {
        {"bytes=0-99", 0, 100},
        {"bytes=5000-", 5000, size - 5000},
        {"bytes=-300", size - 300, 300},
        {"bytes=100000-100000", 100000, 1},
    };
    for (const auto& c : cases) {
        const auto part = fetch(aVideo, {{"Range", c.range}});
        ASSERT_TRUE(part) << c.range;
        EXPECT_EQ(part->status, 206) << c.range;
        EXPECT_EQ(part->get_header_value("Content-Range"),
                  "bytes " + std::to_string(c.from) + "-" + std::to_string(c.from + c.length - 1) +
                      "/" + std::to_string(size))
            << c.range;
        EXPECT_EQ(part->body, bytes.substr(c.from, c.length)) << c.range;
    }
    for (const std::string& range : std::vector<std::string>{
             "bytes=" + std::to_string(size) + "-", "bytes=-0",
             "bytes=0-9," + std::to_string(size + 10) + "-" + std::to_string(size + 20)}) {
        const auto beyond = fetch(aVideo, {{"Range", range}});
        ASSERT_TRUE(beyond) << range;
        EXPECT_EQ(beyond->status, 416) << range;
        EXPECT_EQ(beyond->get_header_value("Content-Range"), "bytes */" + std::to_string(size));
    }

    // The still shares the video's path with .jpg in place of .avi; its body must begin with the
    // JPEG start marker FF D8.
    const auto still = fetch(aVideo.substr(0, aVideo.size() - 4) + ".jpg");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->status, 200);
    EXPECT_EQ(still->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_TRUE(still->body.starts_with("\xff\xd8"));
}

TEST_F(RecordingFiles, NothingOutsideTheRecordingsIsServed) {
    // Files the service keeps beside the recordings, and one inside that is no recording.
    QFile other(service.dataDir() + "/rec/VQR1000000001/notes.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a recording");
    other.close();
    // Each path is sent as written, and none may return anything but an empty 404. The list covers
    // raw and percent-encoded dot segments, absolute paths, a backslash, a NUL before an
    // extension, a non-recording file inside the tree, a date folder and a missing file.
    for (const std::string path : {
             "../demo.sqlite",
             "%2e%2e/demo.sqlite",
             "..%2Fdemo.sqlite",
             "%2E%2E%2Fdownload%2Fver.bin",
             "VQR1000000001/../../demo.sqlite",
             "VQR1000000001%2F..%2F..%2Fdemo.sqlite",
             "/etc/hostname",
             "%2Fetc%2Fhostname",
             "..%5Cdemo.sqlite",
             "VQR1000000001/notes.txt",
             "VQR1000000001/C002/timer-2/20261201/202612011300.avi%00.txt",
             "VQR1000000001/C002/timer-2/20261201",
             "nothing.avi",
         }) {
        const auto reply = fetch("/recsrv/rec/" + path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
        // The empty body is checked too, so a 404 that still carried content would fail.
        EXPECT_TRUE(reply->body.empty()) << path;
    }
}

TEST_F(RecordingFiles, FaultsAndDelaysReachOneFileOrAll) {
    // A status for one file only.
    service.setFault(QString::fromStdString(aVideo), {"", 503});
    EXPECT_EQ(fetch(aVideo)->status, 503);
    EXPECT_EQ(fetch(aVideo.substr(0, aVideo.size() - 4) + ".jpg")->status, 200);

    // A transfer cut midway: part of the file, then the connection drops.
    DemoFault cut;
    cut.cutAfter = 4096;
    service.setFault(QString::fromStdString(aVideo), cut);
    const QUrl base(service.baseUrl());
    // A separate client collects the body through a content receiver as it arrives; the result is
    // false because the connection drops before the response completes.
    httplib::Client client(base.host().toStdString(), base.port());
    std::string received;
    const auto result = client.Get(aVideo, [&](const char* data, size_t length) {
        received.append(data, length);
        return true;
    });
    EXPECT_FALSE(result);
    // Exactly the first cutAfter bytes, 4096, arrive before the drop.
    EXPECT_EQ(received, bytes.substr(0, 4096));

    // A delay before the file's own reply.
    DemoFault late;
    // With pass set, the request still reaches the normal reply after delayMs; the body must be
    // whole and arrive no sooner than 300 ms after the start.
    late.pass = true;
    late.delayMs = 300;
    service.setFault(QString::fromStdString(aVideo), late);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch(aVideo)->body, bytes);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));

    // The delay for every file.
    service.clearFaults();
    // Faults are cleared so that only the delay for all files applies; it is set back to 0
    // afterwards so that later requests on this service are not slowed.
    service.setRecordingFileDelay(200);
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch(aVideo)->body, bytes);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    service.setRecordingFileDelay(0);
}

} // namespace
