#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "SessionLogin.h"
#include "account/SessionModel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/Registration.h"
#include "live/frmLive.h"
#include "localrec/LocalRecState.h"
#include "localrec/RecorderProcess.h"
#include "localrec/frmLrecTimer.h"
#include "platform/base/Dialogs.h"
#include "platform/base/Profile.h"
#include "platform/base/TextCodec.h"
#include "screenkit/Screens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::click;
using testsupport::control;

constexpr int kDeadlineMs = 15000;

// The single view of 100001 at page 0, position 0 (C001 入口, whose stream the recorder reads),
// with the built recorder in the program folder and a folder for the recordings.
class LocalRecScreenTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(testsupport::startSession(*demo, folder, "100001", "1234"));
        ASSERT_TRUE(QFile::link(QStringLiteral(KANSHIRO_LREC_PATH), folder.filePath("lrec")));
        gLRecDir = recordings.path() + QDir::separator();
    }
    void TearDown() override {
        // A recording a failed test left running ends with it.
        if (frmLrecTimer* window = frmLrecTimer::current()) {
            ::kill(static_cast<pid_t>(window->recorderPid()), SIGTERM);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return !ProcessRuns(window->recorderPid()); }, kDeadlineMs));
            delete window;
        }
        testsupport::deleteWindows([](const QWidget* w) { return w->objectName() == "frmLive"; });
    }

    std::unique_ptr<frmLive> open() {
        auto live = std::make_unique<frmLive>();
        live->show();
        return live;
    }

    // Types the minutes, picks 3 pictures a second and presses the start, answering Yes.
    void start(const QWidget* live, const char* minutes = "1") {
        testsupport::typeInto(live, "txtLRecM", QString::fromLatin1(minutes));
        click(live, "optFC_1");
        script.answerNext(dialogs::Answer::Yes);
        click(live, "cmdLocRec");
    }
    void stop(const QWidget* live) {
        script.answerNext(dialogs::Answer::Yes);
        click(live, "cmdLrecStop");
    }

    QString handshake() const {
        return profile::readString(folder.filePath("Inet.ini"), kIniSection, "LRECST", "none");
    }
    static bool enabled(const QWidget* live, const char* name) {
        return control<QWidget>(live, name)->isEnabled();
    }
    // The controls as a recording leaves them: the start, list, folder and logout locked.
    static void expectLocked(const QWidget* live, bool stopEnabled) {
        for (const char* name : {"cmdLocRec", "cmdLRecDel", "cmdLRecLook", "cmdRef", "imgEnd"}) {
            EXPECT_FALSE(enabled(live, name)) << name;
        }
        EXPECT_EQ(enabled(live, "cmdLrecStop"), stopEnabled);
    }
    static bool released(const QWidget* live) {
        return gLocalRecState == 0 && enabled(live, "cmdLocRec") && enabled(live, "imgEnd") &&
               enabled(live, "cmdRef") && enabled(live, "cmdLRecLook") &&
               enabled(live, "cmdLRecDel") && !enabled(live, "cmdLrecStop") &&
               control<QLabel>(live, "lblLocMSG")->text().isEmpty() &&
               frmLrecTimer::current() == nullptr;
    }
    static bool picturesTaken() {
        frmLrecTimer* window = frmLrecTimer::current();
        return window && !window->lblPictures->text().contains(QStringLiteral(" 0枚"));
    }
    QStringList logFields() const {
        return textcodec::fromShiftJis(folder.read("LRec.log")).trimmed().split(u',');
    }

    testsupport::ProgramFolder folder;
    QTemporaryDir recordings;
    dialogs::Script script;
};

QByteArray procFile(qint64 pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(LocalRecScreenTest, ARecordingLocksTheControlsUntilTheRecorderHasStopped) {
    auto live = open();
    EXPECT_TRUE(released(live.get()));
    EXPECT_EQ(control<QLineEdit>(live.get(), "txtLRecM")->text(), "5");
    EXPECT_EQ(control<QWidget>(live.get(), "cmdLocRec")->toolTip(), "クライアント録画を撮ります。");
    start(live.get());
    ASSERT_EQ(script.texts(),
              QStringList{"この録画には約1,980kbの空き容量が必要です。\r\n録画をしますか？"});
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Question);
    EXPECT_EQ(gLocalRecState, 1);
    expectLocked(live.get(), true);
    EXPECT_EQ(control<QLabel>(live.get(), "lblLocMSG")->text(), "入口\r\nローカル録画中");
    frmLrecTimer* window = frmLrecTimer::current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lblMsg->text(), "録画中");
    EXPECT_EQ(window->pos(), QPoint(6, 578 + 40 + 66)); // below the sound control

    // The camera's account reaches the recorder through its environment, not its command line.
    const qint64 pid = window->recorderPid();
    const QList<QByteArray> arguments = procFile(pid, "cmdline").split('\0');
    ASSERT_GE(arguments.size(), 2);
    const QString stream = "http://127.0.0.1:" + gSelTable[0].SELCAMPORT +
                           "/nphMotionJpeg?Resolution=320x240&Quality=Motion";
    EXPECT_EQ(QString::fromUtf8(arguments[1]), gLRecDir + ",C001,1,3," + stream);
    const QList<QByteArray> environment = procFile(pid, "environ").split('\0');
    EXPECT_TRUE(environment.contains("KANSHIRO_CAMERA_USER=view"));
    EXPECT_TRUE(environment.contains("KANSHIRO_CAMERA_PASSWORD=cam1pw"));
    EXPECT_TRUE(environment.contains("KANSHIRO_PROGRAM_DIR=" + folder.path().toUtf8()));
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(pid)), folder.path());
    EXPECT_EQ(handshake(), "1");

    ASSERT_TRUE(QTest::qWaitFor(picturesTaken, kDeadlineMs));
    EXPECT_TRUE(window->lblTime->text().startsWith("経過時間 0:00:"))
        << window->lblTime->text().toStdString();
    stop(live.get());
    EXPECT_EQ(script.texts().last(), "現在のクライアント録画を停止してもよろしいですか？");
    EXPECT_EQ(gLocalRecState, 2);
    expectLocked(live.get(), false);
    EXPECT_EQ(control<QLabel>(live.get(), "lblLocMSG")->text(), "入口\r\nローカル録画停止中");
    EXPECT_EQ(window->lblMsg->text(), "録画停止中");

    // The recorder writes "0" within a second; the watch of the settings file releases the
    // screen well before the 10-second tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return released(live.get()); }, 5000));
    EXPECT_EQ(handshake(), "0");
    const QStringList fields = logFields();
    ASSERT_EQ(fields.size(), 8) << fields.join(',').toStdString();
    EXPECT_EQ(fields[0], "C001");
    EXPECT_EQ(fields[3], "3");
    EXPECT_TRUE(fields[4].startsWith(recordings.path() + "/C001_")) << fields[4].toStdString();
    EXPECT_GT(fields[5].toInt(), 0);
    EXPECT_EQ(fields[6], "stopped");
    EXPECT_EQ(script.boxes.size(), 2) << script.texts().join('|').toStdString();
}

TEST_F(LocalRecScreenTest, TheStateStaysWhenTheUserGoesToThe16CameraScreenAndBack) {
    registerLiveScreens();
    ASSERT_NE(screens::switchTo(screens::name::frmLive, nullptr), nullptr);
    QWidget* live = testsupport::shownWindow("frmLive");
    start(live);
    ASSERT_EQ(gLocalRecState, 1);
    click(live, "lblCam16");
    QWidget* grid = testsupport::shownWindow("frmLive16");
    ASSERT_NE(grid, nullptr);
    QTest::mousePress(control<QWidget>(grid, "cmdOne"), Qt::LeftButton);
    live = testsupport::shownWindow("frmLive");
    ASSERT_NE(live, nullptr);
    expectLocked(live, true);
    EXPECT_EQ(control<QLabel>(live, "lblLocMSG")->text(), "入口\r\nローカル録画中");

    ASSERT_TRUE(QTest::qWaitFor(picturesTaken, kDeadlineMs));
    stop(live);
    ASSERT_TRUE(QTest::qWaitFor([&] { return released(live); }, 5000));
    EXPECT_EQ(script.boxes.size(), 2) << script.texts().join('|').toStdString();
}

TEST_F(LocalRecScreenTest, ARecorderThatDiesReleasesTheScreenWithAMessage) {
    auto live = open();
    start(live.get());
    ASSERT_TRUE(QTest::qWaitFor(picturesTaken, kDeadlineMs));
    frmLrecTimer* window = frmLrecTimer::current();
    const qint64 pid = window->recorderPid();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ProcessRuns(pid); }, kDeadlineMs));
    EXPECT_EQ(handshake(), "1");
    EXPECT_EQ(gLocalRecState, 1); // nothing but the tick notices
    window->TimerLrec.setInterval(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return released(live.get()); }, kDeadlineMs));
    ASSERT_EQ(script.boxes.size(), 2) << script.texts().join('|').toStdString();
    EXPECT_EQ(script.boxes[1].text, "クライアント録画が異常終了しました。");
    EXPECT_EQ(script.boxes[1].icon, dialogs::Icon::Information);
}

// The folder goes (a drive taken away) while the start's question is open: the recorder cannot
// make its recording's folder, and the release says so.
TEST_F(LocalRecScreenTest, ARecorderThatCannotWriteItsFolderSaysWhy) {
    auto live = open();
    QTemporaryDir gone;
    gLRecDir = gone.path() + QDir::separator();
    script.whileShown = [&](const dialogs::Box& box) {
        if (box.text.startsWith(QStringLiteral("この録画には約"))) {
            ASSERT_TRUE(gone.remove());
        }
    };
    start(live.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return released(live.get()); }, kDeadlineMs));
    ASSERT_EQ(script.boxes.size(), 2) << script.texts().join('|').toStdString();
    EXPECT_EQ(script.boxes[1].text,
              "クライアント録画が異常終了しました。\r\n録画フォルダに書き込めません。");
    EXPECT_EQ(handshake(), "0");

    // A recording that ends as it should says nothing, whatever an earlier one left.
    gLRecDir = recordings.path() + QDir::separator();
    script.boxes.clear();
    script.whileShown = nullptr;
    start(live.get());
    ASSERT_TRUE(QTest::qWaitFor(picturesTaken, kDeadlineMs));
    stop(live.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return released(live.get()); }, 5000));
    EXPECT_EQ(script.boxes.size(), 2) << script.texts().join('|').toStdString();
}

TEST_F(LocalRecScreenTest, StartsAndStopsThatCannotGoOnLockNothing) {
    auto live = open();
    // A stop with no recording running (its button is locked: only the program reaches it).
    live->cmdLrecStop_Click();
    // The question of the space answered No.
    testsupport::typeInto(live.get(), "txtLRecM", "10080");
    click(live.get(), "optFC_1");
    script.answerNext(dialogs::Answer::No);
    click(live.get(), "cmdLocRec");
    // No recorder in the program folder (and none installed beside the test).
    QFile::remove(folder.filePath("lrec"));
    script.answerNext(dialogs::Answer::Yes);
    script.answerNext(dialogs::Answer::Yes); // the free-space warning, when the disk is small
    click(live.get(), "cmdLocRec");
    // A camera whose page did not load.
    live->mNavError = true;
    click(live.get(), "cmdLocRec");

    QStringList texts = script.texts();
    texts.removeIf([](const QString& text) { return text.startsWith("保存先の空き容量"); });
    ASSERT_EQ(texts.size(), 5) << texts.join('|').toStdString();
    EXPECT_EQ(texts[0], "現在クライアント録画中ではありません");
    EXPECT_EQ(texts[1], "この録画には約19,958,400kbの空き容量が必要です。\r\n録画をしますか？");
    EXPECT_EQ(texts[2], texts[1]);
    EXPECT_TRUE(
        texts[3].startsWith("録画プログラム lrec が見つかりません。\r\n" + folder.filePath("lrec")))
        << texts[3].toStdString();
    EXPECT_EQ(texts[4], "現在このカメラの録画はできません。");
    EXPECT_TRUE(released(live.get()));
    EXPECT_EQ(handshake(), "none");
}

TEST_F(LocalRecScreenTest, AStopAskedForTwiceIsAnsweredThatNoneRuns) {
    auto live = open();
    start(live.get());
    ASSERT_EQ(gLocalRecState, 1);
    stop(live.get());
    ASSERT_EQ(gLocalRecState, 2);
    // The stop button is locked now; a second stop reaches the handler only from the program.
    live->cmdLrecStop_Click();
    EXPECT_EQ(script.texts().last(), "現在クライアント録画中ではありません");
    ASSERT_TRUE(QTest::qWaitFor([&] { return released(live.get()); }, 5000));
}

// The recorder ends while the stop's question is open: the Yes that follows finds nothing to
// stop and leaves the screen free, as the end left it.
TEST_F(LocalRecScreenTest, AStopAnsweredAfterTheRecordingEndedLocksNothing) {
    auto live = open();
    start(live.get());
    ASSERT_EQ(gLocalRecState, 1);
    script.whileShown = [&](const dialogs::Box& box) {
        if (box.text == QStringLiteral("現在のクライアント録画を停止してもよろしいですか？")) {
            frmLrecTimer* window = frmLrecTimer::current();
            ASSERT_EQ(::kill(static_cast<pid_t>(window->recorderPid()), SIGKILL), 0);
            window->TimerLrec.setInterval(10);
            EXPECT_TRUE(QTest::qWaitFor([] { return gLocalRecState == 0; }, kDeadlineMs));
        }
    };
    stop(live.get());
    EXPECT_TRUE(QTest::qWaitFor([&] { return released(live.get()); }, kDeadlineMs));
    EXPECT_NE(handshake(), "9");
}

// The recorder writes its "0" while the stop's question is open, before the client has seen it:
// the Yes that follows leaves the "0" as it is, and the end is a normal one.
TEST_F(LocalRecScreenTest, AStopAnsweredJustAfterTheRecordersZeroLeavesItsZero) {
    auto live = open();
    start(live.get());
    ASSERT_TRUE(QTest::qWaitFor(picturesTaken, kDeadlineMs));
    script.whileShown = [&](const dialogs::Box& box) {
        if (box.text == QStringLiteral("現在のクライアント録画を停止してもよろしいですか？")) {
            // The recorder's last acts, without the event loop running in between.
            const qint64 pid = frmLrecTimer::current()->recorderPid();
            ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
            WriteIni("LRECST", kIniSection, "0", iniPath());
        }
    };
    stop(live.get());
    EXPECT_EQ(handshake(), "0");
    EXPECT_TRUE(QTest::qWaitFor([&] { return released(live.get()); }, kDeadlineMs));
    EXPECT_EQ(handshake(), "0");
    // The start's and the stop's questions, and no word of a failed end.
    EXPECT_EQ(script.boxes.size(), 2) << script.texts().join('|').toStdString();
}

TEST_F(LocalRecScreenTest, TheFolderChoiceKeepsAFolderWithoutComma) {
    auto live = open();
    gLRecDir.clear();
    const QString chosen = recordings.filePath("録画");
    const QString withComma = recordings.filePath("a,b");
    script.chooseNext(withComma);
    click(live.get(), "cmdRef");
    EXPECT_TRUE(gLRecDir.isEmpty());
    script.chooseNext(QString()); // cancelled
    click(live.get(), "cmdRef");
    EXPECT_TRUE(gLRecDir.isEmpty());
    script.chooseNext(chosen);
    click(live.get(), "cmdRef");
    EXPECT_EQ(gLRecDir, chosen + "/");
    EXPECT_EQ(profile::readString(folder.filePath("Inet.ini"), kIniSection, "LRECDIR", {}),
              chosen + "/");
    EXPECT_EQ(script.pickerPrompts, QStringList(3, QStringLiteral("フォルダを選択してください")));
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_TRUE(script.boxes[0].text.contains("「,」"));
}

TEST_F(LocalRecScreenTest, TheListButtonsOpenTheRecordingsListByName) {
    const struct {
        const char* button;
        const char* mode;
    } cases[] = {{"cmdLRecLook", "L"}, {"cmdLRecDel", "D"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        screens::clearRequested();
        auto live = open();
        click(live.get(), c.button);
        EXPECT_EQ(gLocalListMode, c.mode);
        EXPECT_EQ(screens::requested(), QStringList{"frmLRECdata"});
    }
    // The list is not built yet: the navigation says so.
    ASSERT_EQ(script.boxes.size(), 2);
    EXPECT_TRUE(script.boxes[0].text.contains("frmLRECdata"));
}

} // namespace
