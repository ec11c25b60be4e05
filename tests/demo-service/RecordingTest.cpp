/*
 * Runs the demo service with a sped-up clock and checks what its recorder writes: per-minute AVI
 * and JPEG files on disk, the recording_files rows that describe them, and the totals kept on each
 * booking row. Tests insert bookings directly into the database and start the clock just before a
 * booking begins. They then poll the database with waitFor until the expected minutes appear and
 * inspect the files with libavformat and QImage. One test instead checks the booking script's
 * start-time rule against a clock set to a fixed time.
 */
#include "DemoHttp.h"
#include "DemoService.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace demohttp;
using testsupport::DemoService;

namespace {

// What libavformat reads from a video file.
struct VideoFacts {
    bool avi = false;
    bool mjpeg = false;
    int width = 0;
    int height = 0;
    int frames = 0;
    int frameRate = 0;
};

// Opens the file without decoding it; on failure, or unless there is exactly one stream, the
// defaults (false and zero) come back, so checks fail instead of crashing.
VideoFacts probe(const QString& file) {
    VideoFacts facts;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, file.toLocal8Bit().constData(), nullptr, nullptr) < 0) {
        return facts;
    }
    if (context->nb_streams == 1) {
        const AVStream* stream = context->streams[0];
        facts.avi = std::string(context->iformat->name) == "avi";
        facts.mjpeg = stream->codecpar->codec_id == AV_CODEC_ID_MJPEG;
        facts.width = stream->codecpar->width;
        facts.height = stream->codecpar->height;
        // Integer rate: an average of 3/1 gives 3 and 30000/1001 gives 29; a zero denominator
        // yields 0.
        facts.frameRate = stream->avg_frame_rate.den > 0
                              ? stream->avg_frame_rate.num / stream->avg_frame_rate.den
                              : 0;
        AVPacket* packet = av_packet_alloc();
        // Reads every packet to the end; packets that do not start with FF D8 are read but not
        // counted.
        while (av_read_frame(context, packet) >= 0) {
            // Every frame a whole JPEG picture of its own.
            if (packet->size > 2 && packet->data[0] == 0xff && packet->data[1] == 0xd8) {
                ++facts.frames;
            }
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&context);
    return facts;
}

// Waits up to the deadline for the condition.
bool waitFor(const std::function<bool()>& condition, int seconds = 60) {
    // Polls every 50 ms, for 60 s by default; the condition is checked before the deadline, so a
    // condition that turns true right at expiry still counts.
    const QDeadlineTimer deadline(seconds * 1000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

QString stamp(const QDateTime& time) {
    // Twelve digits at minute precision: noon here gives 202701041200.
    return time.toString("yyyyMMddHHmm");
}

// The minutes a booking row recorded: stamp, video and still path, bytes.
QList<QStringList> minutes(const DemoService& service, const QString& kind, const QString& id) {
    // Rows are ordered by stamp, so index i is the i-th minute; the tests pair kind T with
    // timer_bookings ids and W with weekday_bookings ids.
    return service.query("SELECT stamp, avinm, jpgnm, bytes FROM recording_files WHERE kind = '" +
                         kind + "' AND booking = " + id + " ORDER BY stamp");
}

QString bookingId(const DemoService& service, const QString& table, const QString& camid) {
    // Picks the camera's first booking with recstatus 0; with no such row, value() falls back to
    // empty strings, so the id is empty instead of out of range.
    return service
        .query("SELECT id FROM " + table + " WHERE camid = '" + camid + "' AND recstatus = 0")
        .value(0)
        .value(0);
}

qint64 bytesOnDisk(const DemoService& service, const QString& relative) {
    // QFileInfo reports 0 for a missing file, so a missing video makes the byte sum disagree with
    // the row.
    return QFileInfo(service.dataDir() + "/rec/" + relative).size();
}

// A service whose cameras draw 3 pictures a second and whose clock is about to reach 12:00 of
// the next Monday at 30 times the machine's speed, so a minute of service time passes in two
// seconds.
class Recording : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.isReady()); }

    void book(const QString& camid, const QDateTime& from, int minutesLong, int frcnt, int quality,
              int size) {
        // The first arg call fills %1 to %3, and each later one fills the lowest remaining
        // placeholder, %4, %5 and %6 in turn; totime is from plus minutesLong, so noon and 3 give
        // 202701041203.
        service.execute(QStringLiteral("INSERT INTO timer_bookings (cid, camid, frtime, totime, "
                                       "frcnt, quality, size) VALUES ('VQR1000000001', '%1', "
                                       "'%2', '%3', %4, %5, %6)")
                            .arg(camid, stamp(from), stamp(from.addSecs(60 * minutesLong)))
                            .arg(frcnt)
                            .arg(quality)
                            .arg(size));
    }

    // Starts two seconds of service time early, which at 30 times speed is about a fifteenth of a
    // real second before the booking begins.
    void runClockFrom(const QDateTime& time) { service.setClock(time.addSecs(-2), 30); }

    const QDateTime noon{QDate(2027, 1, 4), QTime(12, 0)};
    DemoService service{{"--no-ftp", "--frame-rate", "3"}};
};

TEST_F(Recording, ATimerBookingRecordsOneVideoAndOneStillPerMinute) {
    // C001 records three minutes at 3 pictures a second, 320x240; C002 one minute while its
    // stream is stalled; C011, with room for one minute only, stops after it.
    book("C001", noon, 3, 3, 1, 1);
    book("C002", noon, 1, 0, 2, 2);
    book("C011", noon, 3, 1, 1, 1);
    service.execute("UPDATE cameras SET recstrgsize = 1000 WHERE camid = 'C011'");
    const QString c001 = bookingId(service, "timer_bookings", "C001");
    const QString c002 = bookingId(service, "timer_bookings", "C002");
    const QString c011 = bookingId(service, "timer_bookings", "C011");
    // A fault on C002's camera stream path, given positionally; the test expects one minute row
    // for it with no files.
    service.setFault("/camera/C002/nphMotionJpeg", {"", 200, 0, false, false, 0, false, 0});
    runClockFrom(noon);

    // Waits on row counts, up to 60 s each; at two real seconds a minute, C001's three minutes
    // take about six.
    ASSERT_TRUE(waitFor([&] { return minutes(service, "T", c001).size() == 3; }));
    ASSERT_TRUE(waitFor([&] { return minutes(service, "T", c002).size() == 1; }));
    const auto recorded = minutes(service, "T", c001);
    qint64 total = 0;
    for (int i = 0; i < 3; ++i) {
        const QString minute = stamp(noon.addSecs(60 * i));
        const QStringList& row = recorded[i];
        EXPECT_EQ(row[0], minute);
        EXPECT_EQ(row[1], "VQR1000000001/C001/timer-" + c001 + "/20270104/" + minute + ".avi");
        EXPECT_EQ(row[2], "VQR1000000001/C001/timer-" + c001 + "/20270104/" + minute + ".jpg");
        const VideoFacts video = probe(service.dataDir() + "/rec/" + row[1]);
        EXPECT_TRUE(video.avi && video.mjpeg) << minute.toStdString();
        // FRCNT 3 for 60 seconds gives 180 pictures, each counted only if it starts with the JPEG
        // marker.
        EXPECT_EQ(video.frames, 3 * 60) << minute.toStdString();
        EXPECT_EQ(video.frameRate, 3);
        EXPECT_EQ(QSize(video.width, video.height), QSize(320, 240));
        EXPECT_EQ(QImage(service.dataDir() + "/rec/" + row[2]).size(), QSize(320, 240));
        const qint64 bytes = bytesOnDisk(service, row[1]) + bytesOnDisk(service, row[2]);
        // The bytes column is the video plus the still, as measured on disk.
        EXPECT_EQ(row[3].toLongLong(), bytes);
        total += bytes;
    }
    EXPECT_EQ(
        service.query("SELECT recstatus, recsize, cnt FROM timer_bookings WHERE id = " + c001),
        QList<QStringList>({{"3", QString::number((total + 1023) / 1024), "3"}}));

    // The stalled camera's minute is there, without files.
    EXPECT_EQ(minutes(service, "T", c002),
              QList<QStringList>({{stamp(noon), stamp(noon) + "NONE", stamp(noon) + "NONE", "0"}}));
    EXPECT_EQ(
        service.query("SELECT recstatus, recsize, cnt FROM timer_bookings WHERE id = " + c002),
        QList<QStringList>({{"3", "0", "0"}}));
    // No folder is created for a booking whose only minute has no files.
    EXPECT_FALSE(QDir(service.dataDir() + "/rec/VQR1000000001/C002/timer-" + c002).exists());

    // The full camera kept its first minute and recorded no more.
    const auto full = minutes(service, "T", c011);
    ASSERT_EQ(full.size(), 1);
    EXPECT_EQ(full[0][0], stamp(noon));
    // cnt counts only the one minute recorded, not the three booked.
    EXPECT_EQ(service.query("SELECT cnt FROM timer_bookings WHERE id = " + c011),
              QList<QStringList>({{"1"}}));
}

// A booking must start 30 minutes after now, by the service's clock.
TEST_F(Recording, BookingsAreJudgedByTheServicesClock) {
    // The clock is set to noon with no speed given.
    service.setClock(noon);
    const auto book = [&](const QDateTime& from) {
        return fromShiftJis(
                   get(service, "/main/temprecscheupd.php?CID=VQR1000000001&USERID=100001&FLG=A&"
                                "CAMID=C001&FROM=" +
                                    stamp(from).toStdString() +
                                    "&TO=" + stamp(from.addSecs(3600)).toStdString() +
                                    "&QUALITY=1&SIZE=1&FRCNT=1")
                       .body)
            .toStdString();
    };
    // The limit is inclusive: 29 minutes ahead is refused and exactly 30 is accepted.
    EXPECT_EQ(book(noon.addSecs(29 * 60)), "NO録画開始時刻は30分後以降を指定してください。");
    EXPECT_EQ(book(noon.addSecs(30 * 60)), "OK");
}

TEST_F(Recording, AWeekdayBookingRecordsEveryWeekOnItsDay) {
    // Mondays from 12:00 for a minute, at the camera's full rate (3), 640x480.
    service.execute("UPDATE cameras SET recstrgsize = 100000 WHERE camid = 'C004'");
    service.execute("INSERT INTO weekday_bookings (cid, camid, youbi, frtime, totime, frcnt, "
                    "quality, size) VALUES ('VQR1000000001', 'C004', 1, '1200', '1201', 0, 3, 2)");
    const QString id = bookingId(service, "weekday_bookings", "C004");
    // Runs the clock once per Monday, a week apart; before is taken each time, so each wait needs
    // exactly one new row.
    for (const QDateTime& monday : {noon, noon.addDays(7)}) {
        const qsizetype before = minutes(service, "W", id).size();
        runClockFrom(monday);
        ASSERT_TRUE(waitFor([&] { return minutes(service, "W", id).size() == before + 1; }));
    }
    const auto recorded = minutes(service, "W", id);
    ASSERT_EQ(recorded.size(), 2);
    EXPECT_EQ(recorded[0][0], "202701041200");
    EXPECT_EQ(recorded[1][0], "202701111200");
    EXPECT_TRUE(recorded[1][1].endsWith("/weekday-" + id + "/20270111/202701111200.avi"));
    const VideoFacts video = probe(service.dataDir() + "/rec/" + recorded[1][1]);
    // FRCNT 0 records at the camera's rate of 3, giving 180 frames; size 2 gives 640x480, where
    // the timer test's size 1 gave 320x240.
    EXPECT_EQ(video.frames, 3 * 60);
    EXPECT_EQ(QSize(video.width, video.height), QSize(640, 480));
    // After two weeks, cnt is 2 and recstatus is 3.
    EXPECT_EQ(service.query("SELECT recstatus, cnt FROM weekday_bookings WHERE id = " + id),
              QList<QStringList>({{"3", "2"}}));
}

} // namespace
