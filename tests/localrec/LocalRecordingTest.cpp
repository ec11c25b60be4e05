/*
 * Checks the local recording helpers without a screen: the check of the typed minutes and the
 * saved folder, the size estimate and free-space warning, the folder picked in the chooser, the
 * meaning of the recorder's exit status and the recorder's argument. A dialogs::Script in scope
 * collects the message boxes the helpers raise, so each test can compare their text, icon and
 * title. The validation cases set the global gLRecDir before each call, since the check reads the
 * folder from there rather than from an argument.
 */
#include "localrec/LocalRecording.h"
#include "core/Settings.h"
#include "platform/base/Dialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Shared text for every case marked "week" in the table below: a number longer than five
// characters or above 10080 minutes.
const QString kWeek = QStringLiteral("録画時間は10,080分(1週間以内)で指定してください。\r\n"
                                     "長時間の録画は空き容量を充分確認してから行ってください。");
// Shared text for the "whole" cases: a decimal, zero or a negative number.
const QString kWhole = QStringLiteral("録画時間は１以上の整数で指定してください。");

TEST(LocalRecordingTest, TheMinutesAndTheFolderAreCheckedInOrder) {
    const struct {
        const char* typed;
        const char* folder;
        const char* refusal; // empty: accepted
        int minutes;
    } cases[] = {
        {"1,000", "REC", "", 1000},
        {"10,080", "REC", "", 10080},
        {"  5  ", "REC", "", 5}, // blanks around, five characters in all
        {"10,081", "REC", "week", 0},
        {"100000", "REC", "week", 0},
        {" 1,000 ", "REC", "week", 0}, // the blanks count: six characters without the comma
        {"5.0", "REC", "whole", 0},
        {"0", "REC", "whole", 0},
        {"-3", "REC", "whole", 0},
        {"", "REC", "録画時間を指定してください。", 0},
        {"   ", "REC", "録画時間を指定してください。", 0},
        {"abc", "REC", "録画時間は数字で指定してください。", 0},
        {"1 0", "REC", "録画時間は数字で指定してください。", 0},
        {"5", "  ", "保存先を指定してください。", 0},
        {"5", "/no/such/folder/",
         "保存先のフォルダが見つかりません。\r\n/no/such/folder/\r\nフォルダを選び直してください。",
         0},
        // Folders kept in the settings that the recorder cannot take, named before any start.
        {"5", "/no/a,b/",
         "「,」を含むフォルダは保存先に指定できません。\r\n/no/a,b/"
         "\r\nフォルダを選び直してください。",
         0},
        {"5", "/no/한글/",
         "Shift_JISで書けない文字を含むフォルダは保存先に指定できません。\r\n/no/한글/\r\n"
         "フォルダを選び直してください。",
         0},
    };
    // QTemporaryDir removes the folder when the test ends, so no recordings are left behind.
    const QTemporaryDir recordings; // "REC": a folder that exists
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each "REC" becomes the temporary folder with a trailing slash; folders without "REC",
        // such as the blanks or the missing path, are used as written.
        gLRecDir = QString::fromUtf8(c.folder).replace("REC", recordings.path() + "/");
        dialogs::Script script;
        const QString typed = QString::fromUtf8(c.typed);
        const QString refusal = QString::fromUtf8(c.refusal);
        // The check returns true exactly when it raises no box, so one expectation covers both the
        // accepted and the refused cases.
        EXPECT_EQ(ValidateLocalRecording(typed), refusal.isEmpty());
        if (refusal.isEmpty()) {
            EXPECT_TRUE(script.boxes.isEmpty());
            // Commas and surrounding blanks are dropped before the number is read: "1,000" gives
            // 1000 and "  5  " gives 5.
            EXPECT_EQ(RecordingMinutes(typed), c.minutes);
            continue;
        }
        ASSERT_EQ(script.boxes.size(), 1);
        const dialogs::Box& box = script.boxes[0];
        // The short keys stand for the long shared texts; any other refusal is compared word for
        // word.
        EXPECT_EQ(box.text, refusal == "week" ? kWeek : refusal == "whole" ? kWhole : refusal);
        if (refusal == QStringLiteral("保存先を指定してください。")) {
            // The one box that names no title and no icon: the program's own name.
            EXPECT_EQ(box.icon, dialogs::Icon::None);
            EXPECT_EQ(box.title, "Kanshiro");
        } else {
            EXPECT_EQ(box.icon, dialogs::Icon::Information);
            // Every refusal except the missing folder carries the information icon and the
            // configured application name.
            EXPECT_EQ(box.title, gAppName);
        }
    }
}

TEST(LocalRecordingTest, TheEstimateAndTheFreeSpaceWarning) {
    // Both estimates come to 660 kb for each picture a second per minute: 3 × 10080 × 660 =
    // 19,958,400 and 1 × 5 × 660 = 3,300.
    EXPECT_EQ(EstimatedKb(3, 10080), 19958400);
    EXPECT_EQ(EstimateQuestion(EstimatedKb(3, 10080)),
              "この録画には約19,958,400kbの空き容量が必要です。\r\n録画をしますか？");
    EXPECT_EQ(EstimatedKb(1, 5), 3300);
    // Equal amounts give no warning; 3,299 against 19,958,400 gives one that names both amounts
    // with comma grouping.
    EXPECT_FALSE(FreeSpaceWarning(3300, 3300));
    const std::optional<QString> warning = FreeSpaceWarning(3299, 19958400);
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->contains("3,299kb")) << warning->toStdString();
    EXPECT_TRUE(warning->contains("19,958,400kb")) << warning->toStdString();
    // The free space is optional; the temporary folder is expected to report a value above zero.
    EXPECT_TRUE(FreeKbOf(QDir::tempPath()).value_or(0) > 0);
}

TEST(LocalRecordingTest, AChosenFolderEndsInTheSeparatorAndOneWithACommaIsRefused) {
    dialogs::Script script;
    // The separator is appended once: a folder already ending in "/" such as the root is kept
    // unchanged.
    EXPECT_EQ(ChosenRecordingFolder("/home/a/録画"), "/home/a/録画/");
    EXPECT_EQ(ChosenRecordingFolder("/"), "/");
    EXPECT_TRUE(script.boxes.isEmpty());
    // A comma is refused with a critical box, because the recorder receives the folder inside one
    // comma-separated argument.
    EXPECT_FALSE(ChosenRecordingFolder("/home/a/b,c"));
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    EXPECT_TRUE(script.boxes[0].text.contains("「,」")) << script.texts()[0].toStdString();
    // Shift_JIS writes kanji, kana and "①", not hangul.
    EXPECT_EQ(ChosenRecordingFolder("/録画①ｶﾅ"), "/録画①ｶﾅ/");
    EXPECT_FALSE(ChosenRecordingFolder("/home/a/한글"));
    ASSERT_EQ(script.boxes.size(), 2);
    // Unlike the validation's refusal, this one does not repeat the folder; it asks for a
    // different choice.
    EXPECT_EQ(script.boxes[1].text,
              "Shift_JISで書けない文字を含むフォルダは保存先に指定できません。\r\n"
              "別のフォルダを選択してください。");
}

TEST(LocalRecordingTest, TheRecordersExitStatusNamesWhyARecordingEndedEarly) {
    const struct {
        const char* status;
        const char* reason; // empty: a normal end, no reason
    } cases[] = {
        {"0", ""},
        {"1", ""},
        {"", ""},
        {"x", ""},
        {"99", ""},
        {"2", "録画プログラムが録画の指定を受け付けませんでした。"},
        {"3", "カメラが録画のアカウントを受け付けませんでした。"},
        {"4", "録画ファイルを書き込めません（ディスクの空き容量不足など）。"},
        {" 5 ", "録画フォルダに書き込めません。"},
        {"6", "録画の記録（LRec.log）を書き込めません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Only statuses 2 to 6 name a reason, and " 5 " shows that blanks around the number are
        // ignored; 0, 1, an empty text, a non-number and an unknown number all count as a normal
        // end.
        EXPECT_EQ(RecorderEndReason(c.status).value_or(QString()), QString::fromUtf8(c.reason));
    }
}

TEST(LocalRecordingTest, TheRecordersArgumentCarriesNoAccount) {
    // The fields are folder, camera, minutes, pictures a second and stream address, joined by
    // commas; no camera user or password appears in it.
    EXPECT_EQ(RecorderArgument("/rec/", "C001", 5, 3, StreamAddress("127.0.0.1", "8081")),
              "/rec/,C001,5,3,http://127.0.0.1:8081/nphMotionJpeg?Resolution=320x240&"
              "Quality=Motion");
}

} // namespace
