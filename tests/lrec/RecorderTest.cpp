#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "core/Settings.h"
#include "lrec/RecordingFolder.h"
#include "platform/base/Profile.h"
#include "platform/base/TextCodec.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testsupport::DemoFault;
using testsupport::ProgramFolder;

const QString kStreamPath = QStringLiteral("/nphMotionJpeg?Resolution=320x240&Quality=Motion");

struct Camera {
    QString id;
    QString user = {};
    QString password = {};
    int port = 0;
};

// Runs the recorder against the demo service's cameras, with a program folder whose settings
// hold LRECST "1" as the client leaves them, and a folder for the recordings.
class RecorderTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        program.write("Inet.ini", kSettings);
    }

    Camera camera(const QString& id) const {
        const QStringList row =
            demo->query("SELECT uid, pwd, port FROM cameras WHERE camid = '" + id + "'").value(0);
        return row.size() == 3 ? Camera{id, row[0], row[1], row[2].toInt()} : Camera{id};
    }

    // The argument as the client makes it; the account in the address is the older form.
    QString argument(const Camera& cam, int minutes, int rate, bool accountInAddress = false,
                     const QString& folder = {}) const {
        const QString account = accountInAddress ? cam.user + ':' + cam.password + '@' : "";
        return (folder.isEmpty() ? recordings.path() : folder) + ',' + cam.id + ',' +
               QString::number(minutes) + ',' + QString::number(rate) + ",http://" + account +
               "127.0.0.1:" + QString::number(cam.port) + kStreamPath;
    }

    // Starts the recorder in the program folder, with the account in its environment.
    void start(const QStringList& arguments, const QString& user = {}, const QString& password = {},
               const QString& executable = KANSHIRO_LREC) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KANSHIRO_PROGRAM_DIR", program.path());
        if (!user.isEmpty()) {
            environment.insert("KANSHIRO_CAMERA_USER", user);
            environment.insert("KANSHIRO_CAMERA_PASSWORD", password);
        }
        recorder.setProcessEnvironment(environment);
        recorder.setWorkingDirectory(program.path());
        recorder.setProcessChannelMode(QProcess::MergedChannels);
        recorder.start(executable, arguments);
        ASSERT_TRUE(recorder.waitForStarted());
    }

    // Waits for the recorder to end; its exit status, or -1 when it did not end in time.
    int waitForEnd(int timeoutMs) {
        if (!recorder.waitForFinished(timeoutMs) || recorder.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        output = recorder.readAll();
        return recorder.exitCode();
    }

    // The one folder the recorder made.
    QString recording() const {
        const QStringList made =
            QDir(recordings.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return made.size() == 1 ? recordings.filePath(made[0]) : QString();
    }

    QString index(const QString& key, const QString& folder = {}) const {
        return profile::readString(
            QDir(folder.isEmpty() ? recording() : folder).filePath(kIndexName), "LREC", key, {});
    }

    int picturesSoFar() const { return index("PICTURES").toInt(); }

    QString state() const { return profile::readString(iniPath(), kIniSection, "LRECST", {}); }
    // The exit status the recorder left beside LRECST "0".
    QString endStatus() const { return profile::readString(iniPath(), kIniSection, "LRECEND", {}); }

    void requestStop() const { WriteIni("LRECST", kIniSection, "9", iniPath()); }

    QStringList logLines() const {
        QString log = textcodec::fromShiftJis(program.read("LRec.log"));
        if (log.endsWith("\r\n")) {
            log.chop(2);
        }
        return log.isEmpty() ? QStringList() : log.split("\r\n");
    }

    // The log's one line, its eight fields checked against the index of the folder.
    QStringList logFields(const QString& folder, const QString& ending) const {
        const QStringList lines = logLines();
        EXPECT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        const QStringList fields = lines.value(0).split(',');
        EXPECT_EQ(fields.size(), 8) << lines.value(0).toStdString();
        if (fields.size() != 8) {
            return QStringList(8, QString());
        }
        EXPECT_EQ(fields[0], index("CAMERA", folder));
        EXPECT_EQ(fields[1], index("START", folder).left(12));
        EXPECT_EQ(fields[3], index("RATE", folder));
        EXPECT_EQ(fields[4], QDir::toNativeSeparators(folder));
        EXPECT_EQ(fields[6], ending);
        EXPECT_EQ(fields[7], index("END", folder));
        EXPECT_EQ(fields[7].size(), 14);
        EXPECT_GE(fields[7].left(12), fields[1]);
        // The seconds recorded, from the start to the end.
        const QDateTime start = QDateTime::fromString(index("START", folder), "yyyyMMddhhmmss");
        const QDateTime end = QDateTime::fromString(fields[7], "yyyyMMddhhmmss");
        EXPECT_NEAR(fields[2].toLongLong(), start.secsTo(end), 1);
        return fields;
    }

    // Every picture of the folder, numbered from 1 without a hole, is a whole JPEG picture of
    // the stream's size; their number.
    static int wholePictures(const QString& folder) {
        const QStringList names = QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
        for (int i = 0; i < names.size(); ++i) {
            EXPECT_EQ(names[i], pictureName(i + 1));
            const QImage picture(QDir(folder).filePath(names[i]), "JPEG");
            EXPECT_EQ(picture.size(), QSize(320, 240)) << names[i].toStdString();
        }
        return int(names.size());
    }

    int streamRequests(const QString& id) const {
        int count = 0;
        for (const auto& request : demo->requests()) {
            count += request.camera == id && request.path == "/nphMotionJpeg";
        }
        return count;
    }

    static inline const QString kSettings =
        QStringLiteral("[SYSTEM]\nNAME=監視\nLRECDIR=/録画/\nLRECST=1\n");

    ProgramFolder program;
    QTemporaryDir recordings;
    QProcess recorder;
    QByteArray output;
};

TEST_F(RecorderTest, RecordsAMinuteAtThreePicturesASecond) {
    const Camera cam = camera("C001");
    start({argument(cam, 1, 3)}, cam.user, cam.password);
    ASSERT_EQ(waitForEnd(120000), 0) << output.constData();

    const QString folder = recording();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("C001_" + index("START", folder)));
    const int pictures = wholePictures(folder);
    // One picture a tick, never more; a tick the machine delays is lost, so a loaded machine
    // (the sanitizer build, a busy CI) keeps fewer. Whether 180 ± 1 are kept is measured by
    // the recorder's benchmark, not here.
    EXPECT_GE(pictures, 150);
    EXPECT_LE(pictures, 180);
    EXPECT_EQ(index("PICTURES", folder).toInt(), pictures);
    EXPECT_EQ(index("STATE", folder), "ENDED");
    EXPECT_EQ(index("MINUTES", folder), "1");
    EXPECT_EQ(index("GAPS", folder), "0");

    const QStringList fields = logFields(folder, "time");
    EXPECT_EQ(fields[0], "C001");
    EXPECT_EQ(fields[3], "3");
    EXPECT_EQ(fields[5].toInt(), pictures);
    EXPECT_NEAR(fields[2].toInt(), 60, 1);
    EXPECT_EQ(state(), "0");
    // The rest of the settings file is as it was, with the exit status added.
    EXPECT_EQ(
        program.read("Inet.ini"),
        textcodec::toShiftJis(
            QString(kSettings).replace("\n", "\r\n").replace("LRECST=1", "LRECST=0\r\nLRECEND=0")));

    // The camera saw its account on the stream address as the client gives it; the output
    // never shows the password.
    const auto requests = demo->requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests[0].query, "Resolution=320x240&Quality=Motion");
    EXPECT_EQ(requests[0].account, cam.user);
    EXPECT_EQ(requests[0].grant, "camera");
    EXPECT_FALSE(output.contains(cam.password.toUtf8())) << output.constData();
}

// The older form of the command line carries the account in the address; a stop request is
// followed, and the output never shows the password.
TEST_F(RecorderTest, StopsWhenTheStateBecomesNine) {
    const Camera cam = camera("C002");
    start({argument(cam, 5, 1, true)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return picturesSoFar() >= 2; }, 20000));
    requestStop();
    ASSERT_EQ(waitForEnd(20000), 1) << output.constData();

    const QString folder = recording();
    const int pictures = wholePictures(folder);
    EXPECT_GE(pictures, 2);
    EXPECT_EQ(index("PICTURES", folder).toInt(), pictures);
    EXPECT_EQ(logFields(folder, "stopped")[5].toInt(), pictures);
    EXPECT_EQ(state(), "0");
    EXPECT_EQ(endStatus(), "1");
    EXPECT_EQ(demo->requests().value(0).grant, "camera");
    EXPECT_FALSE(output.contains(cam.password.toUtf8())) << output.constData();
}

struct LostStreamCase {
    const char* name;
    // After the stream stalled: cut every new connection (the camera restarts) until enough
    // reconnections were tried.
    bool restart;
};

void PrintTo(const LostStreamCase& c, std::ostream* out) {
    *out << c.name;
}

class RecorderLostStream : public RecorderTest,
                           public ::testing::WithParamInterface<LostStreamCase> {};

// A stream that stalls, or a camera that goes away and comes back, leaves a gap in the index;
// the recorder reconnects and the recording goes on.
TEST_P(RecorderLostStream, NotesTheGapAndGoesOn) {
    const Camera cam = camera("C016");
    start({argument(cam, 5, 3)}, cam.user, cam.password);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picturesSoFar() >= 3; }, 20000));

    DemoFault stall;
    stall.stallAfter = 0;
    demo->setFault("/camera/C016/nphMotionJpeg", stall);
    ASSERT_TRUE(QTest::qWaitFor([&] { return index("GAPS") == "1"; }, 30000))
        << index("GAPS").toStdString();
    const int before = picturesSoFar();
    if (GetParam().restart) {
        DemoFault down;
        down.cut = true;
        demo->setFault("/camera/C016/nphMotionJpeg", down);
        const int tried = streamRequests("C016");
        ASSERT_TRUE(QTest::qWaitFor([&] { return streamRequests("C016") >= tried + 2; }, 30000));
    }
    demo->clearFaults();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picturesSoFar() >= before + 3; }, 60000));
    requestStop();
    ASSERT_EQ(waitForEnd(20000), 1) << output.constData();

    const QString folder = recording();
    const int pictures = wholePictures(folder);
    EXPECT_EQ(index("GAPS", folder), "1");
    const QStringList gap = index("GAP1", folder).split(',');
    ASSERT_EQ(gap.size(), 3);
    EXPECT_GE(gap[0].toInt(), 3);
    EXPECT_LE(gap[0].toInt(), before);
    EXPECT_LT(gap[1], gap[2]);
    EXPECT_GT(pictures, gap[0].toInt());
    EXPECT_EQ(logFields(folder, "stopped")[5].toInt(), pictures);
    EXPECT_GE(streamRequests("C016"), 2);
    EXPECT_EQ(state(), "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, RecorderLostStream,
                         ::testing::Values(LostStreamCase{"Stalled", false},
                                           LostStreamCase{"Restarted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecorderTest, AWrongAccountEndsTheRecording) {
    const Camera cam = camera("C003");
    start({argument(cam, 5, 3)}, cam.user, "wrong-password");
    ASSERT_EQ(waitForEnd(20000), 3) << output.constData();

    const QString folder = recording();
    EXPECT_EQ(wholePictures(folder), 0);
    EXPECT_EQ(index("ENDING", folder), "account");
    EXPECT_EQ(logFields(folder, "account")[5], "0");
    EXPECT_EQ(state(), "0");
    EXPECT_EQ(endStatus(), "3");
    EXPECT_EQ(demo->requests().value(0).grant, "refused");
    EXPECT_FALSE(output.contains("wrong-password")) << output.constData();
}

// A command line that is not an order writes nothing: no settings, no log, no folder.
TEST_F(RecorderTest, AnArgumentThatIsNoOrderWritesNothing) {
    const Camera cam = camera("C001");
    const QStringList cases[] = {
        {},
        {argument(cam, 1, 3), "more"},
        {recordings.path() + ",C001,1,2,http://127.0.0.1:1/"},
    };
    for (const QStringList& arguments : cases) {
        start(arguments);
        EXPECT_EQ(waitForEnd(20000), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(output.contains("usage: lrec")) << output.constData();
    }
    EXPECT_EQ(program.read("Inet.ini"),
              textcodec::toShiftJis(QString(kSettings).replace("\n", "\r\n")));
    EXPECT_FALSE(QFile::exists(program.filePath("LRec.log")));
    EXPECT_TRUE(QDir(recordings.path()).isEmpty());
}

// A folder that has gone (a drive no longer there) is not made again; the client is released.
TEST_F(RecorderTest, AMissingFolderEndsWithTheStateReleased) {
    start({argument(camera("C001"), 1, 3, false, recordings.filePath("gone"))});
    EXPECT_EQ(waitForEnd(20000), 5) << output.constData();
    EXPECT_FALSE(QFile::exists(recordings.filePath("gone")));
    EXPECT_EQ(state(), "0");
    EXPECT_EQ(endStatus(), "5");
    EXPECT_FALSE(QFile::exists(program.filePath("LRec.log")));
}

bool canUnshareMounts() {
    QProcess probe;
    probe.start("unshare", {"-m", "true"});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// The recordings' folder is a small file system of its own (in a mount namespace of the
// recorder, so nothing else sees it) that fills after a few pictures.
TEST_F(RecorderTest, AFullDiskStopsCleanly) {
    if (!canUnshareMounts()) {
        if (::geteuid() == 0) {
            FAIL() << "running as root, but `unshare -m` cannot make a mount namespace";
        }
        GTEST_SKIP() << "needs `unshare -m` (root) to give the recorder a small file system";
    }
    const Camera cam = camera("C004");
    const QString small = recordings.filePath("small");
    const QString copy = recordings.filePath("copy");
    ASSERT_TRUE(QDir().mkpath(small) && QDir().mkpath(copy));
    // The small file system goes with the namespace, so its contents are copied out.
    start({"-m", "sh", "-c",
           "mount -t tmpfs -o size=64k tmpfs \"$1\" && \"$0\" \"$2\"; status=$?; "
           "cp -a \"$1\"/. \"$3\"; exit $status",
           KANSHIRO_LREC, small, argument(cam, 5, 3, false, small), copy},
          cam.user, cam.password, "unshare");
    ASSERT_EQ(waitForEnd(60000), 4) << output.constData();

    const QStringList made = QDir(copy).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    const QString folder = QDir(copy).filePath(made[0]);
    const int pictures = wholePictures(folder);
    EXPECT_GE(pictures, 1);
    const QStringList fields = logLines().value(0).split(',');
    ASSERT_EQ(fields.size(), 8);
    EXPECT_EQ(fields[4], QDir(small).filePath(made[0]));
    EXPECT_EQ(fields[5].toInt(), pictures);
    EXPECT_EQ(fields[6], "disk");
    EXPECT_EQ(state(), "0");
    EXPECT_EQ(endStatus(), "4");
}

} // namespace
