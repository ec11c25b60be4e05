#include "recordings/RecordingExport.h"
#include "RecordingsFixtures.h"
#include "ScreenDriver.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "export/VideoExport.h"
#include "platform/base/Dialogs.h"
#include "platform/base/Waits.h"
#include "recordings/RecordingFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;

const QString kDone = QStringLiteral("書き出しました。");

// The export dialog of the recording player, on the seeded recording of C001 from 09:30 to 10:35
// (no video at 09:47 and 10:12).
class RecordingExport : public recordingstest::RecordingScreens {
protected:
    void TearDown() override {
        testsupport::deleteWindows([](const QWidget* window) {
            return window->objectName() == "frmExport" || window->objectName() == "RecAviPlayerf";
        });
        RecordingScreens::TearDown();
    }

    // Plays the recording and opens the export dialog on its first half-hour.
    QWidget* openDialog() {
        QWidget* list = open("frmTrecPlay", 1);
        chooseRow(list, 1);
        click(list, "cmdPlay");
        QWidget* player = shown("RecAviPlayerf");
        // The load is over once the caption describes the recording and the stills have come.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return player->windowTitle().contains(QStringLiteral("<<サイズ")) &&
                       !waits::running();
            },
            10000));
        EXPECT_EQ(gRecordingFiles.size(), 65);
        click(player, "cmdExport");
        return shown("frmExport");
    }

    // Runs the export into the folder under the name the dialog proposes; the dialog's wait
    // returns once it has ended.
    QString start(QWidget* dialog) {
        auto* file = control<QLineEdit>(dialog, "txtFile");
        const QString target = out.filePath(QFileInfo(file->text()).fileName());
        file->setText(target);
        click(dialog, "cmdStart");
        return target;
    }

    // Waits for the box that ends the export.
    bool ended(const dialogs::Script& script) const {
        return QTest::qWaitFor(
            [&] { return !script.texts().filter(QStringLiteral("書き出し")).isEmpty() && !gBusy; },
            60000);
    }

    QStringList filesInOut() const {
        return QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static QString recPath(const RecordingFile& file) {
        return QUrl(gRecHome).path() + QStringLiteral("rec/") + file.AviName;
    }

    QTemporaryDir out;
};

TEST_F(RecordingExport, TheHalfHourPlayedWithItsMissingMinuteLeftAsAGap) {
    dialogs::Script script;
    QWidget* dialog = openDialog();
    EXPECT_EQ(control<QComboBox>(dialog, "cmbFrom")->currentText(), "2026/11/30 09:30");
    EXPECT_EQ(control<QComboBox>(dialog, "cmbTo")->currentText(), "2026/11/30 09:59");
    const QString proposed = QFileInfo(control<QLineEdit>(dialog, "txtFile")->text()).fileName();
    EXPECT_TRUE(proposed.endsWith("_20261130-0930-1000.mp4")) << proposed.toStdString();

    const QString target = start(dialog);
    ASSERT_TRUE(ended(script));
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(kDone)) << script.texts()[0].toStdString();
    EXPECT_TRUE(script.texts()[0].contains(QStringLiteral("映像のない1分")));
    EXPECT_EQ(filesInOut(), QStringList{QFileInfo(target).fileName()});

    // Every picture of the half-hour's minutes, read back from the server's own files.
    int expectedFrames = 0;
    QString error;
    for (int i = 0; i < 30; ++i) {
        if (HasVideo(gRecordingFiles[i])) {
            const auto minute = videoexport::readFacts(
                service::recordingFileUrl(gRecordingFiles[i].AviName), error);
            ASSERT_TRUE(minute) << error.toStdString();
            expectedFrames += minute->frames;
        }
    }
    const auto facts = videoexport::readFacts(target, error);
    ASSERT_TRUE(facts) << error.toStdString();
    EXPECT_EQ(facts->frames, expectedFrames + 1); // and the picture that says 09:47 has none
    EXPECT_EQ(facts->tag, "mp4v");
    EXPECT_NEAR(facts->durationMs, 30 * 60 * 1000, 1000);
    // 09:47 is a minute of the file's time with the one picture that stands for it.
    constexpr qint64 kGapAtMs = 17 * 60 * 1000;
    EXPECT_TRUE(facts->packetMs.contains(kGapAtMs));
    qint64 longest = 0;
    for (qsizetype i = 1; i < facts->packetMs.size(); ++i) {
        longest = std::max(longest, facts->packetMs[i] - facts->packetMs[i - 1]);
    }
    EXPECT_GE(longest, 60000);
    EXPECT_LE(longest, 62000);
}

// A stretch that ends with minutes without video: one picture stands for them, and the file's
// time covers the whole stretch asked for.
TEST_F(RecordingExport, MissingMinutesAtTheEndStillCountInTheFilesTime) {
    dialogs::Script script;
    QWidget* dialog = openDialog();
    int missing = -1;
    for (int i = 0; i < 30 && missing < 0; ++i) {
        missing = HasVideo(gRecordingFiles[i]) ? -1 : i;
    }
    ASSERT_GE(missing, 2);
    control<QComboBox>(dialog, "cmbFrom")->setCurrentIndex(missing - 2);
    control<QComboBox>(dialog, "cmbTo")->setCurrentIndex(missing);
    const QString target = start(dialog);
    ASSERT_TRUE(ended(script));
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(kDone)) << script.texts()[0].toStdString();
    QString error;
    const auto facts = videoexport::readFacts(target, error);
    ASSERT_TRUE(facts) << error.toStdString();
    EXPECT_EQ(facts->packetMs.last(), 2 * 60 * 1000); // the picture for the last minute
    EXPECT_NEAR(facts->durationMs, 3 * 60 * 1000, 1000);
}

TEST_F(RecordingExport, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    dialogs::Script script;
    QWidget* dialog = openDialog();
    control<QComboBox>(dialog, "cmbTo")->setCurrentIndex(1);
    control<QRadioButton>(dialog, "optMkv")->click();
    const QString name = QFileInfo(control<QLineEdit>(dialog, "txtFile")->text()).fileName();
    EXPECT_TRUE(name.endsWith("_20261130-0930-0932.mkv")) << name.toStdString();
    QFile old(out.filePath(name));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    script.answerNext(dialogs::Answer::No);
    start(dialog);
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_EQ(script.boxes[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_TRUE(script.texts()[0].contains(name));
    EXPECT_FALSE(gBusy);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    old.close();

    script.boxes.clear();
    script.answerNext(dialogs::Answer::Yes);
    const QString target = start(dialog);
    ASSERT_TRUE(ended(script));
    ASSERT_EQ(script.boxes.size(), 2);
    EXPECT_TRUE(script.texts()[1].startsWith(kDone)) << script.texts()[1].toStdString();
    QString error;
    const auto facts = videoexport::readFacts(target, error);
    ASSERT_TRUE(facts) << error.toStdString();
    EXPECT_EQ(facts->codec, "mjpeg");
    EXPECT_GT(facts->frames, 0);
    EXPECT_EQ(filesInOut(), QStringList{name});
}

// A name typed without a folder goes into the folder the dialog showed, and the end names the
// whole path.
TEST_F(RecordingExport, ABareNameGoesIntoTheFolderShown) {
    dialogs::Script script;
    QWidget* dialog = openDialog();
    control<QComboBox>(dialog, "cmbTo")->setCurrentIndex(1);
    script.chooseNext(out.filePath(QStringLiteral("chosen.mp4")));
    click(dialog, "cmdRef");
    testsupport::typeInto(dialog, "txtFile", QStringLiteral("mine.mp4"));
    click(dialog, "cmdStart");
    ASSERT_TRUE(ended(script));
    const QString target = out.filePath(QStringLiteral("mine.mp4"));
    EXPECT_EQ(filesInOut(), QStringList{QStringLiteral("mine.mp4")});
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_EQ(script.texts()[0], kDone + QStringLiteral("\r\n") + target);
    EXPECT_EQ(control<QLineEdit>(dialog, "txtFile")->text(), target);
}

TEST_F(RecordingExport, ACancelOrAFailedMinuteLeavesNoFileAndSaysWhy) {
    testsupport::DemoFault late;
    late.delayMs = 20000;
    testsupport::DemoFault refused;
    refused.body = "gone";
    refused.status = 500;
    const struct {
        const char* name;
        testsupport::DemoFault fault;
        bool cancel;
        QString says;
    } cases[] = {
        {"cancelled with Esc", late, true,
         QStringLiteral("書き出しを中止しました。ファイルは作られていません。")},
        {"a minute the server refuses", refused, false, QStringLiteral("2026/11/30 09:32")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs::Script script;
        demo->clearFaults();
        QWidget* dialog = openDialog();
        ASSERT_GE(gRecordingFiles.size(), 3);
        demo->setFault(recPath(gRecordingFiles[2]), c.fault);
        bool busyMeanwhile = false;
        if (c.cancel) {
            // The third minute keeps the export waiting: the other screens get the busy
            // message, and Esc stops it.
            testsupport::duringNextWait(dialog, [&] {
                busyMeanwhile = gBusy && RefuseWhileBusy();
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        }
        start(dialog);
        ASSERT_TRUE(ended(script));
        if (c.cancel) {
            EXPECT_TRUE(busyMeanwhile);
            ASSERT_EQ(script.boxes.size(), 2);
            EXPECT_EQ(script.texts()[0], kBusyMessage);
            script.boxes.removeFirst();
        }
        ASSERT_EQ(script.boxes.size(), 1);
        EXPECT_TRUE(script.texts()[0].contains(c.says)) << script.texts()[0].toStdString();
        EXPECT_EQ(script.texts()[0].contains(QStringLiteral("中止")), c.cancel);
        EXPECT_TRUE(filesInOut().isEmpty()) << filesInOut().join(u' ').toStdString();
        EXPECT_TRUE(dialog->isVisible()); // the dialog stays for another try
        testsupport::deleteWindows([](const QWidget* window) {
            return window->objectName() == "frmExport" || window->objectName() == "RecAviPlayerf";
        });
    }
}

} // namespace
