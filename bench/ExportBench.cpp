// Export of a stretch of a recording as one file against ffmpeg's stream copy of the same
// pictures: the seeded recording of 65 minutes (63 minute files with video) fetched from the demo
// service into one MP4 against `ffmpeg -f concat -c copy` over the same minute files on disk, and
// a local recording of 10,800 pictures (an hour at 3 a second) against `ffmpeg -framerate 3 -i
// %07d.jpg -c copy`. Median of 3 rounds each; the frames and the duration of each file are read
// back, and the longest time the user interface went without running a timer is reported.
// --shots DIR also saves a picture of the export dialog there.
#include "BenchSupport.h"
#include "DemoService.h"
#include "LocalRecordingMaker.h"
#include "ProgramFolder.h"
#include "SessionLogin.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "export/ExportJob.h"
#include "export/ExportPlans.h"
#include "recordings/RecordingExport.h"
#include "recordings/RecordingFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

constexpr int kRounds = 3;
constexpr int kWaitMs = 300000;
constexpr int kTickMs = 10;

struct Run {
    qint64 ms = -1;
    qint64 longestStallMs = 0; // the user interface's longest time without a timer tick
};

// One export to its end, with the user interface's timer watched meanwhile.
Run runExport(const videoexport::Plan& plan, const QString& target) {
    Run run;
    videoexport::ExportJob job(plan, target, videoexport::Container::Mp4);
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &job, [&] {
        run.longestStallMs = std::max(run.longestStallMs, sinceTick.restart());
    });
    clock.start();
    sinceTick.start();
    tick.start(kTickMs);
    job.start();
    if (!waitUntil([&] { return !job.isRunning(); }, kWaitMs) || !job.result().ok) {
        std::fprintf(stderr, "the export failed: %s\n", qPrintable(job.result().reason));
        return {};
    }
    run.ms = clock.elapsed();
    return run;
}

qint64 runFfmpeg(const QStringList& args) {
    QElapsedTimer clock;
    clock.start();
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + args);
    if (!ffmpeg.waitForFinished(kWaitMs) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", ffmpeg.readAllStandardError().constData());
        return -1;
    }
    return clock.elapsed();
}

// The frames of a file; -1 when it cannot be read. Its duration goes to durationMs.
int framesOf(const QString& path, qint64* durationMs = nullptr) {
    QString error;
    const auto facts = videoexport::readFacts(path, error);
    if (!facts) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(path), qPrintable(error));
        return -1;
    }
    if (durationMs) {
        *durationMs = facts->durationMs;
    }
    return facts->frames;
}

// Runs both sides kRounds times and prints the rounds; the comparison "median: export X ms, ffmpeg
// Y ms: R x ffmpeg; frames N of N", or nothing when a side failed or the exported file does not
// hold what it should.
std::optional<QString> compare(const char* what, const videoexport::Plan& plan,
                               const QStringList& ffmpegArgs, const QString& ffmpegOut,
                               const QString& target, int expectedFrames, qint64 spanMs) {
    QList<qint64> exports;
    QList<qint64> ffmpegs;
    qint64 stall = 0;
    for (int round = 1; round <= kRounds; ++round) {
        QFile::remove(target);
        const Run run = runExport(plan, target);
        const qint64 ffmpegMs = runFfmpeg(ffmpegArgs);
        if (run.ms < 0 || ffmpegMs < 0) {
            return std::nullopt;
        }
        exports << run.ms;
        ffmpegs << ffmpegMs;
        stall = std::max(stall, run.longestStallMs);
        std::printf("%s round %d: export %lld ms (user interface stalled at most %lld ms), "
                    "ffmpeg %lld ms\n",
                    what, round, static_cast<long long>(run.ms),
                    static_cast<long long>(run.longestStallMs), static_cast<long long>(ffmpegMs));
    }
    qint64 durationMs = 0;
    const int frames = framesOf(target, &durationMs);
    const int ffmpegFrames = framesOf(ffmpegOut);
    std::printf("%s: file %lld bytes, %d frames (ffmpeg's %d), duration %.1f s of a span of "
                "%.1f s\n",
                what, static_cast<long long>(QFileInfo(target).size()), frames, ffmpegFrames,
                double(durationMs) / 1000, double(spanMs) / 1000);
    const qint64 exportMs = median(exports);
    const qint64 ffmpegMs = median(ffmpegs);
    const QString summary =
        QStringLiteral("median: export %1 ms, ffmpeg %2 ms: %3 x ffmpeg; "
                       "frames %4 of %5")
            .arg(exportMs)
            .arg(ffmpegMs)
            .arg(double(exportMs) / double(std::max<qint64>(1, ffmpegMs)), 0, 'f', 2)
            .arg(frames)
            .arg(expectedFrames);
    std::printf("%s: %s; longest user interface stall %lld ms\n", what, qPrintable(summary),
                static_cast<long long>(stall));
    if (frames != expectedFrames || std::abs(durationMs - spanMs) > 1000) {
        std::fprintf(stderr, "%s: the file does not hold what it should\n", what);
        return std::nullopt;
    }
    return summary;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    QApplication app(argc, argv);
    testsupport::DemoService demo({"--no-ftp"});
    const testsupport::ProgramFolder folder;
    if (!demo.isReady() || !testsupport::startSession(demo, folder, QStringLiteral("100002"),
                                                      QStringLiteral("5678"))) {
        return 1;
    }
    ReadIni(QStringLiteral("RECHOME"), kIniSection, demo.settingsFile(), gRecHome);
    QTemporaryDir work;

    // The local recording first: it needs no server, and its line is not the last.
    const QDateTime localStart(QDate(2026, 12, 13), QTime(9, 0));
    constexpr int kLocalPictures = 10800;
    const QString local =
        testsupport::makeLocalRecording(work.path(), localStart, 3, kLocalPictures, {}, {320, 240});
    QString error;
    const auto index = videoexport::readLocalIndex(local, error);
    if (!index) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QList<QDateTime> minutes = videoexport::localMinutes(*index);
    const videoexport::Plan localPlan =
        videoexport::localPlan(QStringLiteral("bench"), *index, minutes.first(), minutes.last());
    const QString localFfmpeg = work.filePath(QStringLiteral("ffmpeg-local.mp4"));
    if (!compare("local recording", localPlan,
                 {"-framerate", "3", "-i", QDir(local).filePath(QStringLiteral("%07d.jpg")), "-c",
                  "copy", localFfmpeg},
                 localFfmpeg, work.filePath(QStringLiteral("local.mp4")), kLocalPictures,
                 qint64(kLocalPictures) * 1000 / 3)) {
        return 1;
    }
    QDir(local).removeRecursively();

    // The seeded recording of C001, read as the player reads it.
    HttpTransfer inet;
    const service::RecordingRange range{.cid = gCid,
                                        .userId = gUserId,
                                        .camId = QStringLiteral("C001"),
                                        .fromTime = QStringLiteral("202611300930"),
                                        .toTime = QStringLiteral("202611301035"),
                                        .mode = QStringLiteral("1"),
                                        .weekday = QStringLiteral("0")};
    if (!SendRequest(inet, service::recordingFilesUrl(range)) ||
        !LoadRecordingFiles(QStringLiteral("NO9")) || gRecordingFiles.size() != 65) {
        std::fprintf(stderr, "the recording's files cannot be read\n");
        return 1;
    }
    PlaybackTarget target;
    target.CameraName = QStringLiteral("bench");
    const ExportChoice choice = RecordingExportChoice(target, gRecordingFiles, 0);
    const videoexport::Plan plan = choice.plan(0, static_cast<int>(gRecordingFiles.size()) - 1);
    QFile list(work.filePath(QStringLiteral("minutes.txt")));
    if (!list.open(QIODevice::WriteOnly)) {
        return 1;
    }
    int expectedFrames = 0;
    int withVideo = 0;
    for (const RecordingFile& file : gRecordingFiles) {
        if (!HasVideo(file)) {
            continue;
        }
        const QString path = QDir(demo.dataDir()).filePath(QStringLiteral("rec/") + file.AviName);
        list.write("file '" + QFile::encodeName(path) + "'\n");
        expectedFrames += framesOf(path);
        ++withVideo;
    }
    list.close();
    std::printf("seeded recording: %lld minutes, %d with video\n",
                static_cast<long long>(gRecordingFiles.size()), withVideo);
    const QString serverFfmpeg = work.filePath(QStringLiteral("ffmpeg-server.mp4"));
    const qint64 spanMs = qint64(gRecordingFiles.size()) * 60 * 1000;
    const auto summary =
        compare("seeded recording", plan,
                {"-f", "concat", "-safe", "0", "-i", list.fileName(), "-c", "copy", serverFfmpeg},
                serverFfmpeg, work.filePath(QStringLiteral("server.mp4")), expectedFrames, spanMs);
    if (!summary) {
        return 1;
    }
    // --shots DIR: also saves a picture of the dialog there, as the player opens it.
    if (const QString shots = shotsFolder(); !shots.isEmpty()) {
        PlaybackTarget shown;
        shown.CameraName = QStringLiteral("入口");
        shown.StoreName = QStringLiteral("本店");
        frmExport dialog(RecordingExportChoice(shown, gRecordingFiles, 1));
        dialog.show();
        dialog.grab().save(QDir(shots).filePath(QStringLiteral("export-dialog.png")));
    }
    std::printf("%s\n", qPrintable(*summary));
    return 0;
}
