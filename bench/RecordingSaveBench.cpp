// Saving a recording of 120 minute files through the recorded-data screen against one curl
// process fetching the same files one after the other on one connection, with the recording
// server answering each file 50 ms late; the client's memory growth and the longest time its
// user interface went without running a timer during the save.
#include "BenchSupport.h"
#include "DemoService.h"
#include "SessionLogin.h"
#include "account/CameraLists.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/base/Dialogs.h"
#include "platform/gui/Grid.h"
#include "recordings/RecordedData.h"
#include "recordings/RecordingFiles.h"
#include "recordings/Registration.h"
#include "schedules/Registration.h"
#include "screenkit/Screens.h"
#include "support/Progress.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFileDelayMs = 50;
constexpr int kRounds = 3;
constexpr int kFiles = 120;
constexpr int kTickMs = 10;
// The recording the benchmark saves: two hours of C001, recorded by the service at the start.
const QString kFrom = QStringLiteral("202701110000");
const QString kTo = QStringLiteral("202701110200");
constexpr int kRecordingRate = 240; // the service's clock runs this many times as fast meanwhile

// The process's resident memory now, in MB.
double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    return 0;
}

// Has the service record the benchmark's recording by running its clock fast through it; false
// when it did not come out as kFiles minute files.
bool recordTwoHours(testsupport::DemoService& demo) {
    // Room for the recording beside the seeded ones.
    demo.execute("UPDATE cameras SET recstrgsize = 1000000 WHERE camid = 'C001'");
    demo.execute(QStringLiteral("INSERT INTO timer_bookings (cid, camid, frtime, totime, frcnt, "
                                "quality, size) VALUES ('VQR1000000001', 'C001', '%1', '%2', 1, "
                                "1, 1)")
                     .arg(kFrom, kTo));
    const QString count = QStringLiteral("SELECT COUNT(*), SUM(avinm NOT LIKE '%NONE') FROM "
                                         "recording_files f JOIN timer_bookings b ON f.kind = 'T' "
                                         "AND f.booking = b.id WHERE b.frtime = '%1'")
                              .arg(kFrom);
    demo.setClock(QDateTime::fromString(kFrom, QStringLiteral("yyyyMMddHHmm")), kRecordingRate);
    QStringList minutes;
    const bool ended = QTest::qWaitFor(
        [&] {
            minutes = demo.query(count).value(0);
            return minutes.value(0).toInt() >= kFiles;
        },
        5 * 60 * 1000);
    demo.setClock(QDateTime::currentDateTime());
    if (!ended || minutes.value(1).toInt() != kFiles) {
        std::fprintf(stderr, "the service recorded %s minutes, %s of them with a file\n",
                     qPrintable(minutes.value(0)), qPrintable(minutes.value(1)));
        return false;
    }
    return true;
}

struct SaveRun {
    qint64 wallMs = 0;
    qint64 longestGapMs = 0;
    double memoryGrowthMb = 0;
    int files = 0;
};

// One save of the recording in the row into an empty folder, as a person clicks it.
SaveRun saveThroughScreen(QWidget* screen, int row, const QString& folder,
                          dialogs::Script& script) {
    script.boxes.clear();
    script.answerNext(dialogs::Answer::Yes);
    screen->findChild<Grid*>(QStringLiteral("vsfgRec"))->setGridRow(row);
    screen->findChild<QLineEdit*>(QStringLiteral("txtFolder"))->setText(folder);

    SaveRun run;
    const double before = residentMb();
    double highest = before;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, screen, [&] {
        run.longestGapMs = std::max(run.longestGapMs, sinceTick.restart());
        highest = std::max(highest, residentMb());
    });
    QElapsedTimer wall;
    wall.start();
    sinceTick.start();
    ticks.start(kTickMs);
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
    run.wallMs = wall.elapsed();
    ticks.stop();
    run.memoryGrowthMb = highest - before;
    run.files = static_cast<int>(QDir(folder).entryList(QDir::Files).size());
    if (script.texts().value(1) != QStringLiteral("録画保存完了しました。")) {
        std::fprintf(stderr, "the save did not complete: %s\n",
                     qPrintable(script.texts().join(QStringLiteral(" / "))));
        run.files = -1;
    }
    return run;
}

// One curl process fetching every video file of the recording, one after the other, reusing its
// connection; the wall time in ms, or -1 when it failed.
qint64 fetchWithCurl(const QString& folder) {
    QStringList args = {QStringLiteral("--silent"), QStringLiteral("--fail")};
    for (const RecordingFile& file : gRecordingFiles) {
        if (HasVideo(file)) {
            args << QStringLiteral("-o") << QDir(folder).filePath(SavedFileName(file.AviName))
                 << service::recordingFileUrl(file.AviName);
        }
    }
    QProcess curl;
    QElapsedTimer wall;
    wall.start();
    curl.start(QStringLiteral("curl"), args);
    if (!curl.waitForFinished(600000) || curl.exitStatus() != QProcess::NormalExit ||
        curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
        return -1;
    }
    return wall.elapsed();
}

// A picture of the screen, once its progress bar passes the percentage, into file.
void shootDuringSave(QWidget* screen, int percent, const QString& file) {
    auto* poll = new QTimer(screen);
    QObject::connect(poll, &QTimer::timeout, screen, [=] {
        if (ProgressGetPos(screen->findChild<ProgressBar*>()) >= percent) {
            poll->stop();
            poll->deleteLater();
            screen->grab().save(file);
        }
    });
    poll->start(0);
}

// A picture of the storage list with the service's figures, the contracts of two cameras set
// so that their bars show the two higher levels.
void shootStorageList(testsupport::DemoService& demo, const QString& file) {
    demo.execute("UPDATE cameras SET recstrgsize = 5500 WHERE camid = 'C002'");
    demo.execute("UPDATE cameras SET recstrgsize = 130000 WHERE camid = 'C001'");
    std::unique_ptr<QWidget> list(screens::switchTo(screens::name::frmRECList, nullptr));
    if (list) {
        list->grab().save(file);
    }
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    QApplication app(argc, argv);
    // --shots DIR: also saves a picture of the screen during the first save, and of the storage
    // list afterwards, there.
    const QString shots = shotsFolder();
    testsupport::DemoService demo({"--no-ftp"});
    if (!demo.isReady()) {
        return 1;
    }
    ReadIni(QStringLiteral("RECHOME"), kIniSection, demo.settingsFile(), gRecHome);
    gServerHome = demo.baseUrl();
    gAppName = QStringLiteral("Kanshiro");
    if (!testsupport::logInAs(QStringLiteral("100002"), QStringLiteral("5678"))) {
        return 1;
    }
    BuildCameraLists();
    registerScheduleScreens();
    registerRecordingScreens();
    dialogs::Script script;
    QElapsedTimer recording;
    recording.start();
    if (!recordTwoHours(demo)) {
        return 1;
    }
    std::printf("recorded %d minute files in %.1f s (not timed below)\n", kFiles,
                double(recording.elapsed()) / 1000);
    demo.setRecordingFileDelay(kFileDelayMs);

    gCurRecCam = 1; // C001
    std::unique_ptr<QWidget> screen(screens::switchTo(screens::name::frmTrecDisp, nullptr));
    const Grid* grid = screen ? screen->findChild<Grid*>(QStringLiteral("vsfgRec")) : nullptr;
    int row = 1;
    while (grid && row < grid->rows() && RowStartTime(kTimerMode, grid->text(row, 1)) != kFrom) {
        ++row;
    }
    if (!grid || row == grid->rows()) {
        std::fprintf(stderr, "the screen does not list the recording\n");
        return 1;
    }
    std::printf("each file answered %d ms late; %d files a round\n", kFileDelayMs, kFiles);
    QList<qint64> saves;
    QList<qint64> curls;
    qint64 longestGap = 0;
    double growth = 0;
    for (int round = 1; round <= kRounds; ++round) {
        QTemporaryDir saveFolder;
        if (round == 1 && !shots.isEmpty()) {
            shootDuringSave(screen.get(), 40,
                            QDir(shots).filePath(QStringLiteral("recorded-data-save.png")));
        }
        QTemporaryDir curlFolder;
        const SaveRun run = saveThroughScreen(screen.get(), row, saveFolder.path(), script);
        if (run.files != kFiles) {
            std::fprintf(stderr, "the save wrote %d files, not %d\n", run.files, kFiles);
            return 1;
        }
        const qint64 curlMs = fetchWithCurl(curlFolder.path());
        if (curlMs < 0) {
            return 1;
        }
        std::printf("round %d: save %6lld ms   curl %6lld ms   ratio %.2f   longest UI gap %3lld "
                    "ms   memory growth %5.1f MB\n",
                    round, run.wallMs, curlMs, double(run.wallMs) / double(curlMs),
                    run.longestGapMs, run.memoryGrowthMb);
        saves.append(run.wallMs);
        curls.append(curlMs);
        longestGap = std::max(longestGap, run.longestGapMs);
        growth = std::max(growth, run.memoryGrowthMb);
    }
    const double ratio = double(median(saves)) / double(median(curls));
    std::printf("median: save %lld ms, curl %lld ms: %.2f x curl (goal <= 0.8): %s\n",
                median(saves), median(curls), ratio, ratio <= 0.8 ? "met" : "NOT met");
    std::printf("longest UI gap %lld ms (goal <= 100): %s\n", longestGap,
                longestGap <= 100 ? "met" : "NOT met");
    std::printf("largest memory growth %.1f MB (goal < 20): %s\n", growth,
                growth < 20 ? "met" : "NOT met");
    if (!shots.isEmpty()) {
        shootStorageList(demo, QDir(shots).filePath(QStringLiteral("storage-list.png")));
    }
    return 0;
}
