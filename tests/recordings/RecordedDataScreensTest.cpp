/*
 * Drives the timer (frmTrecDisp) and weekday (frmSrecDisp) recording screens end to end against
 * the demo service. Each test opens a screen for a camera, chooses a grid row, types a temporary
 * folder, queues answers for the message boxes and clicks a command. It then checks the boxes
 * shown in order, the requests the demo service logged, and the saved files byte for byte against
 * the recording server. It also checks the progress texts the label painted. Faults set on the
 * demo service make single files fail, arrive late, be cut short or return a hand-made file list.
 */
#include "RecordingsFixtures.h"
#include "ScreenDriver.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/gui/Grid.h"
#include "recordings/RecordedData.h"
#include "recordings/RecordingFiles.h"
#include "schedules/ScheduleLists.h"
#include "support/Progress.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;

// The box shown when gBusy is set; it is the first check any command makes.
const QString kBusy =
    QStringLiteral("ただいま通信中です。\r\nしばらくたってから再度処理ください。");
// The box that ends every save that wrote all its files, shown before any delete starts.
const QString kDone = QStringLiteral("録画保存完了しました。");
// The question the delete command asks first. A save-and-delete asks kSaveDeleteQuestion instead.
const QString kDeleteQuestion = QStringLiteral(
    "指定された録画データを消してよろしいですか？\r\n(消したデータは復元できません)");
const QString kSaveDeleteQuestion = QStringLiteral(
    "指定された録画データを保存して消してもよろしいですか？\r\n(消したデータは復元できません)");
// Shown when the save part of a save-and-delete did not complete, whatever the cause. Causes
// include a No to the space question, a failed file, a stop, or nothing to save. It takes the
// place of any request to recdel.php.
const QString kDeleteCancelled =
    QStringLiteral("保存処理が途中で失敗しましたので削除処理は中止します。");
// The script that lists a recording's files; a save sends one query to it with the row's range.
const QString kFilesScript = QStringLiteral("/main/recget.php");

// Every text a label shows, in order, as it is painted.
class ShownTexts : public QObject {
public:
    // Texts are caught on paint, not on change. A text set and replaced before the label painted
    // is never recorded, matching what a person could actually have seen.
    explicit ShownTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }

    // Consecutive repeats are dropped, so repainting an unchanged text adds nothing.
    QStringList texts;

    // The progress texts without what follows the percentage, each once.
    QStringList progress() const {
        QStringList steps;
        for (const QString& text : texts) {
            // indexOf gives -1 when there is no '%', so left(0) yields an empty step that is
            // skipped. For "x 17% more", the step is "x 17%".
            const QString step = text.left(text.indexOf(u'%') + 1);
            // A step is appended only when it differs from the last one kept. The same percentage
            // repainted with other trailing text counts once.
            if (!step.isEmpty() && (steps.isEmpty() || steps.last() != step)) {
                steps.append(step);
            }
        }
        return steps;
    }

protected:
    // Always returns false, so the label still paints; this only watches.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint &&
            (texts.isEmpty() || texts.last() != label_->text())) {
            texts.append(label_->text());
        }
        return false;
    }

private:
    QLabel* label_;
};

class RecordedDataScreens : public recordingstest::RecordingScreens {
protected:
    void SetUp() override {
        RecordingScreens::SetUp();
        // An ASSERT failing inside the base SetUp only returns from it. Returning here keeps the
        // rest from running on a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(folder.isValid());
        // The made-up recordings some tests add, without files: C005 timer, C011 weekday.
        demo->execute("DELETE FROM timer_bookings WHERE camid = 'C005'");
        demo->execute("DELETE FROM weekday_bookings WHERE camid = 'C011'");
    }

    // The seeded recordings: C001 timer 2026/11/30 09:30 to 10:35, 65 minutes of which two
    // without a picture; C002 timer 2026/12/01 13:00 to 13:03; C001 weekday on Mondays 09:00 to
    // 09:03, recorded on two days.
    static service::RecordingRange c001Timer() {
        // Fields in the order the file-list query shows them; "1" and "0" appear there as MODE=1
        // and YOUBI=0.
        return {gCid, gUserId, "C001", "202611300930", "202611301035", "1", "0"};
    }

    // The recording's size in kB as the service keeps it.
    static qint64 recordedKilobytes(const char* table, const char* camId) {
        // Takes the first column of the first matching row; a missing row gives an invalid value,
        // which converts to 0.
        return demo
            ->query(QStringLiteral("SELECT recsize FROM %1 WHERE camid = '%2' AND recstatus = 3")
                        .arg(QLatin1String(table), QLatin1String(camId)))
            .value(0)
            .value(0)
            .toLongLong();
    }

    // The recording server's path of a file below "rec/".
    static QString recPath(const QString& path) {
        // Only the path of gRecHome is kept, because the demo service matches faults and logs
        // queries by path.
        return QUrl(gRecHome).path() + QStringLiteral("rec/") + path;
    }

    // The bytes the recording server holds for a file below "rec/".
    static QByteArray serverBytes(const QString& path) {
        HttpTransfer inet;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. On failure, the comparison that uses the body fails too.
        EXPECT_TRUE(inet.get(gRecHome + QStringLiteral("rec/") + path, 64 * 1024 * 1024))
            << path.toStdString();
        return inet.body();
    }

    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as empty and fails the later comparison, besides this
        // expectation.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // In a void helper, a failing ASSERT ends only the helper; the test itself carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The files of the folder, hidden ones too.
    QStringList folderFiles() const {
        // Sorted by name, so the result can be compared with a sorted list of expected names.
        // Hidden files are listed too, so a leftover hidden temporary file would make those
        // comparisons fail.
        return QDir(folder.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The video files of the recording read last, in order.
    static QList<RecordingFile> videoFiles() {
        QList<RecordingFile> files;
        // gRecordingFiles holds every listed minute, including those without a picture. For the
        // seeded C001 timer recording, HasVideo keeps 63 of the 65.
        for (const RecordingFile& file : gRecordingFiles) {
            if (HasVideo(file)) {
                files.append(file);
            }
        }
        return files;
    }

    // Opens the screen and chooses a row with the folder filled in.
    QWidget* openAt(const char* name, qint16 camera, int row) {
        QWidget* screen = open(name, camera);
        chooseRow(screen, row);
        testsupport::typeInto(screen, "txtFolder", folder.path());
        return screen;
    }

    // The video files the service lists for a recording, as a save is about to fetch them.
    static QList<RecordingFile> listedFiles(const service::RecordingRange& range) {
        HttpTransfer inet;
        // Fills gRecordingFiles the same way a save does, so the result names exactly the files a
        // later save will fetch. This lets a test set faults on chosen files beforehand.
        EXPECT_TRUE(SendRequest(inet, service::recordingFilesUrl(range)));
        EXPECT_TRUE(LoadRecordingFiles(QStringLiteral("NO9")));
        return videoFiles();
    }

    // Runs action once, as soon as the label shows the progress of that file.
    static void whenSaving(QWidget* screen, const QString& name, std::function<void()> action) {
        auto* label = control<QLabel>(screen, "lblMsg");
        // Parented to the screen, so the timer goes with it if the text never appears. An interval
        // of 0 checks on every pass of the event loop the save keeps running.
        auto* poll = new QTimer(screen);
        QObject::connect(poll, &QTimer::timeout, screen, [=] {
            // While a file is being saved, the label text starts with 現在 followed by that file's
            // name.
            if (label->text().startsWith(QStringLiteral("現在") + name)) {
                // Stopping first keeps the action from running a second time. deleteLater is used
                // because the timer is still inside its own timeout signal.
                poll->stop();
                poll->deleteLater();
                action();
            }
        });
        poll->start(0);
    }

    // The screen's commands as a person finds them after a save.
    static void expectUsable(QWidget* screen) {
        // However a save ends, all five commands, including the folder picker, must be usable
        // again. The stop button must be off and the global busy flag cleared.
        for (const char* name : {"cmdSave", "cmdRECdel", "cmdSaveDel", "cmdClose", "cmdRef"}) {
            EXPECT_TRUE(control<QPushButton>(screen, name)->isEnabled()) << name;
        }
        EXPECT_TRUE(control<Grid>(screen, "vsfgRec")->isEnabled());
        EXPECT_FALSE(control<QPushButton>(screen, "cmdSaveCancel")->isEnabled());
        EXPECT_FALSE(gBusy);
    }

    // A fresh empty folder for each test, removed with the fixture.
    QTemporaryDir folder;
    // Queued answers and folder choices are taken in order by the boxes and the folder picker.
    // Every box shown is recorded with its text and icon, and every picker with its prompt.
    dialogs::Script script;
};

// ---- The checks every command runs first --------------------------------------------------

TEST_F(RecordedDataScreens, CommandsCheckInOrderOnBothScreens) {
    const struct {
        const char* screen;
        qint16 emptyCamera; // a camera without recordings of the kind
        // One text per command, in the same order as commands below: delete, save,
        // save-and-delete.
        const char* nothingChosen[3];
    } screensUnderTest[] = {
        {"frmTrecDisp",
         4,
         {"消したい録画を選択してください。", "保存したい録画を選択してください。",
          "保存して消したい録画を選択してください。"}},
        {"frmSrecDisp",
         2,
         {"消したい録画日を選択してください。", "保存したい録画日を選択してください。",
          "保存して消したい録画日を選択してください。"}},
    };
    const char* commands[] = {"cmdRECdel", "cmdSave", "cmdSaveDel"};
    const QString noRecording = QStringLiteral("現在録画はありません。");
    const QString noFolder = QStringLiteral("保存先フォルダを指定してください。");
    for (const auto& s : screensUnderTest) {
        for (int c = 0; c < 3; ++c) {
            // Only the save commands need a folder; that is the one check where the commands
            // differ.
            const bool saves = c > 0;
            const QString chooseText = QString::fromUtf8(s.nothingChosen[c]);
            // Each case lets exactly the earlier checks pass, so the order becomes visible. Busy
            // comes first, even over an empty grid. Screen switching stops silently, with no box.
            // Then come the empty grid, the missing choice and finally the folder.
            const struct {
                const char* state;
                bool busy, switching, empty, choose;
                QString box;
                dialogs::Icon icon;
            } cases[] = {
                {"busy, empty grid", true, false, true, false, kBusy, dialogs::Icon::Information},
                {"switching, empty grid", false, true, true, false, {}, {}},
                {"empty grid", false, false, true, false, noRecording, dialogs::Icon::Critical},
                {"nothing chosen", false, false, false, false, chooseText, dialogs::Icon::Critical},
                // Deleting needs no folder: it asks (and is answered No).
                {"no folder", false, false, false, true, saves ? noFolder : kDeleteQuestion,
                 saves ? dialogs::Icon::Information : dialogs::Icon::Question},
            };
            for (const auto& k : cases) {
                SCOPED_TRACE(std::string(s.screen) + " " + commands[c] + ": " + k.state);
                // The script lives for the whole test, so its record is cleared before each case.
                script.boxes.clear();
                QWidget* screen = open(s.screen, k.empty ? s.emptyCamera : 1);
                auto* grid = control<Grid>(screen, "vsfgRec");
                // An empty camera shows only the header row, and no row is chosen at opening.
                EXPECT_EQ(grid->rows() == 1, k.empty);
                EXPECT_EQ(grid->gridRow(), 0);
                if (k.choose) {
                    chooseRow(screen, 1);
                }
                // Only spaces: a blank folder must count as no folder.
                testsupport::typeInto(screen, "txtFolder", "   ");
                demo->clearRequests();
                // Both flags are globals. They are reset right after the click, or they would
                // block every later case and test.
                gBusy = k.busy;
                gScreenSwitching = k.switching;
                click(screen, commands[c]);
                gBusy = false;
                gScreenSwitching = false;
                if (k.box.isEmpty()) {
                    EXPECT_TRUE(script.boxes.isEmpty());
                } else {
                    ASSERT_EQ(script.texts(), QStringList({k.box}));
                    EXPECT_EQ(script.boxes[0].icon, k.icon);
                }
                // None of these checks may reach the service.
                EXPECT_TRUE(demo->requests().isEmpty());
                delete screen;
            }
        }
    }
}

TEST_F(RecordedDataScreens, TheScreensShowTheCamerasRecordingsWithNothingChosen) {
    QWidget* timer = open("frmTrecDisp", 1);
    EXPECT_EQ(timer->windowTitle(), "Kanshiroタイマー録画保存・削除");
    EXPECT_EQ(control<QLabel>(timer, "lblTitle")->text(), "入口タイマー録画一覧");
    auto* grid = control<Grid>(timer, "vsfgRec");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->text(0, 6), "録画サイズ");
    EXPECT_EQ(grid->text(1, 1), "2026/11/30 09:30");
    // RecordedKilobytes reads the grid's size text back as a number, so the shown size is checked
    // against the service's recsize.
    EXPECT_EQ(RecordedKilobytes(grid->text(1, 6)), recordedKilobytes("timer_bookings", "C001"));
    // Row 1's count is 63, the same as the number of video files a save of that recording fetches.
    EXPECT_EQ(gListCnt[1], 63);
    EXPECT_EQ(grid->gridRow(), 0);
    EXPECT_FALSE(control<QPushButton>(timer, "cmdSaveCancel")->isEnabled());
    auto* bar = timer->findChild<ProgressBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parentWidget(), control<QWidget>(timer, "picProg"));
    // The bar fills its placeholder exactly and starts at 0 of 100.
    EXPECT_EQ(bar->geometry(), control<QWidget>(timer, "picProg")->rect());
    EXPECT_EQ(ProgressGetPos(bar), 0);
    EXPECT_EQ(bar->maximum(), 100);

    QWidget* weekday = open("frmSrecDisp", 1);
    EXPECT_EQ(weekday->windowTitle(), "Kanshiro曜日録画保存・削除");
    EXPECT_EQ(control<QLabel>(weekday, "lblTitle")->text(), "入口曜日録画一覧");
    grid = control<Grid>(weekday, "vsfgRec");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->text(0, 7), "録画サイズ");
    EXPECT_EQ(RecordedKilobytes(grid->text(1, 7)), recordedKilobytes("weekday_bookings", "C001"));
    EXPECT_EQ(grid->gridRow(), 0);
    // Opening the weekday screen asks youbirecschesel.php for its list exactly once.
    EXPECT_EQ(demo->queriesTo("/main/youbirecschesel.php").size(), 1);

    click(weekday, "cmdClose");
    // Closing goes back to frmRECLook.
    shown("frmRECLook");
}

TEST_F(RecordedDataScreens, TheFolderPickerFillsTheFolderUnlessCancelled) {
    QWidget* screen = open("frmTrecDisp", 1);
    auto* field = control<QLineEdit>(screen, "txtFolder");
    script.chooseNext(folder.path());
    click(screen, "cmdRef");
    EXPECT_EQ(script.pickerPrompts, QStringList({"フォルダを選択してください"}));
    EXPECT_EQ(field->text(), folder.path());
    // Nothing queued with chooseNext: the picker counts as cancelled and the field keeps its text.
    click(screen, "cmdRef"); // cancelled: nothing chosen
    EXPECT_EQ(field->text(), folder.path());
}

TEST_F(RecordedDataScreens, TheSpaceQuestionShowsTheRowsSizeAndNoEndsTheSave) {
    // Two finished C005 rows, both counting 60 files but without any: one with 1234 kB, one with a
    // size of 0.
    demo->execute("INSERT INTO timer_bookings (cid, camid, frtime, totime, recstatus, recsize, "
                  "cnt) VALUES ('VQR1000000001', 'C005', '202611030900', '202611031000', 3, "
                  "1234, 60), ('VQR1000000001', 'C005', '202611040900', '202611041000', 3, 0, "
                  "60)");
    const struct {
        int row;
        const char* command;
        QStringList boxes;
    } cases[] = {
        {1, "cmdSave", {SpaceQuestion(1234)}},
        {2, "cmdSave", {"保存にはkbの空きが必要ですが\r\n保存してもよろしいですか？"}},
        {1, "cmdSaveDel", {kSaveDeleteQuestion, SpaceQuestion(1234), kDeleteCancelled}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        script.boxes.clear();
        QWidget* screen = openAt("frmTrecDisp", 4, c.row);
        // 1234 is shown with a thousands separator; a size of 0 shows no number at all, and the
        // space question then has none either.
        EXPECT_EQ(control<Grid>(screen, "vsfgRec")->text(c.row, 6), c.row == 1 ? "1,234KB" : "KB");
        // Save-and-delete asks its own question first, answered Yes. The space question is then
        // answered No, which ends the save with kDeleteCancelled.
        if (c.boxes.size() > 1) {
            script.answerNext(dialogs::Answer::Yes);
        }
        script.answerNext(dialogs::Answer::No);
        demo->clearRequests();
        click(screen, c.command);
        EXPECT_EQ(script.texts(), c.boxes);
        // A No at either question comes before any request, not even the file list is asked for.
        EXPECT_TRUE(demo->requests().isEmpty());
        delete screen;
    }
}

// ---- Saving ---------------------------------------------------------------------------------

TEST_F(RecordedDataScreens, SaveWritesEveryFileAsTheServerHasItAndReplacesAnOldOne) {
    QWidget* screen = openAt("frmTrecDisp", 1, 1);
    // A file already there under the first file's name must be replaced by the server's bytes.
    writeFile(folder.filePath("202611300930.avi"), "an older file of that name");
    ShownTexts shown(control<QLabel>(screen, "lblMsg"));
    script.answerNext(dialogs::Answer::Yes);
    click(screen, "cmdSave");
    EXPECT_EQ(script.texts(),
              QStringList({SpaceQuestion(recordedKilobytes("timer_bookings", "C001")), kDone}));
    // One list query carrying the row's range; MODE=1 and YOUBI=0 are what a timer recording
    // sends.
    EXPECT_EQ(demo->queriesTo(kFilesScript),
              QStringList({"CID=VQR1000000001&USERID=100002&CAMID=C001&FRTIME=202611300930&"
                           "TOTIME=202611301035&MODE=1&YOUBI=0"}));
    // The minutes without a picture are neither fetched nor counted.
    EXPECT_EQ(gRecordingFiles.size(), 65);
    const QList<RecordingFile> files = videoFiles();
    ASSERT_EQ(files.size(), 63);
    QStringList names;
    QStringList progress;
    for (qsizetype i = 0; i < files.size(); ++i) {
        names.append(SavedFileName(files[i].AviName));
        // Each saved file advances the progress to ProgressPercent(done, 63), one step per file in
        // list order.
        progress.append(SavingText(names.last(), ProgressPercent(i + 1, 63)));
    }
    EXPECT_EQ(names.first(), "202611300930.avi");
    // The 09:47 minute has no picture, so no file is written for it.
    EXPECT_FALSE(names.contains("202611300947.avi"));
    names.sort();
    // Only the saved files are in the folder; nothing remains under a temporary name.
    EXPECT_EQ(folderFiles(), names); // nothing left under a temporary name
    for (const RecordingFile& file : files) {
        EXPECT_EQ(fileBytes(folder.filePath(SavedFileName(file.AviName))),
                  serverBytes(file.AviName))
            << file.AviName.toStdString();
    }
    EXPECT_EQ(shown.progress(), progress);
    // After the save, the label is cleared and the bar returns to 0.
    EXPECT_TRUE(control<QLabel>(screen, "lblMsg")->text().isEmpty());
    EXPECT_EQ(ProgressGetPos(screen->findChild<ProgressBar*>()), 0);
    expectUsable(screen);
}

TEST_F(RecordedDataScreens, AFailedFileAndACutTransferKeepTheOldFilesAndStopTheDelete) {
    // The list is fetched first, so faults can be set on the third, fifth and seventh files by
    // name.
    const QList<RecordingFile> files = listedFiles(c001Timer());
    ASSERT_EQ(files.size(), 63);
    const QString refused = SavedFileName(files[2].AviName);
    const QString cut = SavedFileName(files[4].AviName);
    testsupport::DemoFault error;
    error.status = 500;
    // The third file is refused with status 500.
    demo->setFault(recPath(files[2].AviName), error);
    testsupport::DemoFault cutShort;
    cutShort.pass = true;
    // The fifth file is passed through but broken off after 4000 bytes.
    cutShort.cutAfter = 4000;
    demo->setFault(recPath(files[4].AviName), cutShort);
    // Closed before any byte of the body: asked for twice more, then counted as failed.
    testsupport::DemoFault closed;
    closed.pass = true;
    closed.cutAfter = 0;
    demo->setFault(recPath(files[6].AviName), closed);
    // Files already saved under the failing names must survive untouched.
    writeFile(folder.filePath(refused), "kept 1");
    writeFile(folder.filePath(cut), "kept 2");

    QWidget* screen = openAt("frmTrecDisp", 1, 1);
    script.answerNext(dialogs::Answer::Yes);
    // One Yes for the save-and-delete question, one for the space question.
    script.answerNext(dialogs::Answer::Yes);
    demo->clearRequests();
    click(screen, "cmdSaveDel");
    const QStringList texts = script.texts();
    ASSERT_EQ(texts.size(), 4) << texts.join('\n').toStdString();
    EXPECT_EQ(texts[0], kSaveDeleteQuestion);
    // Three of the 63 files failed, reported in one critical box; the box before it is the space
    // question.
    EXPECT_TRUE(texts[2].startsWith(SaveFailedText(3, 63))) << texts[2].toStdString();
    EXPECT_EQ(script.boxes[2].icon, dialogs::Icon::Critical);
    EXPECT_EQ(texts[3], kDeleteCancelled);
    // One failed file is enough to cancel the delete: recdel.php is never asked.
    EXPECT_TRUE(demo->queriesTo(recPath("recdel.php")).isEmpty());
    // Asked for three times: a try that went out on a connection the server had just closed may
    // not reach it, and the network layer may add one more try of its own to each.
    const qsizetype asked = demo->queriesTo(recPath(files[6].AviName)).size();
    // The closed file is asked for more than once before it counts as failed.
    EXPECT_GE(asked, 2) << texts[2].toStdString();
    EXPECT_LE(asked, 6);
    EXPECT_EQ(fileBytes(folder.filePath(refused)), "kept 1");
    EXPECT_EQ(fileBytes(folder.filePath(cut)), "kept 2");
    // Of 63 files, 3 failed, so 60 are written. The two older files under failing names remain,
    // and the seventh file had none.
    EXPECT_EQ(folderFiles().size(), 62); // 60 saved, 2 kept, nothing temporary
    // The fourth file, right after the refused one, is saved whole: a failure does not stop the
    // files after it.
    EXPECT_EQ(fileBytes(folder.filePath(SavedFileName(files[3].AviName))),
              serverBytes(files[3].AviName));
    // The recording is still listed, since nothing was deleted.
    EXPECT_EQ(control<Grid>(screen, "vsfgRec")->rows(), 2);
    expectUsable(screen);
}

TEST_F(RecordedDataScreens, StoppingASaveKeepsWhatWasSavedAndDeletesNothing) {
    const QList<RecordingFile> files = listedFiles(c001Timer());
    ASSERT_EQ(files.size(), 63);
    const struct {
        const char* command;
        bool byKey; // Esc instead of the stop button
    } cases[] = {{"cmdSave", false}, {"cmdSaveDel", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        script.boxes.clear();
        // Both cases share the folder, so it is emptied before each.
        for (const QString& name : folderFiles()) {
            QFile::remove(folder.filePath(name));
        }
        // The second to the eighth file answer late: when the first is saved, the save is at
        // the second, with the third to the fifth on the way.
        for (int i = 1; i < 8; ++i) {
            testsupport::DemoFault late;
            late.pass = true;
            late.delayMs = 1500;
            demo->setFault(recPath(files[i].AviName), late);
        }
        QWidget* screen = openAt("frmTrecDisp", 1, 1);
        const bool deletes = QLatin1String(c.command) == QLatin1String("cmdSaveDel");
        if (deletes) {
            script.answerNext(dialogs::Answer::Yes);
        }
        script.answerNext(dialogs::Answer::Yes);
        // The stop is pressed from inside the save, once the label first shows the second file. At
        // that point the screen is busy and Close is disabled.
        whenSaving(screen, SavedFileName(files[1].AviName), [&] {
            EXPECT_TRUE(gBusy);
            EXPECT_FALSE(control<QPushButton>(screen, "cmdClose")->isEnabled());
            if (c.byKey) {
                QTest::keyClick(screen, Qt::Key_Escape);
            } else {
                click(screen, "cmdSaveCancel");
            }
        });
        demo->clearRequests();
        click(screen, c.command);
        QStringList expected = {SpaceQuestion(recordedKilobytes("timer_bookings", "C001")),
                                SaveStoppedText(2, 63)};
        if (deletes) {
            expected.prepend(kSaveDeleteQuestion);
            expected.append(kDeleteCancelled);
        }
        EXPECT_EQ(script.texts(), expected);
        // Faults are cleared before serverBytes below fetches the same files, so those fetches are
        // not delayed too.
        demo->clearFaults();
        // The first file, and the second, which was on its way, as the server has them.
        EXPECT_EQ(folderFiles(),
                  QStringList({SavedFileName(files[0].AviName), SavedFileName(files[1].AviName)}));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(fileBytes(folder.filePath(SavedFileName(files[i].AviName))),
                      serverBytes(files[i].AviName));
        }
        // A stopped save-and-delete deletes nothing.
        EXPECT_TRUE(demo->queriesTo(recPath("recdel.php")).isEmpty());
        expectUsable(screen);
        delete screen;
    }
}

// ---- Deleting -------------------------------------------------------------------------------

TEST_F(RecordedDataScreens, DeleteSendsTheRowsRecordingAndReloadsTheList) {
    // Recordings without files, for deleting only.
    demo->execute("INSERT INTO timer_bookings (cid, camid, frtime, totime, recstatus, recsize, "
                  "cnt) VALUES ('VQR1000000001', 'C005', '202612020800', '202612021000', 3, 0, 0)");
    // A weekday row for Wednesdays (youbi 3) from 13:00 to 15:00, with no files.
    demo->execute("INSERT INTO weekday_bookings (cid, camid, youbi, frtime, totime, recstatus, "
                  "recsize, cnt) VALUES ('VQR1000000001', 'C011', 3, '1300', '1500', 3, 0, 0)");
    const struct {
        const char* screen;
        qint16 camera;
        const char* query;
        const char* shownWhileDeleting;
        const char* listScript;
    } cases[] = {
        // Timer recordings are deleted without a weekday, weekday recordings with theirs.
        {"frmTrecDisp", 4,
         "CID=VQR1000000001&USERID=100002&CAMID=C005&FRTIME=202612020800&TOTIME=202612021000&"
         "MODE=1",
         "2026/12/02 08:00から2時間の録画データを消しています", "/main/temprecschesel.php"},
        {"frmSrecDisp", 6,
         "CID=VQR1000000001&USERID=100002&CAMID=C011&FRTIME=1300&TOTIME=1500&MODE=2&YOUBI=3",
         "水曜日の13:00から2時間の録画データを消しています", "/main/youbirecschesel.php"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        script.boxes.clear();
        QWidget* screen = open(c.screen, c.camera);
        ASSERT_EQ(control<Grid>(screen, "vsfgRec")->rows(), 2);
        chooseRow(screen, 1);
        ShownTexts shown(control<QLabel>(screen, "lblMsg"));
        script.answerNext(dialogs::Answer::Yes);
        demo->clearRequests();
        click(screen, "cmdRECdel");
        EXPECT_EQ(script.texts(), QStringList({kDeleteQuestion, "録画データを消しました。"}));
        // The timer query has no YOUBI. The weekday query sends MODE=2 with the row's weekday and
        // its times without a date.
        EXPECT_EQ(demo->queriesTo(recPath("recdel.php")), QStringList({c.query}));
        // The deleting text is caught as it is painted; once done, the label is empty again.
        EXPECT_TRUE(shown.texts.contains(QString::fromUtf8(c.shownWhileDeleting)));
        EXPECT_TRUE(control<QLabel>(screen, "lblMsg")->text().isEmpty());
        // After a delete, the list is loaded again once, and only the header row remains.
        EXPECT_EQ(demo->queriesTo(c.listScript).size(), 1); // the list reloaded
        EXPECT_EQ(control<Grid>(screen, "vsfgRec")->rows(), 1);
        delete screen;
    }
}

TEST_F(RecordedDataScreens, ARefusedDeleteSaysSo) {
    testsupport::DemoFault refused;
    // A reply starting with NO is a refusal. Its text after NO is shown as it is, then the
    // screen's own box naming the recording's start.
    refused.body = "NO録画データを消せません。";
    demo->setFault(recPath("recdel.php"), refused);
    QWidget* screen = open("frmTrecDisp", 1);
    chooseRow(screen, 1);
    script.answerNext(dialogs::Answer::Yes);
    click(screen, "cmdRECdel");
    EXPECT_EQ(script.texts(),
              QStringList({kDeleteQuestion, "録画データを消せません。",
                           "2026/11/30 09:30からの録画データを消すことができませんでした。\r\n"
                           "再度処理してください。"}));
    // A refused delete leaves the row in the grid.
    EXPECT_EQ(control<Grid>(screen, "vsfgRec")->rows(), 2);
}

TEST_F(RecordedDataScreens, SaveAndDeleteSavesEveryFileThenDeletesTheRecording) {
    QWidget* screen = openAt("frmTrecDisp", 2, 1); // C002, 2026/12/01 13:00, three minutes
    const qint64 kilobytes = recordedKilobytes("timer_bookings", "C002");
    script.answerNext(dialogs::Answer::Yes);
    script.answerNext(dialogs::Answer::Yes);
    demo->clearRequests();
    click(screen, "cmdSaveDel");
    EXPECT_EQ(script.texts(), QStringList({kSaveDeleteQuestion, SpaceQuestion(kilobytes), kDone,
                                           "録画データを消しました。"}));
    const QList<RecordingFile> files = videoFiles();
    ASSERT_EQ(files.size(), 3);
    // One file per minute, named by date and minute, for the three minutes of C002.
    EXPECT_EQ(folderFiles(),
              QStringList({"202612011300.avi", "202612011301.avi", "202612011302.avi"}));
    EXPECT_EQ(demo->queriesTo(recPath("recdel.php")),
              QStringList({"CID=VQR1000000001&USERID=100002&CAMID=C002&FRTIME=202612011300&"
                           "TOTIME=202612011303&MODE=1"}));
    EXPECT_EQ(control<Grid>(screen, "vsfgRec")->rows(), 1);
    // Gone from the recording server: its list and its files.
    HttpTransfer inet;
    // After the delete, the server no longer serves the recording's files, and its file list
    // request fails as well.
    EXPECT_FALSE(inet.get(gRecHome + QStringLiteral("rec/") + files[0].AviName, 1 << 20));
    script.boxes.clear();
    EXPECT_FALSE(
        SendRequest(inet, service::recordingFilesUrl(
                              {gCid, gUserId, "C002", "202612011300", "202612011303", "1", "0"})));
}

TEST_F(RecordedDataScreens, WeekdaySaveSendsTheRowsWeekdayAndCountsFilesWithoutACount) {
    // Without a file count the progress goes by the files of the list.
    demo->execute("UPDATE weekday_bookings SET cnt = 0 WHERE camid = 'C001'");
    QWidget* screen = openAt("frmSrecDisp", 1, 1); // C001, Mondays 09:00 to 09:03, two days
    ShownTexts shown(control<QLabel>(screen, "lblMsg"));
    script.answerNext(dialogs::Answer::Yes);
    click(screen, "cmdSave");
    // The count is set back to 6 right after the save; only the save itself needed it at 0.
    demo->execute("UPDATE weekday_bookings SET cnt = 6 WHERE camid = 'C001'");
    EXPECT_EQ(script.texts(),
              QStringList({SpaceQuestion(recordedKilobytes("weekday_bookings", "C001")), kDone}));
    // MODE=2 and YOUBI=1 mark the Monday weekday recording; its times are sent without a date.
    EXPECT_EQ(demo->queriesTo(kFilesScript),
              QStringList({"CID=VQR1000000001&USERID=100002&CAMID=C001&FRTIME=0900&"
                           "TOTIME=0903&MODE=2&YOUBI=1"}));
    // Two Mondays of three minutes each: six files, in date order.
    const QStringList names = {"202611230900.avi", "202611230901.avi", "202611230902.avi",
                               "202611300900.avi", "202611300901.avi", "202611300902.avi"};
    EXPECT_EQ(folderFiles(), names);
    // With no count, percentages are taken over the 6 listed files: 1 of 6 gives 17, 2 of 6 gives
    // 33, and so on up to 100.
    const qint32 percents[] = {17, 33, 50, 67, 83, 100};
    QStringList progress;
    for (int i = 0; i < 6; ++i) {
        progress.append(SavingText(names[i], percents[i]));
    }
    EXPECT_EQ(shown.progress(), progress);
}

TEST_F(RecordedDataScreens, ARecordingWithoutFilesEndsAtOnce) {
    demo->execute("INSERT INTO timer_bookings (cid, camid, frtime, totime, recstatus, recsize, "
                  "cnt) VALUES ('VQR1000000001', 'C005', '202612020800', '202612021000', 3, 0, 0)");
    QWidget* screen = openAt("frmTrecDisp", 4, 1);
    script.answerNext(dialogs::Answer::Yes);
    click(screen, "cmdSave");
    // A row with size 0 and no files: the space question shows no number, then kDone follows
    // straight away.
    EXPECT_EQ(script.texts(), QStringList({SpaceQuestion(0), kDone}));
    EXPECT_TRUE(gRecordingFiles.isEmpty());
    EXPECT_TRUE(folderFiles().isEmpty());
    expectUsable(screen);
}

// Twelve files without their stills in the list: every file is still read and saved; nine
// faults are shown one by one and the other three counted in one more box.
TEST_F(RecordedDataScreens, AFileListWithManyFaultsIsStillReadWhole) {
    // Twelve AVI names of one C001 recording, each without a JPGNM element, so the list holds a
    // fault per file.
    QByteArray list = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><INETINF9><RECFILES>"
                      "<CID>C</CID><CAMID>C001</CAMID><FRTIME>202611300930</FRTIME>"
                      "<TOTIME>202611300942</TOTIME>";
    QStringList names;
    for (int minute = 30; minute < 42; ++minute) {
        names.append(QStringLiteral("2026113009%1.avi").arg(minute));
        list += "<FILE><AVINM>VQR1000000001/C001/timer-1/20261130/" + names.last().toUtf8() +
                "</AVINM></FILE>";
    }
    list += "</RECFILES></INETINF9>";
    // The fault replaces the body of the NO9 document, so the save reads this list instead of the
    // recording's own.
    demo->setFault(QUrl(service::documentUrl(gCid, gUserId, QStringLiteral("NO9"))).path(),
                   {.body = list});
    QWidget* screen = openAt("frmTrecDisp", 1, 1);
    script.answerNext(dialogs::Answer::Yes);
    click(screen, "cmdSave");
    const QStringList texts = script.texts();
    // Twelve boxes: the space question, nine single faults, one box for the remaining three, then
    // kDone.
    ASSERT_EQ(texts.size(), 12) << texts.join('|').toStdString();
    EXPECT_TRUE(texts[1].contains("JPGNM")) << texts[1].toStdString();
    EXPECT_EQ(texts[10], "ほかに 3 件の誤りがあります。");
    EXPECT_EQ(texts[11], kDone);
    // Every one of the twelve files is still listed and saved despite the faults.
    EXPECT_EQ(gRecordingFiles.size(), 12);
    EXPECT_EQ(folderFiles(), names);
}

TEST_F(RecordedDataScreens, ARowThatPromisesFilesWithNoneToSaveIsAFailedSaveAndKeepsTheRecording) {
    // Every minute of the list without a video.
    const QByteArray allNone =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><INETINF9><RECFILES><CID>C</CID>"
        "<CAMID>C005</CAMID><FRTIME>202612020800</FRTIME><TOTIME>202612021000</TOTIME>"
        "<FILE><AVINM>202612020800NONE</AVINM><JPGNM>202612020800NONE</JPGNM></FILE>"
        "<FILE><AVINM>202612020801NONE</AVINM><JPGNM>202612020801NONE</JPGNM></FILE>"
        "</RECFILES></INETINF9>";
    const QString noFiles = QStringLiteral("保存できる録画ファイルがありませんでした。");
    const struct {
        const char* name;
        int recsize;
        int cnt;
        QByteArray list; // the file list the service hands out; empty: its own (no files)
        bool deletes;
    } cases[] = {
        // A row without a size or a count has nothing to save: saved as it is, then deleted.
        {"nothing promised", 0, 0, {}, true},
        {"a size, no files", 533, 0, {}, false},
        {"a count, no files", 0, 3, {}, false},
        {"a size and a count, every minute NONE", 533, 3, allNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.boxes.clear();
        // A list set by an earlier case must not carry over.
        demo->clearFaults();
        // The C005 row is replaced in each case with that case's size and count.
        demo->execute("DELETE FROM timer_bookings WHERE camid = 'C005'");
        demo->execute(QStringLiteral("INSERT INTO timer_bookings (cid, camid, frtime, totime, "
                                     "recstatus, recsize, cnt) VALUES ('VQR1000000001', 'C005', "
                                     "'202612020800', '202612021000', 3, %1, %2)")
                          .arg(c.recsize)
                          .arg(c.cnt));
        if (!c.list.isEmpty()) {
            demo->setFault(QUrl(service::documentUrl(gCid, gUserId, QStringLiteral("NO9"))).path(),
                           {.body = c.list});
        }
        QWidget* screen = openAt("frmTrecDisp", 4, 1);
        script.answerNext(dialogs::Answer::Yes);
        script.answerNext(dialogs::Answer::Yes);
        demo->clearRequests();
        click(screen, "cmdSaveDel");
        // Only a row with neither a size nor a count counts as having nothing to save. A size, a
        // count, or a list whose minutes are all NONE make an empty save a failure, and that
        // cancels the delete.
        if (c.deletes) {
            EXPECT_EQ(script.texts(), QStringList({kSaveDeleteQuestion, SpaceQuestion(0), kDone,
                                                   "録画データを消しました。"}));
            EXPECT_EQ(demo->queriesTo(recPath("recdel.php")).size(), 1);
        } else {
            EXPECT_EQ(script.texts(), QStringList({kSaveDeleteQuestion, SpaceQuestion(c.recsize),
                                                   noFiles, kDeleteCancelled}));
            ASSERT_EQ(script.boxes.size(), 4);
            EXPECT_EQ(script.boxes[2].icon, dialogs::Icon::Critical);
            EXPECT_TRUE(demo->queriesTo(recPath("recdel.php")).isEmpty());
            EXPECT_EQ(control<Grid>(screen, "vsfgRec")->rows(), 2);
            expectUsable(screen);
        }
        // In no case is any file written.
        EXPECT_TRUE(folderFiles().isEmpty());
        delete screen;
    }
}

} // namespace
