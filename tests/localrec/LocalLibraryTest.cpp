/*
 * Tests the local-recording list from the recorder's log to the screen. It covers parsing one log
 * line, folder sizes, the player page, and removing one line from the log bytes. It also drives
 * the list screen in modes L and D: opening, choosing rows, deleting with the log rewritten,
 * refusing folders that are no recordings, and exporting to a video file. dialogs::Script captures
 * each message box and gives the answers queued with answerNext, and the fixture writes the
 * folders and log the screen reads.
 */
#include "LocalLibraryFixture.h"
#include "LocalRecordingMaker.h"
#include "ScreenDriver.h"
#include "core/RequestChannel.h"
#include "core/ViewState.h"
#include "export/VideoExport.h"
#include "localrec/DeleteLocalRecording.h"
#include "localrec/LoadLocalRecordings.h"
#include "localrec/PlayerPage.h"
#include "lrec/Handshake.h"
#include "platform/base/Dialogs.h"
#include "platform/base/ProgramServices.h"
#include "platform/gui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using localrectest::LocalLibrary;
using localrectest::logLine;
using localrectest::rowTexts;
using testsupport::click;
using testsupport::control;

// Chooses a row of the grid as a person does: a click on its camera name.
void chooseRow(Grid* grid, int row) {
    // Clicking the centre of the camera-name cell lets the grid's own mouse handling choose the
    // row, which is what sets gridRow.
    const QRect cell = grid->visualItemRect(grid->item(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// One row-loading scenario: the log lines, the folders they name, and the grid rows, total label
// and number of fault boxes expected after loading.
struct LoadCase {
    const char* name;
    std::optional<QStringList> log; // nullopt: no log; "{n}" stands for folder n's path
    QList<QList<qint64>> folders;   // file sizes of each recording folder
    QList<QStringList> rows;        // cells 1 to 5 of rows 1, 2, ...
    QString total;                  // lblSize afterwards
    int faults = 0;                 // boxes shown
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadingTheList : public LocalLibrary, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadingTheList, ShowsEachListedLineWithItsSizeAndTheTotal) {
    const LoadCase& c = GetParam();
    QStringList folders;
    for (qsizetype i = 0; i < c.folders.size(); ++i) {
        // Folders are named by index, e.g. C001_20251213100000 and C001_20251213100001, and all
        // are indexed.
        folders.append(recording(QStringLiteral("C001_2025121310000%1").arg(i), c.folders[i]));
    }
    if (c.log) {
        QStringList lines = *c.log;
        for (QString& line : lines) {
            for (qsizetype i = 0; i < folders.size(); ++i) {
                // Each "{i}" becomes folder i's path, e.g. "{1}" becomes the second folder created
                // above.
                line.replace(QStringLiteral("{%1}").arg(i), folders[i]);
            }
        }
        writeLog(lines);
    }
    // The script exists before loading so the fault boxes that ReportError raises are captured and
    // counted.
    dialogs::Script script;
    Grid grid;
    // The placeholder text shows whether loading touched the label: with no log it stays "(前)".
    QLabel lblSize(QStringLiteral("(前)"));
    const int gridWidth = grid.width();
    LoadLocalRecordings(grid, lblSize, [](const ErrorInfo& error) { ReportError(error); });

    EXPECT_EQ(grid.cols(), 6);
    EXPECT_EQ(rowTexts(grid, 0),
              QStringList({"カメラ名", "開始時間", "終了時間", "ﾌﾚｰﾑﾚｰﾄ", "ｻｲｽﾞ"}));
    // Row 0 is the header, so n listed recordings give n + 1 rows, and gLocalRecordings holds
    // exactly the listed ones.
    ASSERT_EQ(grid.rows(), c.rows.size() + 1);
    ASSERT_EQ(gLocalRecordings.size(), c.rows.size());
    for (int row = 1; row < grid.rows(); ++row) {
        EXPECT_EQ(rowTexts(grid, row), c.rows[row - 1]) << "row " << row;
    }
    EXPECT_EQ(lblSize.text(), c.total);
    // No recording is chosen right after loading.
    EXPECT_EQ(grid.gridRow(), 0);
    EXPECT_EQ(script.boxes.size(), c.faults) << script.texts().join(u'|').toStdString();
    for (const dialogs::Box& box : script.boxes) {
        EXPECT_TRUE(box.text.contains("型が一致しません")) << box.text.toStdString();
    }
    int width = 0;
    for (int col = 0; col < grid.cols(); ++col) {
        width += grid.colWidth(col);
    }
    EXPECT_EQ(grid.colWidth(0), 200);
    // "2025/12/13 10:00", or the header "開始時間" alone.
    EXPECT_EQ(grid.colWidth(2), (c.rows.isEmpty() ? 8 : 16) * 120 + 100);
    // The grid keeps its own width, which holds the fitted columns.
    EXPECT_EQ(grid.width(), gridWidth);
    EXPECT_LE(width / 15, grid.width());
}

const QString kStart = QStringLiteral("202512131000");
// Start and end both show 10:00 because logLine's end is the start plus 30 seconds,
// 20251213100030.
QStringList row(const char* name, const char* size) {
    return {QString::fromUtf8(name), "2025/12/13 10:00", "2025/12/13 10:00", "3",
            QString::fromUtf8(size)};
}

// NoLog leaves the label as it was. In EmptyLineEndsTheList the 4000-byte third recording after
// the empty line is neither listed nor counted, so 1 + 2 = 3kb. ZeroByteFoldersShowNoDigits shows
// a zero size as "kb" alone, whether the folder holds empty files or none. UnknownCameraHasNoName
// lists C999 and lower-case c001 with an empty name, so the id match is case-sensitive, but their
// sizes still count. In NonNumericFieldsReportedOnceALine the first line has three bad fields and
// the second an empty picture count, yet there is one box a line.
INSTANTIATE_TEST_SUITE_P(
    Logs, LoadingTheList,
    testing::Values(
        LoadCase{"NoLog", std::nullopt, {}, {}, "(前)"},
        LoadCase{
            "EmptyLineEndsTheList",
            QStringList{logLine("C001", "{0}"), logLine("C002", "{1}"), "", logLine("C001", "{2}")},
            {{1000}, {2000}, {4000}},
            {row("入口", "1kb"), row("レジ", "2kb")},
            "合計：3kb"},
        LoadCase{"ZeroByteFoldersShowNoDigits",
                 QStringList{logLine("C001", "{0}"), logLine("C001", "{1}")},
                 {{0, 0}, {}},
                 {row("入口", "kb"), row("入口", "kb")},
                 "合計：kb"},
        // 2.5 and 0.5 kB: the cells round halves up, the total rounds halves to even after
        // each addition (2, then 2, then 1236.567 -> 1237, where the exact sum is 1237.567).
        LoadCase{
            "TotalRoundedAfterEachAddition",
            QStringList{logLine("C001", "{0}"), logLine("C001", "{1}"), logLine("C001", "{2}")},
            {{2000, 500}, {500}, {1000000, 234567}},
            {row("入口", "3kb"), row("入口", "1kb"), row("入口", "1,235kb")},
            "合計：1,237kb"},
        LoadCase{"UnknownCameraHasNoName",
                 QStringList{logLine("C999", "{0}"), logLine("c001", "{0}")},
                 {{1000}},
                 {row("", "1kb"), row("", "1kb")},
                 "合計：2kb"},
        // Fields 2, 3 and 5 not numbers: one box a line, and the row shows with 0.
        LoadCase{"NonNumericFieldsReportedOnceALine",
                 QStringList{"C001," + kStart + ",x,y,{0},z,time," + kStart + "30",
                             "C002," + kStart + ",30,3,{0},,time," + kStart + "30",
                             logLine("C001", "{0}")},
                 {{1000}},
                 {{"入口", "2025/12/13 10:00", "2025/12/13 10:00", "0", "1kb"},
                  row("レジ", "1kb"),
                  row("入口", "1kb")},
                 "合計：3kb",
                 2}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(LocalRecordingLine, ReadsTheEightFieldsAndTheFolderSizeOfOrdinaryFilesOnly) {
    // Eight comma-separated fields map in order onto CameraId, Start, Seconds, Rate, Folder,
    // Pictures, Ending and End.
    const LocalRecording recording = ReadLocalRecording(
        "C002,202512131000,61,1,/r/C002_20251213100005,60,stopped,20251213100106",
        [](const ErrorInfo&) { ADD_FAILURE() << "no fault expected"; });
    EXPECT_EQ(recording.CameraId, "C002");
    EXPECT_EQ(recording.Start, "202512131000");
    EXPECT_EQ(recording.Seconds, 61);
    EXPECT_EQ(recording.Rate, 1);
    EXPECT_EQ(recording.Folder, "/r/C002_20251213100005");
    EXPECT_EQ(recording.Pictures, 60);
    EXPECT_EQ(recording.Ending, "stopped");
    EXPECT_EQ(recording.End, "20251213100106");

    // Subfolders and links are not counted; a folder with or without a separator at its end
    // is the same folder; a missing folder is 0.
    QTemporaryDir dir;
    QFile file(dir.filePath("a.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1500, 'x'));
    file.close();
    QDir(dir.path()).mkdir("sub");
    QFile inner(dir.filePath("sub/b.jpg"));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.write(QByteArray(5000, 'x'));
    inner.close();
    QFile::link(dir.filePath("sub/b.jpg"), dir.filePath("link.jpg"));
    // Sizes are in thousands of bytes: the one 1500-byte file gives 1.5, while sub/b.jpg's 5000
    // bytes and the link are left out.
    EXPECT_DOUBLE_EQ(FolderSizeKb(dir.path()), 1.5);
    EXPECT_DOUBLE_EQ(FolderSizeKb(dir.path() + u'/'), 1.5);
    EXPECT_DOUBLE_EQ(FolderSizeKb(dir.filePath("missing")), 0.0);
}

// The sizes of many folders are read on several threads: each folder keeps its own size, in
// the folders' order, and a missing folder is 0 wherever it stands.
TEST(LocalRecordingLine, FolderSizesOfManyFoldersStayInTheirOrder) {
    QTemporaryDir dir;
    QStringList folders;
    std::vector<double> expected;
    // Each folder gets n * 100 + 1 bytes, so every size differs and a swapped order would show,
    // e.g. folder 3 is 0.301.
    for (int n = 0; n < 64; ++n) {
        const QString folder = dir.filePath(QStringLiteral("f%1").arg(n));
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath("0000001.jpg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(n * 100 + 1, 'x'));
        folders.append(folder);
        expected.push_back(double(n * 100 + 1) / 1000.0);
    }
    // The missing folder at index 17 shifts the later folders by one, and its expected size of 0
    // goes in the same place.
    folders.insert(17, dir.filePath("missing"));
    expected.insert(expected.begin() + 17, 0.0);
    EXPECT_EQ(FolderSizesKb(folders), expected);
    // An empty list gives an empty result.
    EXPECT_TRUE(FolderSizesKb({}).empty());
}

TEST(PlayerPageText, FillsEveryPlaceholderCaseSensitivelyWithCrLfLines) {
    LocalRecording recording;
    recording.Start = "200510031900";
    recording.Folder = "C:\\録画\\C001_20051003190007";
    recording.End = "20051003193007\\x";
    recording.Rate = 3;
    recording.Pictures = 5400;
    // Ten repeated letters are the placeholders. aaaaaaaaaa becomes Folder with backslashes turned
    // into slashes, bbbbbbbbbb Pictures, cccccccccc Rate, and jjjjjjjjjj End. dddddddddd to
    // iiiiiiiiii become Start's six two-digit pieces: 200510031900 gives 20|05|10|03|19|00.
    // Upper-case AAAAAAAAAA and nine a's stay as they are.
    const QString page = FillPlayerPage("a=aaaaaaaaaa b=bbbbbbbbbb c=cccccccccc\n"
                                        "dddddddddd|eeeeeeeeee|ffffffffff|gggggggggg|"
                                        "hhhhhhhhhh|iiiiiiiiii\r\n"
                                        "j=jjjjjjjjjj AAAAAAAAAA aaaaaaaaa aaaaaaaaaa",
                                        recording);
    // Every line, the last too, ends in CR LF, whether the template used LF, CR LF or nothing.
    EXPECT_EQ(page, "a=C:/録画/C001_20051003190007 b=5400 c=3\r\n"
                    "20|05|10|03|19|00\r\n"
                    "j=20051003193007/x AAAAAAAAAA aaaaaaaaa C:/録画/C001_20051003190007\r\n");

    // Values are escaped for HTML, so a name cannot end the attribute it stands in.
    recording.Folder = "/r/a&b\"<c>'";
    // All five of & " < > ' are escaped.
    EXPECT_EQ(FillPlayerPage("\"aaaaaaaaaa\"", recording),
              "\"/r/a&amp;b&quot;&lt;c&gt;&#39;\"\r\n");
}

TEST(PlayerPageText, WrittenWithOneMoreCrLfAndNothingWithoutTheTemplate) {
    testsupport::ProgramFolder program;
    LocalRecording recording;
    recording.Start = "202512131000";
    // With no LRectmp.html template an error comes back and no LRec.html is written.
    EXPECT_TRUE(WritePlayerPage(recording).has_value());
    EXPECT_FALSE(QFile::exists(program.filePath("LRec.html")));

    program.write("LRectmp.html", "<p>gggggggggg</p>\n<p>hhhhhhhhhh</p>");
    EXPECT_FALSE(WritePlayerPage(recording).has_value());
    // Start 202512131000 splits into 20|25|12|13|10|00, so gggggggggg is 13 and hhhhhhhhhh is 10;
    // the file gets one CR LF more than FillPlayerPage adds.
    EXPECT_EQ(program.read("LRec.html"), "<p>13</p>\r\n<p>10</p>\r\n\r\n");
}

TEST(LogLineRemoval, RemovesTheListedLineKeepingEveryOtherByte) {
    const QByteArray log = "A,1\r\nB,2\r\nC,3\r\n\r\nD,4\r\nB,2";
    // The row number counts from 1; only the second line goes, and the later "B,2" stays.
    EXPECT_EQ(WithoutLogLine(log, 2, "B,2"), QByteArray("A,1\r\nC,3\r\n\r\nD,4\r\nB,2"));
    EXPECT_EQ(WithoutLogLine(log, 1, "A,1"), QByteArray("B,2\r\nC,3\r\n\r\nD,4\r\nB,2"));
    // The log changed since the list was read: the line is found where it now is.
    EXPECT_EQ(WithoutLogLine(log, 1, "C,3"), QByteArray("A,1\r\nB,2\r\n\r\nD,4\r\nB,2"));
    EXPECT_EQ(WithoutLogLine(log, 1, "E,5"), std::nullopt);
    // Removing the only line leaves no bytes at all, not even its CR LF.
    EXPECT_EQ(WithoutLogLine("A,1\r\n", 1, "A,1"), QByteArray());
}

TEST_F(LocalLibrary, OpensInItsModeCentredWithTheHeaderAndAnswersWithoutRecordings) {
    dialogs::Script script;
    QWidget* list = openList("L");
    EXPECT_EQ(list->windowTitle(), "Kanshiroクライアント録画一覧");
    EXPECT_EQ(control<QLabel>(list, "lblTitle")->text(), "クライアント録画一覧");
    // The list is centred in a 1024 by 768 area.
    EXPECT_EQ(list->pos(), QPoint((1024 - list->width()) / 2, (768 - list->height()) / 2));
    EXPECT_TRUE(control<QPushButton>(list, "cmdLook")->isVisible());
    EXPECT_FALSE(control<QPushButton>(list, "cmdDel")->isVisible());
    EXPECT_EQ(control<Grid>(list, "vsfgRec")->rows(), 1);
    // With no rows, pressing cmdLook raises a critical box and the list stays open; cmdClose
    // returns to frmLive.
    click(list, "cmdLook");
    EXPECT_EQ(script.texts(), QStringList({"現在再生できる録画はありません。"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    click(list, "cmdClose");
    shown("frmLive");

    script.boxes.clear();
    list = openList("D");
    EXPECT_FALSE(control<QPushButton>(list, "cmdLook")->isVisible());
    EXPECT_TRUE(control<QPushButton>(list, "cmdDel")->isVisible());
    click(list, "cmdDel");
    EXPECT_EQ(script.texts(), QStringList({"現在録画はありません。"}));

    // With a recording but none chosen.
    writeLog({logLine("C001", recording("C001_20251213100005", {1000}))});
    script.boxes.clear();
    click(shown("frmLRECdata"), "cmdClose");
    list = openList("D");
    click(list, "cmdDel");
    list = openList("L");
    click(list, "cmdLook");
    // A press with no row chosen asks for a choice in each mode, and the list stays shown.
    EXPECT_EQ(script.texts(), QStringList({"消したい録画を選択してください。",
                                           "再生する録画を選択してください。"}));
    EXPECT_TRUE(list->isVisible());
}

// Every column shows whole within the grid, the size column too, with a row for each recording
// and the scroll bar that many rows bring.
TEST_F(LocalLibrary, EveryColumnShowsWholeInTheGrid) {
    const struct {
        const char* name;
        int recordings;
    } cases[] = {{"one", 1}, {"more than the grid shows", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        for (int i = 0; i < c.recordings; ++i) {
            // Minutes are i % 60 with two digits, giving 00 to 29 for thirty recordings, each
            // 533000 bytes, which is 533kb.
            const QString start = QStringLiteral("2025121310%1").arg(i % 60, 2, 10, QChar('0'));
            lines.append(logLine("C001", recording("C001_" + start + "05", {533000}), start));
        }
        writeLog(lines);
        QWidget* list = openList("L");
        auto* grid = control<Grid>(list, "vsfgRec");
        ASSERT_EQ(grid->rows(), c.recordings + 1);
        EXPECT_EQ(grid->text(1, 5), "533kb");
        // Scroll bar visibility is only settled once pending layout events have run.
        QApplication::processEvents(); // the grid lays out its scroll bars
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        for (int col = 0; col < grid->cols(); ++col) {
            EXPECT_LE(grid->columnViewportPosition(col) + grid->columnWidth(col),
                      grid->viewport()->width())
                << col;
        }
        EXPECT_LE(grid->geometry().right(), list->width());
        click(list, "cmdClose");
        shown("frmLive");
        // Folders from this case are removed so the next case starts with an empty recording
        // folder.
        for (const QString& name : QDir(base.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir(base.filePath(name)).removeRecursively();
        }
    }
}

TEST_F(LocalLibrary, DeletingTheOnlyRecordingLeavesAnEmptyLogAndTheHeader) {
    const QString folder = recording("C001_20251213100005", {1000, 2000});
    writeLog({logLine("C001", folder)});
    QWidget* list = openList("D");
    auto* grid = control<Grid>(list, "vsfgRec");
    chooseRow(grid, 1);
    ASSERT_EQ(grid->gridRow(), 1);

    dialogs::Script script;
    // With no answer queued the question is answered No: the folder stays and the box is checked
    // as a Yes/No question.
    click(list, "cmdDel"); // answered No: nothing changes
    EXPECT_EQ(script.texts(), QStringList({"指定された録画データを消してよろしいですか？\r\n"
                                           "(消したデータは復元できません)"}));
    EXPECT_EQ(script.boxes[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_TRUE(QDir(folder).exists());

    script.answerNext(dialogs::Answer::Yes);
    click(list, "cmdDel");
    // The two boxes are the refused question and the accepted one; success raises no further box.
    EXPECT_EQ(script.boxes.size(), 2);
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(QFile::exists(program.filePath("LRec.log")));
    // The log file stays, but empty, and the total shows "kb" with no digits like any zero size.
    EXPECT_EQ(log(), QByteArray());
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(control<QLabel>(list, "lblSize")->text(), "合計：kb");
    EXPECT_FALSE(gScreenSwitching);
}

TEST_F(LocalLibrary, DeletingAMiddleRecordingKeepsTheLinesAfterAnEmptyLine) {
    const QString a = recording("C001_20251213100005", {1000});
    const QString b = recording("C002_20251213100005", {2000});
    const QString c = recording("C001_20251213110005", {3000});
    const QString hidden = recording("C002_20251213120005", {4000});
    writeLog(
        {logLine("C001", a), logLine("C002", b), logLine("C001", c), "", logLine("C002", hidden)});
    QWidget* list = openList("D");
    auto* grid = control<Grid>(list, "vsfgRec");
    // The header plus a, b and c; the hidden line after the empty line is not listed.
    ASSERT_EQ(grid->rows(), 4);
    // Row 2 is b, the C002 recording.
    chooseRow(grid, 2);
    dialogs::Script script;
    script.answerNext(dialogs::Answer::Yes);
    click(list, "cmdDel");

    EXPECT_FALSE(QDir(b).exists());
    EXPECT_TRUE(QDir(a).exists());
    EXPECT_TRUE(QDir(c).exists());
    // The empty line and the hidden line after it are kept as they were.
    EXPECT_EQ(
        log(),
        (QStringList{logLine("C001", a), logLine("C001", c), "", logLine("C002", hidden)}.join(
             "\r\n") +
         "\r\n")
            .toUtf8());
    ASSERT_EQ(grid->rows(), 3);
    // After reloading, row 2 is c, whose C001 camera shows as 入口, and the total is a + c = 1 + 3 =
    // 4kb.
    EXPECT_EQ(grid->text(2, 1), "入口");
    EXPECT_EQ(control<QLabel>(list, "lblSize")->text(), "合計：4kb");
}

// Answers the delete's question with Yes after the recorder, still running, appended its line:
// the list on the screen no longer shows the whole log.
class RecorderAppendsMeanwhile : public dialogs::Presenter {
public:
    explicit RecorderAppendsMeanwhile(QString line) : line_(std::move(line)) {}
    // The line is written while the delete waits for its answer, that is, after the list was read
    // and before the log is rewritten.
    dialogs::Answer msgBox(const dialogs::Box&) override {
        EXPECT_FALSE(handshake::appendLogLine(program::programDir(), line_).has_value());
        return dialogs::Answer::Yes;
    }
    // The delete needs no folder or file choice, so these give nothing.
    QString pickFolder(const QString&, const QString&) override { return {}; }
    QString pickSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void openInNewBrowserWindow(const QUrl&) override {}

private:
    QString line_;
};

TEST_F(LocalLibrary, DeletingKeepsALineTheRecorderAppendedDuringTheDelete) {
    const QString a = recording("C001_20251213100005", {1000});
    const QString b = recording("C002_20251213100005", {2000});
    const QString late = recording("C001_20251213110005", {3000});
    writeLog({logLine("C001", a), logLine("C002", b)});
    QWidget* list = openList("D");
    auto* grid = control<Grid>(list, "vsfgRec");
    chooseRow(grid, 1);
    RecorderAppendsMeanwhile recorder(logLine("C001", late));
    // The recorder is unset before it is destroyed at the end of the test.
    dialogs::setPresenter(&recorder);
    click(list, "cmdDel");
    dialogs::setPresenter(nullptr);

    EXPECT_FALSE(QDir(a).exists());
    // The delete rewrites the log as it is then, so the late line survives and a's line alone
    // goes.
    EXPECT_EQ(log(), (logLine("C002", b) + "\r\n" + logLine("C001", late) + "\r\n").toUtf8());
    ASSERT_EQ(grid->rows(), 3);
    // The grid is reloaded from that log, so the late recording shows at row 2 with its 3000
    // bytes, 3kb.
    EXPECT_EQ(rowTexts(*grid, 2)[4], "3kb");
}

// A folder named by the log that the delete must not remove: either it lacks the index file or it
// lies outside gLRecDir.
struct ForeignFolderCase {
    const char* name;
    bool indexed;   // holds the recorder's index file
    bool belowBase; // lies below the recording folder
};

class DeletingAFolderThatIsNoRecording : public LocalLibrary,
                                         public testing::WithParamInterface<ForeignFolderCase> {};

TEST_P(DeletingAFolderThatIsNoRecording, RemovesTheLineAndLeavesTheFolderAlone) {
    QTemporaryDir elsewhere;
    QString folder = recording("Documents", {1000, 2000}, GetParam().indexed);
    if (!GetParam().belowBase) {
        const QString moved = elsewhere.filePath("Documents");
        // The folder is moved outside base, keeping its pictures and index file.
        ASSERT_TRUE(QDir().rename(folder, moved));
        folder = moved;
    }
    const QString other = recording("C002_20251213100005", {2000});
    writeLog({logLine("C001", folder), logLine("C002", other)});
    QWidget* list = openList("D");
    chooseRow(control<Grid>(list, "vsfgRec"), 1);
    dialogs::Script script;
    script.answerNext(dialogs::Answer::Yes);
    click(list, "cmdDel");

    // Both pictures remain, plus the index file where there was one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), GetParam().indexed ? 3 : 2);
    ASSERT_EQ(script.boxes.size(), 2);
    // The second box names the folder and says only the line was removed from the list.
    EXPECT_EQ(script.boxes[1].text, "フォルダ「" + folder +
                                        "」はクライアント録画のフォルダではないため、"
                                        "削除しませんでした。\r\n一覧からのみ消しました。");
    EXPECT_EQ(log(), (logLine("C002", other) + "\r\n").toUtf8());
    EXPECT_EQ(control<Grid>(list, "vsfgRec")->rows(), 2);
}

INSTANTIATE_TEST_SUITE_P(Folders, DeletingAFolderThatIsNoRecording,
                         testing::Values(ForeignFolderCase{"NoIndexFile", false, true},
                                         ForeignFolderCase{"OutsideTheRecordingFolder", true,
                                                           false}),
                         [](const testing::TestParamInfo<ForeignFolderCase>& info) {
                             return std::string(info.param.name);
                         });

// A recording made before the recording folder was changed lies outside the current one: its
// folder goes with its line when the recorder's index there names the line's camera and start.
TEST_F(LocalLibrary, ARecordingOutsideTheRecordingFolderIsDeletedWhenItsIndexIsOfItsLine) {
    // Only the first index, whose CAMERA is C001 and whose START equals the folder name's
    // 20251213100005, gets the folder deleted. The others leave it and raise a second box. In
    // every case the line leaves the log.
    const struct {
        const char* name;
        const char* index; // the index file's contents
        bool deleted;
    } cases[] = {
        {"this recording", "[LREC]\r\nCAMERA=C001\r\nSTART=20251213100005\r\n", true},
        {"another camera", "[LREC]\r\nCAMERA=C002\r\nSTART=20251213100005\r\n", false},
        {"another start", "[LREC]\r\nCAMERA=C001\r\nSTART=20251213100105\r\n", false},
        {"no start", "[LREC]\r\nCAMERA=C001\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir before; // the recording folder of before
        const QString folder = before.filePath("C001_20251213100005");
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : {"0000001.jpg", "0000002.jpg"}) {
            QFile picture(QDir(folder).filePath(name));
            ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
            picture.write("jpeg");
        }
        QFile index(QDir(folder).filePath("LRecIndex.ini"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(c.index);
        index.close();
        writeLog({logLine("C001", folder)});
        QWidget* list = openList("D");
        chooseRow(control<Grid>(list, "vsfgRec"), 1);
        dialogs::Script script;
        script.answerNext(dialogs::Answer::Yes);
        click(list, "cmdDel");
        // Each case writes a fresh folder in its own temporary directory and a one-line log, so
        // results do not carry over.
        EXPECT_EQ(QDir(folder).exists(), !c.deleted);
        EXPECT_EQ(script.boxes.size(), c.deleted ? 1 : 2) << script.texts().join('|').toStdString();
        EXPECT_EQ(log(), QByteArray());
        click(list, "cmdClose");
        shown("frmLive");
    }
}

TEST_F(LocalLibrary, ALinkOutOfTheRecordingFolderIsNoRecording) {
    QTemporaryDir elsewhere;
    QDir().mkpath(elsewhere.filePath("C001_x"));
    QFile index(elsewhere.filePath("C001_x/LRecIndex.ini"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    ASSERT_TRUE(QFile::link(elsewhere.filePath("C001_x"), base.filePath("C001_link")));
    // A link placed below base but pointing at an indexed folder outside it is refused, and so is
    // base itself.
    EXPECT_FALSE(IsRecordingFolder(base.filePath("C001_link"), base.path()));
    EXPECT_FALSE(IsRecordingFolder(base.path(), base.path()));
    // A trailing separator on either argument makes no difference.
    EXPECT_TRUE(IsRecordingFolder(recording("C001_y", {}), base.path() + u'/'));
    EXPECT_TRUE(IsRecordingFolder(base.filePath("C001_y/"), base.path()));
}

} // namespace

// A local recording with a gap of 90 seconds in its index, whole or a stretch by time, into one
// file read back with libavformat; a folder whose index says nothing is refused.
TEST_F(LocalLibrary, ExportsARecordingWholeOrAStretchWithItsGapKept) {
    // 100 pictures at 3 a second span about 33 s, to about 10:00:38; the 90-second gap then puts
    // picture 101 at 10:02:08.
    const QDateTime start(QDate(2025, 12, 13), QTime(10, 0, 5));
    // Pictures 1-100 from 10:00:05, 101-200 from 10:02:08.
    const QString folder = testsupport::makeLocalRecording(base.path(), start, 3, 200, {{100, 90}});
    // Its index file is empty, so it is the recording that must be refused.
    const QString empty = recording("C002_20251213110000", {1000});
    writeLog({logLine("C001", folder), logLine("C002", empty, "202512131100")});
    QWidget* list = openList("L");
    auto* grid = control<Grid>(list, "vsfgRec");
    QTemporaryDir out;

    const struct {
        const char* name;
        int from; // minute indexes chosen, -1: as preset
        int to;
        int frames;
        QString file;
        qint64 longestStep; // ms between two pictures at the most
    } cases[] = {
        {"whole", -1, -1, 200, "入口_20251213-1000-1003.mp4", 90333},
        {"the minute after the gap", 2, 2, 100, "入口_20251213-1002-1003.mp4", 333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs::Script script;
        chooseRow(grid, 1);
        click(list, "cmdExport");
        QWidget* dialog = shown("frmExport");
        auto* from = control<QComboBox>(dialog, "cmbFrom");
        auto* to = control<QComboBox>(dialog, "cmbTo");
        // The preset runs from the first picture's minute to the last one's, 10:00 to 10:02.
        EXPECT_EQ(from->currentText(), "2025/12/13 10:00");
        EXPECT_EQ(to->currentText(), "2025/12/13 10:02");
        if (c.from >= 0) {
            from->setCurrentIndex(c.from);
            to->setCurrentIndex(c.to);
        }
        auto* file = control<QLineEdit>(dialog, "txtFile");
        // The proposed name is the camera's name, the date, the from minute and the to minute plus
        // one, e.g. 1002-1003 for 10:02 alone.
        EXPECT_EQ(QFileInfo(file->text()).fileName(), c.file);
        file->setText(out.filePath(c.file));
        click(dialog, "cmdStart");
        // The export runs without blocking, so the test waits up to 60 s for the result box and
        // for gBusy to clear.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !script.boxes.isEmpty() && !gBusy; }, 60000));
        EXPECT_TRUE(script.texts()[0].startsWith("書き出しました。"))
            << script.texts()[0].toStdString();
        QString error;
        const auto facts = videoexport::readFacts(out.filePath(c.file), error);
        ASSERT_TRUE(facts) << error.toStdString();
        EXPECT_EQ(facts->frames, c.frames);
        qint64 longest = 0;
        for (qsizetype i = 1; i < facts->packetMs.size(); ++i) {
            longest = std::max(longest, facts->packetMs[i] - facts->packetMs[i - 1]);
        }
        // Packet times are in milliseconds; a 1000 ms tolerance allows for timestamp rounding in
        // the file.
        EXPECT_NEAR(longest, c.longestStep, 1000);
        // The export window is closed so the next case's shown() finds a fresh one.
        testsupport::deleteWindows([](const QWidget* w) { return w->objectName() == "frmExport"; });
    }

    dialogs::Script script;
    chooseRow(grid, 2);
    // The empty index refuses the export with one box, and no export window opens.
    click(list, "cmdExport");
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith("この録画は書き出せません。"));
    EXPECT_EQ(testsupport::shownWindow("frmExport"), nullptr);
}
