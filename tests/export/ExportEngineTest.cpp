/*
 * Tests the video export engine. It covers reading a local recording's index into picture times,
 * building plans from local pictures or from stored server minutes, and naming and checking a
 * target file. It also runs ExportJob end to end into MP4 and MKV. Recordings are made by
 * testsupport::makeLocalRecording in temporary folders. runExport starts a job and waits on its
 * finished signal, and readFacts reads a written file back for its codec, frame count, packet
 * times and metadata. Further tests cover the written file's mode under several umasks, removal of
 * abandoned hidden .part files, failures and cancellation, none of which may leave a new file
 * behind.
 */
#include "LocalRecordingMaker.h"
#include "export/ExportJob.h"
#include "export/ExportPlans.h"
#include "export/VideoExport.h"
#include "export/frmExport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace videoexport;

// Every recording and plan here starts at this moment, so expected times are offsets from it.
const QDateTime kStart(QDate(2026, 12, 13), QTime(10, 0, 0));

// Runs an export to its end and gives its result.
ExportJob::Result runExport(const Plan& plan, const QString& target, Container container) {
    ExportJob job(plan, target, container);
    QSignalSpy finished(&job, &ExportJob::finished);
    job.start();
    EXPECT_TRUE(finished.wait(60000));
    return job.result();
}

// The plan of the first minute of a local recording made below base; its folder goes to folder.
Plan firstMinutePlan(const QString& base, int rate, int pictures, QString* folder = nullptr) {
    // localPlan from kStart to kStart covers just the minute starting at kStart. An unreadable
    // index fails the test and yields an empty Plan.
    const QString made = testsupport::makeLocalRecording(base, kStart, rate, pictures);
    if (folder) {
        *folder = made;
    }
    QString error;
    const auto index = readLocalIndex(made, error);
    EXPECT_TRUE(index) << error.toStdString();
    return index ? localPlan(QStringLiteral("入口"), *index, kStart, kStart) : Plan{};
}

QStringList filesIn(const QString& folder) {
    // Includes hidden names so leftover .part files are caught.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(LocalPictureTimes, FollowTheRateAndTheGaps) {
    struct Case {
        const char* name;
        int rate;
        int pictures;
        QList<testsupport::MadeGap> gaps;
        QList<qint64> expected; // ms from the start
    };
    // Each gap is a picture index and a number of seconds inserted before that zero-based picture.
    // For example, at rate 1 with gap {2, 10}, pictures 0 and 1 fall at 0 and 1000. Picture 2
    // falls at 2000 + 10000 = 12000, and picture 3 at 13000. With {1, 3} and {3, 7} the times are
    // 0, 4000, 5000 and 6000 + 7000 = 13000.
    const Case cases[] = {
        {"no gap", 2, 4, {}, {0, 500, 1000, 1500}},
        {"a gap after picture 2", 1, 4, {{2, 10}}, {0, 1000, 12000, 13000}},
        {"a gap before the first picture", 1, 2, {{0, 5}}, {5000, 6000}},
        {"two gaps", 1, 4, {{1, 3}, {3, 7}}, {0, 4000, 5000, 13000}},
    };
    for (const Case& c : cases) {
        QTemporaryDir base;
        const QString folder =
            testsupport::makeLocalRecording(base.path(), kStart, c.rate, c.pictures, c.gaps);
        QString error;
        const auto index = readLocalIndex(folder, error);
        ASSERT_TRUE(index) << c.name << ": " << error.toStdString();
        EXPECT_EQ(pictureTimes(*index), c.expected) << c.name;
    }
}

TEST(LocalPictureTimes, AGapStillOpenAndAFolderWithoutIndex) {
    QTemporaryDir base;
    const QString folder = testsupport::makeLocalRecording(base.path(), kStart, 1, 3);
    // A gap the recorder has not closed yet (the recording runs) moves nothing.
    QFile index(QDir(folder).filePath(kIndexName));
    ASSERT_TRUE(index.open(QIODevice::Append));
    // A gap line with no end time.
    index.write("GAPS=1\r\nGAP1=1,20261213100000,\r\n");
    index.close();
    QString error;
    const auto read = readLocalIndex(folder, error);
    ASSERT_TRUE(read);
    // Unchanged from three pictures at rate 1.
    EXPECT_EQ(pictureTimes(*read), (QList<qint64>{0, 1000, 2000}));

    // The base folder holds no index, so reading fails and the error names kIndexName.
    EXPECT_FALSE(readLocalIndex(base.path(), error));
    EXPECT_TRUE(error.contains(kIndexName)) << error.toStdString();
}

TEST(StoredPlan, KeepsEachMinuteAtItsTimeAndCountsTheMissing) {
    QList<RecordedMinute> minutes;
    for (int m = 0; m < 5; ++m) {
        // Minute 2 has no URL and must become a Missing piece.
        minutes << RecordedMinute{kStart.addSecs(60 * m),
                                  m == 2 ? QString()
                                         : QStringLiteral("http://127.0.0.1/%1").arg(m)};
    }
    const Plan plan = storedPlan(QStringLiteral("入口"), minutes, 1, 4, 4000);
    // The plan starts at minute 1, so minute 0 is not in it. Piece times are relative to
    // plan.start: minute 3 is 2 × 60000 = 120000 ms.
    EXPECT_EQ(plan.start, kStart.addSecs(60));
    ASSERT_EQ(plan.pieces.size(), 4);
    EXPECT_EQ(plan.missingMinutes, 1);
    EXPECT_EQ(plan.pieces[1].kind, Piece::Kind::Missing);
    EXPECT_EQ(plan.pieces[2].atMs, 120000);
    EXPECT_EQ(plan.pieces[3].url, QStringLiteral("http://127.0.0.1/4"));
    EXPECT_EQ(plan.estimatedBytes, 3000); // 3 of the 4 minutes with video
}

TEST(DefaultFileName, CameraStartAndEndOfTheLastMinute) {
    const struct {
        QString camera;
        Container container;
        QString expected;
    } cases[] = {
        {QStringLiteral("入口"), Container::Mp4, QStringLiteral("入口_20261213-1000-1030.mp4")},
        {QStringLiteral("../裏/口"), Container::Mkv,
         QStringLiteral("_.._裏_口_20261213-1000-1030.mkv")},
        {QStringLiteral(""), Container::Mp4, QStringLiteral("__20261213-1000-1030.mp4")},
    };
    for (const auto& c : cases) {
        // The end passed is the start of the last minute, 10:29, and the name shows its end,
        // 10:30. In the expected names slashes become underscores, a dot-led name gains a leading
        // underscore, and an empty name becomes one underscore.
        EXPECT_EQ(defaultFileName(c.camera, kStart, kStart.addSecs(29 * 60), c.container),
                  c.expected);
    }
}

TEST(ExportTargetProblem, RefusesBeforeWriting) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("taken.mp4"));
    const QString ok = dir.filePath(QStringLiteral("a.mp4"));
    const struct {
        const char* name;
        QString target;
        qint64 estimate;
        qint64 free;
        QString starts; // empty: no problem
    } cases[] = {
        {"fine", ok, 1000, 2000, {}},
        {"space unknown", ok, 1000, -1, {}},
        {"too little space", ok, 3000, 2000, QStringLiteral("空き容量が足りません。")},
        {"no folder", dir.filePath(QStringLiteral("none/a.mp4")), 0, -1,
         QStringLiteral("書き出し先のフォルダがありません。")},
        {"a folder of that name", dir.filePath(QStringLiteral("taken.mp4")), 0, -1,
         QStringLiteral("同じ名前のフォルダがあります。")},
        {"a name too long", dir.filePath(QString(300, u'a')), 0, -1,
         QStringLiteral("このファイル名は使えません。")},
    };
    for (const auto& c : cases) {
        const auto problem = ExportTargetProblem(c.target, c.estimate, c.free);
        if (c.starts.isEmpty()) {
            EXPECT_FALSE(problem) << c.name << ": " << problem.value_or(QString()).toStdString();
        } else {
            ASSERT_TRUE(problem) << c.name;
            EXPECT_TRUE(problem->startsWith(c.starts)) << c.name << ": " << problem->toStdString();
        }
    }
}

// A local recording with a gap, written into each container and read back.
class LocalExport : public testing::TestWithParam<Container> {};

TEST_P(LocalExport, CopiesEveryPictureAtItsTimeAndKeepsTheGap) {
    QTemporaryDir base;
    QTemporaryDir out;
    // Rate 3, 30 pictures, 40 s inserted before picture 12. That is 10 s of pictures plus the gap,
    // so everything fits in one minute.
    const QString folder = testsupport::makeLocalRecording(base.path(), kStart, 3, 30, {{12, 40}});
    QString error;
    const auto index = readLocalIndex(folder, error);
    ASSERT_TRUE(index) << error.toStdString();
    const QList<QDateTime> minutes = localMinutes(*index);
    ASSERT_EQ(minutes.size(), 1);
    const Plan plan = localPlan(QStringLiteral("入口"), *index, minutes.first(), minutes.last());
    ASSERT_EQ(plan.pieces.size(), 30);

    const QString target = out.filePath(QStringLiteral("入口") + suffixOf(GetParam()));
    const ExportJob::Result result = runExport(plan, target, GetParam());
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(result.frames, 30);
    // Only the target itself may be left in the output folder, with no temporary file.
    EXPECT_EQ(filesIn(out.path()), QStringList{QFileInfo(target).fileName()});

    const auto facts = readFacts(target, error);
    ASSERT_TRUE(facts) << error.toStdString();
    EXPECT_EQ(facts->codec, QStringLiteral("mjpeg"));
    if (GetParam() == Container::Mp4) {
        EXPECT_EQ(facts->tag, QStringLiteral("mp4v"));
    }
    EXPECT_EQ(facts->frames, 30);
    EXPECT_EQ(facts->title, QStringLiteral("入口"));
    EXPECT_TRUE(facts->creationTime.startsWith(
        kStart.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))))
        << facts->creationTime.toStdString();
    // The 40 seconds without pictures stay in the file's time, between pictures 12 and 13.
    const qint64 jump = facts->packetMs[12] - facts->packetMs[11];
    // 40 s plus one picture interval of 1/3 s gives about 40333 ms.
    EXPECT_NEAR(jump, 40333, 1000);
    // The last piece sits near 29 × 333 + 40000 ≈ 49667 ms; adding one picture's length gives
    // about 50000 ms.
    const qint64 span = plan.pieces.last().atMs + plan.pictureMs;
    EXPECT_NEAR(facts->durationMs, span, 400);
}

INSTANTIATE_TEST_SUITE_P(Containers, LocalExport, testing::Values(Container::Mp4, Container::Mkv),
                         [](const auto& info) {
                             // Gives each parameter a readable test name.
                             return info.param == Container::Mp4 ? "Mp4" : "Mkv";
                         });

// The exported file is the user's as any file they make: 0666 less the umask, or the mode of the
// file it replaces.
TEST(ExportedFile, TakesTheUsersModeOrThatOfTheFileItReplaces) {
    QTemporaryDir base;
    QTemporaryDir out;
    const Plan plan = firstMinutePlan(base.path(), 1, 3);
    const struct {
        const char* name;
        mode_t umask;
        int replacedMode; // -1: no file before
        int expected;
    } cases[] = {
        {"a new file, umask 022", 022, -1, 0644},
        {"a new file, umask 077", 077, -1, 0600},
        {"a new file, umask 002", 002, -1, 0664},
        {"replacing a file of mode 0640", 022, 0640, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Named after the expected mode in octal, such as 644.mp4, so each case writes its own
        // file.
        const QString target = out.filePath(QStringLiteral("%1.mp4").arg(c.expected, 0, 8));
        if (c.replacedMode >= 0) {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            ASSERT_EQ(::fchmod(old.handle(), static_cast<mode_t>(c.replacedMode)), 0);
        }
        // The umask is process-wide, so it is restored right after the export to keep it from
        // reaching later tests.
        const mode_t before = ::umask(c.umask);
        const ExportJob::Result result = runExport(plan, target, Container::Mp4);
        ::umask(before);
        ASSERT_TRUE(result.ok) << result.reason.toStdString();
        struct stat written {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &written), 0);
        EXPECT_EQ(written.st_mode & 07777, static_cast<mode_t>(c.expected));
    }
}

// The hidden temporary files of exports that a crash ended go at the next export into their
// folder; a file another export holds, a fresh one and every other name stay.
TEST(AbandonedParts, GoAtTheNextExportThereUnlessAnExportHoldsThem) {
    QTemporaryDir base;
    QTemporaryDir out;
    const Plan plan = firstMinutePlan(base.path(), 1, 2);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    const struct {
        QString name;
        bool old;
        bool held;
        bool stays;
    } files[] = {
        {".a.mp4.Ab12Cd.part", true, false, false}, {".b.mkv.Xy34Zw.part", true, true, true},
        {".c.mp4.Qq56Rr.part", false, false, true}, {".d.mp4.part", true, false, true},
        {"e.mp4.Ab12Cd.part", true, false, true},   {".f.mp4.Ab12Cd.part.keep", true, false, true},
    };
    QList<int> held;
    QStringList staying{QStringLiteral("x.mp4")};
    for (const auto& f : files) {
        QFile file(out.filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("part");
        file.flush();
        if (f.old) {
            // Dating the file an hour back is what makes it old; files left at the current time
            // count as fresh.
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        file.close();
        if (f.held) {
            // Locked through a separate descriptor that stays open during the export. Closing it
            // at the end releases the lock.
            held.append(::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY));
            ASSERT_EQ(::flock(held.last(), LOCK_EX | LOCK_NB), 0);
        }
        if (f.stays) {
            staying.append(f.name);
        }
    }
    const ExportJob::Result result =
        runExport(plan, out.filePath(QStringLiteral("x.mp4")), Container::Mp4);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    QStringList left = filesIn(out.path());
    left.sort();
    staying.sort();
    EXPECT_EQ(left, staying);
    for (const int fd : held) {
        ::close(fd);
    }
}

TEST(ExportFailure, AMissingPictureLeavesNothingAndSaysWhich) {
    QTemporaryDir base;
    QTemporaryDir out;
    QString folder;
    const Plan plan = firstMinutePlan(base.path(), 1, 10, &folder);
    ASSERT_EQ(plan.pieces.size(), 10);
    // Removing picture 6 makes the copy fail partway through, after earlier pictures were written.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(pictureName(6))));

    // An older file of the target's name stays as it was.
    const QString target = out.filePath(QStringLiteral("x.mp4"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    const ExportJob::Result result = runExport(plan, target, Container::Mp4);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(result.reason.contains(pictureName(6))) << result.reason.toStdString();
    // Neither a partial export nor a temporary file is left, and the older file keeps its content.
    EXPECT_EQ(filesIn(out.path()), QStringList{QStringLiteral("x.mp4")});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST(ExportFailure, AFileThatIsNoPictureAndAnEmptyPlan) {
    QTemporaryDir out;
    QFile notJpeg(out.filePath(QStringLiteral("0000001.jpg")));
    ASSERT_TRUE(notJpeg.open(QIODevice::WriteOnly));
    notJpeg.write("not a picture");
    notJpeg.close();
    Plan plan;
    // A piece pointing at a file whose content is not JPEG data.
    plan.pieces << Piece{Piece::Kind::Jpeg, notJpeg.fileName(), {}, 0};
    const QString target = out.filePath(QStringLiteral("y.mkv"));
    ExportJob::Result result = runExport(plan, target, Container::Mkv);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.reason.contains(QStringLiteral("JPEG"))) << result.reason.toStdString();

    // A plan with no pieces must fail as well. Neither run may leave y.mkv or a temporary file.
    result = runExport(Plan{}, target, Container::Mkv);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(filesIn(out.path()), QStringList{QStringLiteral("0000001.jpg")});
}

TEST(ExportCancel, StopsAndLeavesNothing) {
    QTemporaryDir base;
    QTemporaryDir out;
    Plan plan = firstMinutePlan(base.path(), 3, 20);
    ASSERT_EQ(plan.pieces.size(), 20);
    // A minute still to come from the recording server holds the copy at a known place.
    plan.pieces << Piece{
        Piece::Kind::Avi, {}, QStringLiteral("http://127.0.0.1:9/none.avi"), 60000};
    ExportJob job(plan, out.filePath(QStringLiteral("z.mp4")), Container::Mp4);
    QSignalSpy finished(&job, &ExportJob::finished);
    job.start();
    job.cancel();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(job.result().ok);
    EXPECT_TRUE(job.result().cancelled);
    EXPECT_TRUE(filesIn(out.path()).isEmpty()) << filesIn(out.path()).join(u' ').toStdString();
}

TEST(ExportCancel, ACancelAtAnyMomentOfTheStartEndsTheExport) {
    // A server that takes the request and never answers keeps the copy waiting for its minute.
    QTcpServer silent;
    // Accepts connections but never answers, so the request for the minute never completes on its
    // own.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/0930.avi").arg(silent.serverPort());
    // One stored minute at kStart.
    const Plan plan = storedPlan(QStringLiteral("入口"), {RecordedMinute{kStart, url}}, 0, 0, 0);
    QTemporaryDir out;
    // The cancel lands at another point of the copy's start each round: before its thread runs,
    // as it checks for the minute, while it sleeps. Every job gets a copy of one plan, sharing
    // its lists with the others, as a plan kept by its caller would.
    for (int round = 0; round < 1500; ++round) {
        ExportJob job(plan, out.filePath(QStringLiteral("z.mp4")), Container::Mp4);
        QSignalSpy finished(&job, &ExportJob::finished);
        job.start();
        // A busy wait of 0 to 59 µs, changing each round, moves the cancel across the start of the
        // copy.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(round % 60);
        while (std::chrono::steady_clock::now() < until) {
        }
        job.cancel();
        // Every round must end within 10 s and report a cancel, whatever point the cancel landed
        // on.
        ASSERT_TRUE(finished.wait(10000)) << "round " << round;
        EXPECT_TRUE(job.result().cancelled) << job.result().reason.toStdString();
    }
    // After 1500 cancelled runs, the output folder must still be empty.
    EXPECT_TRUE(filesIn(out.path()).isEmpty()) << filesIn(out.path()).join(u' ').toStdString();
}

} // namespace
