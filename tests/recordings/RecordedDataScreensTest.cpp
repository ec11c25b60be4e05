#include "RecordingsFixtures.h"
#include "ScreenDriver.h"
#include "core/RequestChannel.h"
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
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;

const QString kBusy =
    QStringLiteral("ただいま通信中です。\r\nしばらくたってから再度処理ください。");
const QString kDone = QStringLiteral("録画保存完了しました。");
const QString kDeleteQuestion = QStringLiteral(
    "指定された録画データを消してよろしいですか？\r\n(消したデータは復元できません)");
const QString kSaveDeleteQuestion = QStringLiteral(
    "指定された録画データを保存して消してもよろしいですか？\r\n(消したデータは復元できません)");
const QString kDeleteCancelled =
    QStringLiteral("保存処理が途中で失敗しましたので削除処理は中止します。");
const QString kFilesScript = QStringLiteral("/main/recget.php");

// Every text a label shows, in order, as it is painted.
class ShownTexts : public QObject {
public:
    explicit ShownTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }

    QStringList texts;

    // The progress texts without what follows the percentage, each once.
    QStringList progress() const {
        QStringList steps;
        for (const QString& text : texts) {
            const QString step = text.left(text.indexOf(u'%') + 1);
            if (!step.isEmpty() && (steps.isEmpty() || steps.last() != step)) {
                steps.append(step);
            }
        }
        return steps;
    }

protected:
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
        ASSERT_TRUE(folder.isValid());
    }

    // Clicks a data row of the grid, as a person chooses a recording.
    static void chooseRow(QWidget* screen, int row) {
        auto* grid = control<Grid>(screen, "vsfgRec");
        const QRect place = grid->visualItemRect(grid->item(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, place.center());
        ASSERT_EQ(grid->gridRow(), row);
    }

    // The recording server's path of a file below "rec/".
    static QString recPath(const QString& path) {
        return QUrl(gRecHome).path() + QStringLiteral("rec/") + path;
    }

    // The bytes the recording server holds for a file below "rec/".
    static QByteArray serverBytes(const QString& path) {
        HttpTransfer inet;
        EXPECT_TRUE(inet.get(gRecHome + QStringLiteral("rec/") + path, 64 * 1024 * 1024))
            << path.toStdString();
        return inet.body();
    }

    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The files of the folder, hidden ones too.
    QStringList folderFiles() const {
        return QDir(folder.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The video files of the recording read last, in order.
    static QList<RecordingFile> videoFiles() {
        QList<RecordingFile> files;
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

    QTemporaryDir folder;
    dialogs::Script script;
};

// ---- The checks every command runs first --------------------------------------------------

TEST_F(RecordedDataScreens, CommandsCheckInOrderOnBothScreens) {
    const struct {
        const char* screen;
        qint16 emptyCamera; // a camera without recordings of the kind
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
            const bool saves = c > 0;
            const QString chooseText = QString::fromUtf8(s.nothingChosen[c]);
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
                script.boxes.clear();
                QWidget* screen = open(s.screen, k.empty ? s.emptyCamera : 1);
                auto* grid = control<Grid>(screen, "vsfgRec");
                EXPECT_EQ(grid->rows() == 1, k.empty);
                EXPECT_EQ(grid->gridRow(), 0);
                if (k.choose) {
                    chooseRow(screen, 1);
                }
                testsupport::typeInto(screen, "txtFolder", "   ");
                demo->clearRequests();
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
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->text(0, 6), "録画サイズ");
    EXPECT_EQ(grid->text(1, 1), "2026/11/01 09:00");
    EXPECT_EQ(grid->text(1, 6), "12,500KB");
    EXPECT_EQ(grid->gridRow(), 0);
    EXPECT_FALSE(control<QPushButton>(timer, "cmdSaveCancel")->isEnabled());
    auto* bar = timer->findChild<ProgressBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parentWidget(), control<QWidget>(timer, "picProg"));
    EXPECT_EQ(bar->geometry(), control<QWidget>(timer, "picProg")->rect());
    EXPECT_EQ(ProgressGetPos(bar), 0);
    EXPECT_EQ(bar->maximum(), 100);

    QWidget* weekday = open("frmSrecDisp", 1);
    EXPECT_EQ(weekday->windowTitle(), "Kanshiro曜日録画保存・削除");
    EXPECT_EQ(control<QLabel>(weekday, "lblTitle")->text(), "入口曜日録画一覧");
    grid = control<Grid>(weekday, "vsfgRec");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->text(0, 7), "録画サイズ");
    EXPECT_EQ(grid->text(1, 7), "18,750KB");
    EXPECT_EQ(grid->gridRow(), 0);
    EXPECT_EQ(demo->queriesTo("/main/youbirecschesel.php").size(), 1);

    click(weekday, "cmdClose");
    shown("frmRECLook");
}

TEST_F(RecordedDataScreens, TheFolderPickerFillsTheFolderUnlessCancelled) {
    QWidget* screen = open("frmTrecDisp", 1);
    auto* field = control<QLineEdit>(screen, "txtFolder");
    script.chooseNext(folder.path());
    click(screen, "cmdRef");
    EXPECT_EQ(script.pickerPrompts, QStringList({"フォルダを選択してください"}));
    EXPECT_EQ(field->text(), folder.path());
    click(screen, "cmdRef"); // cancelled: nothing chosen
    EXPECT_EQ(field->text(), folder.path());
}

TEST_F(RecordedDataScreens, TheSpaceQuestionShowsTheRowsSizeAndNoEndsTheSave) {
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
        EXPECT_EQ(control<Grid>(screen, "vsfgRec")->text(c.row, 6), c.row == 1 ? "1,234KB" : "KB");
        if (c.boxes.size() > 1) {
            script.answerNext(dialogs::Answer::Yes);
        }
        script.answerNext(dialogs::Answer::No);
        demo->clearRequests();
        click(screen, c.command);
        EXPECT_EQ(script.texts(), c.boxes);
        EXPECT_TRUE(demo->requests().isEmpty());
        delete screen;
    }
}

// ---- Saving ---------------------------------------------------------------------------------

TEST_F(RecordedDataScreens, SaveWritesEveryFileAsTheServerHasItAndReplacesAnOldOne) {
    QWidget* screen = openAt("frmTrecDisp", 1, 2); // 2026/11/15 13:00, one hour, 60 files
    writeFile(folder.filePath("202611151300.avi"), "an older file of that name");
    ShownTexts shown(control<QLabel>(screen, "lblMsg"));
    script.answerNext(dialogs::Answer::Yes);
    click(screen, "cmdSave");
    EXPECT_EQ(script.texts(), QStringList({SpaceQuestion(48250), kDone}));
    EXPECT_EQ(demo->queriesTo(kFilesScript),
              QStringList({"CID=VQR1000000001&USERID=100002&CAMID=C001&FRTIME=202611151300&"
                           "TOTIME=202611151400&MODE=1&YOUBI=0"}));
    const QList<RecordingFile> files = videoFiles();
    ASSERT_EQ(files.size(), 60);
    QStringList names;
    QStringList progress;
    for (qsizetype i = 0; i < files.size(); ++i) {
        names.append(SavedFileName(files[i].AviName));
        progress.append(SavingText(names.last(), ProgressPercent(i + 1, 60)));
    }
    EXPECT_EQ(names.first(), "202611151300.avi");
    names.sort();
    EXPECT_EQ(folderFiles(), names); // nothing left under a temporary name
    for (const RecordingFile& file : files) {
        EXPECT_EQ(fileBytes(folder.filePath(SavedFileName(file.AviName))),
                  serverBytes(file.AviName))
            << file.AviName.toStdString();
    }
    EXPECT_EQ(shown.progress(), progress);
    EXPECT_TRUE(control<QLabel>(screen, "lblMsg")->text().isEmpty());
    EXPECT_EQ(ProgressGetPos(screen->findChild<ProgressBar*>()), 0);
    EXPECT_FALSE(gBusy);
    EXPECT_TRUE(control<QPushButton>(screen, "cmdSave")->isEnabled());
}

} // namespace
