/*
 * Checks the helpers that turn recording names, the file-list XML, row texts and save progress
 * into values and messages, each through a table of inputs and expected outputs looped under a
 * trace so a failure names its case. MakeRecordingFile and HasVideo are checked against AVI names
 * of full paths, minute names ending in NONE and the empty name. ReadRecordingFileDocument reads
 * fixture files while a dialogs::Script collects the error boxes it raises. The save tests cover
 * kilobyte parsing, start times per mode, half-to-even progress, the refusal of saved names that
 * are not plain minute files, and the Japanese progress and end texts.
 */
#include "recordings/RecordedData.h"
#include "RecordingsFixtures.h"
#include "platform/base/Dialogs.h"
#include "recordings/RecordingFiles.h"

#include <gtest/gtest.h>

namespace {

using recordingstest::fixture;

// ---- The file list of a recording -----------------------------------------------------------

TEST(RecordingFile, TakesItsTimeFromTheFileNameOrFromTheStartOfAMinuteWithoutVideo) {
    // AviHead is the first 29 characters or the whole of a shorter name; date and time are cut
    // from the last 16. For ".../202611010900/NONE" those are "02611010900/NONE", so the date
    // reads 0261/10/10 and the time 90:0/.
    const struct {
        const char* avi;
        const char* date;
        const char* time;
        const char* head;
        bool video;
    } cases[] = {
        {"VQR1000000001/C001/202611010900/202611010907.avi", "2026/11/01", "09:07",
         "VQR1000000001/C001/2026110109", true},
        {"202611010901NONE", "2026/11/01", "09:01", "202611010901NONE", false},
        // A path whose first 29 characters do not end in NONE takes its last 16.
        {"VQR1000000001/C001/202611010900/NONE", "0261/10/10", "90:0/",
         "VQR1000000001/C001/2026110109", false},
        {"", "//", ":", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.avi);
        const RecordingFile file = MakeRecordingFile(QString::fromLatin1(c.avi), "x.jpg");
        EXPECT_EQ(file.DateText, QString::fromLatin1(c.date));
        EXPECT_EQ(file.TimeText, QString::fromLatin1(c.time));
        EXPECT_EQ(file.AviHead, QString::fromLatin1(c.head));
        EXPECT_EQ(file.AviName, QString::fromLatin1(c.avi));
        EXPECT_EQ(file.JpgName, "x.jpg");
        EXPECT_EQ(HasVideo(file), c.video);
    }
    // Year to Minute are taken from the AVI name even when the JPG name ends in NONE.
    const RecordingFile file =
        MakeRecordingFile("VQR1000000001/C002/1/202611231415.avi", "VQR1000000001/C002/1/NONE");
    EXPECT_EQ(QStringList({file.Year, file.Month, file.Day, file.Hour, file.Minute}),
              QStringList({"2026", "11", "23", "14", "15"}));
}

// The XML files are found through fixture(), and each expected error box names the element it is
// about.
TEST(RecordingFile, ListsAreReadFromTheRowsAfterTheFourHeaderItems) {
    const struct {
        const char* file;
        bool parses;
        QStringList aviNames;
        QStringList errorsAbout; // one error box per element name
    } cases[] = {
        {"files_minutes.xml",
         true,
         {"VQR1000000001/C001/202611010900/202611010900.avi", "202611010901NONE",
          "VQR1000000001/C001/202611010900/202611010902.avi"},
         {}},
        {"files_small_letters_swapped.xml", true, {"VQR1000000001/C002/1/202611231000.avi"}, {}},
        {"files_header_only.xml", true, {}, {}},
        // The row without AVINM is still taken, with an empty name, after one error box.
        {"files_missing_avinm.xml",
         true,
         {"", "VQR1000000001/C001/202611010900/202611010901.avi"},
         {"AVINM"}},
        {"files_not_well_formed.xml", false, {"stale"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs::Script script;
        // The stale entry shows whether a read replaced the list: a read that parses clears it,
        // but a document that is not well formed leaves it as it was.
        QList<RecordingFile> files = {MakeRecordingFile("stale", "stale")};
        EXPECT_EQ(ReadRecordingFileDocument(fixture(c.file), files, recordingstest::kShowFaults),
                  c.parses);
        QStringList names;
        for (const RecordingFile& f : files) {
            names.append(f.AviName);
        }
        EXPECT_EQ(names, c.aviNames);
        // ASSERT ends the case here so the loop below never indexes past the boxes actually shown.
        ASSERT_EQ(script.boxes.size(), c.errorsAbout.size());
        for (qsizetype i = 0; i < c.errorsAbout.size(); ++i) {
            EXPECT_TRUE(script.boxes[i].text.contains(c.errorsAbout[i]));
        }
    }
    // The JPGNM of a row comes along with its AVINM.
    QList<RecordingFile> files;
    ASSERT_TRUE(ReadRecordingFileDocument(fixture("files_small_letters_swapped.xml"), files,
                                          recordingstest::kShowFaults));
    EXPECT_EQ(files[0].JpgName, "VQR1000000001/C002/1/202611231000.jpg");
    EXPECT_EQ(files[0].TimeText, "10:00");
}

// ---- Sizes, progress and names of a save ----------------------------------------------------

TEST(RecordedData, TheRowSizeIsTheNumberBeforeKB) {
    // Commas are dropped from the digits before KB. A text without KB, or with no digits before
    // it, gives 0.
    const struct {
        const char* text;
        qint64 kilobytes;
    } cases[] = {
        {"1,234KB", 1234}, {"150,500KB", 150500},
        {"999KB", 999},    {"1,234,567,890KB", 1234567890},
        {"KB", 0},         {"", 0},
        {"1234", 0},       {"abcKB", 0},
        {",KB", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordedKilobytes(QString::fromLatin1(c.text)), c.kilobytes) << c.text;
    }
    EXPECT_EQ(SpaceQuestion(1234),
              "保存には1,234kbの空きが必要ですが\r\n保存してもよろしいですか？");
    // A size of zero leaves no number at all between the words and kb.
    EXPECT_EQ(SpaceQuestion(0), "保存にはkbの空きが必要ですが\r\n保存してもよろしいですか？");
}

TEST(RecordedData, TheStartOfARowIsSentWithoutSeparators) {
    // Separators are stripped only when the text has the form of its mode: a date and time for
    // kTimerMode, a time alone for kWeekdayMode. Any other text gives an empty string.
    EXPECT_EQ(RowStartTime(kTimerMode, "2026/11/01 09:05"), "202611010905");
    EXPECT_EQ(RowStartTime(kWeekdayMode, "09:05"), "0905");
    EXPECT_EQ(RowStartTime(kWeekdayMode, "2026/11/01 09:05"), "");
    EXPECT_EQ(RowStartTime(kTimerMode, "09:05"), "");
    EXPECT_EQ(RowStartTime(kTimerMode, ""), "");
}

TEST(RecordedData, ProgressRoundsHalvesToEven) {
    const struct {
        qint64 count, total;
        qint32 percent;
    } cases[] = {{1, 8, 12},  {3, 8, 38},  {1, 3, 33},      {2, 3, 67},
                 {1, 200, 0}, {3, 200, 2}, {120, 120, 100}, {121, 120, 101}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressPercent(c.count, c.total), c.percent) << c.count << "/" << c.total;
    }
}

// Only the last path segment is judged, so a leading "../" is accepted when that segment is plain.
// A trailing slash leaves an empty segment, and a full-width letter is not one of the ASCII
// letters or digits allowed.
TEST(RecordedData, OnlyPlainMinuteFileNamesAreSaved) {
    // Twelve digits, a dot and three letters or digits; anything else is refused.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"VQR1000000001/C001/202611010900/202611010900.avi", "202611010900.avi"},
        {"202611010900.avi", "202611010900.avi"},
        {"../202611010900.AVI", "202611010900.AVI"},
        {"VQR1000000001/C001/x/../../../../etc/passwd", ""},
        {"VQR1000000001/C001/../2026110109.avi", ""},
        {"C001/..\\\\202611010.avi", ""},
        {"VQR1000000001/C001/2026110109xx.avi", ""},
        {"VQR1000000001/C001/202611010900.jpg", "202611010900.jpg"},
        {"VQR1000000001/C001/202611010900.mp4", "202611010900.mp4"},
        {"VQR1000000001/C001/202611010900.M2T", "202611010900.M2T"},
        {"VQR1000000001/C001/202611010900.a/v", ""},
        {"VQR1000000001/C001/202611010900.a-v", ""},
        {"VQR1000000001/C001/202611010900.av ", ""},
        {"VQR1000000001/C001/202611010900...", ""},
        {"VQR1000000001/C001/202611010900_avi", ""},
        {"VQR1000000001/C001/202611010900.ａvi", ""}, // a full-width letter
        {"VQR1000000001/C001/202611010900.avi/", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SavedFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    }
}

TEST(RecordedData, ProgressTextsAndEndMessages) {
    EXPECT_EQ(SavingText("202611010900.avi", 12), "現在202611010900.avi保存中！12%");
    // Bytes are divided by 1024 with the remainder dropped: 5,243,000 bytes give 5,120KB. A
    // missing time leaves out the remaining-time part.
    EXPECT_EQ(SavedAmountText(5 * 1024 * 1024 + 100, std::nullopt), "　5,120KB保存済");
    EXPECT_EQ(SavedAmountText(2048, 125), "　2KB保存済　残り約2分5秒");
    EXPECT_EQ(SavedAmountText(0, 0), "　0KB保存済　残り約0秒");
    // 3 of 12 files in 6 s: 9 more take 18 s; part of a second counts as one.
    EXPECT_EQ(SecondsLeft(6000, 3, 12), 18);
    // 1000 ms for 3 files is 333 ms per file, so the one file left takes under a second and counts
    // as 1.
    EXPECT_EQ(SecondsLeft(1000, 3, 4), 1);
    // With no file saved yet there is no rate, so no estimate is given.
    EXPECT_EQ(SecondsLeft(5000, 0, 4), std::nullopt);
    // The failed text names the files that could not be saved, while the stopped text names the
    // files that were saved.
    EXPECT_EQ(SaveFailedText(2, 120),
              "録画データの保存に失敗しました。\r\n120ファイル中2ファイルを保存できませんでした。");
    EXPECT_EQ(SaveStoppedText(7, 120),
              "録画データの保存を中止しました。\r\n120ファイル中7ファイルを保存しました。");
}

} // namespace
