/*
 * Checks how per-camera storage figures are read, formatted and shown. ReadStorageDocument turns a
 * document's CAMERA rows into StorageEntry values. StorageText, UsedShare and UsageColor turn
 * those values into cell text and bar colours, and the frmRECList screen puts them into its
 * vsfgRec grid. The screen tests have the demo service answer the storage script with a plain OK
 * and then serve a fixture as the storage document, so opening the screen runs both requests in
 * that order. A dialogs::Script member captures the message boxes, so the tests see reported
 * faults and refusals without anyone answering them.
 */
#include "recordings/StorageList.h"
#include "RecordingsFixtures.h"
#include "ScreenDriver.h"
#include "platform/base/Dialogs.h"
#include "platform/gui/Grid.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using recordingstest::fixture;
using testsupport::click;
using testsupport::control;

// Path of the request the screen sends first; its query carries the company and user ids of the
// session, and the document below is fetched only once this answers OK.
const QString kStorageScript = QStringLiteral("/main/reczan.php");
// Path the screen fetches the storage document from after the script has answered; serve() and the
// fault tests put their document bodies here.
const QString kStorageDocument = QStringLiteral("/xml/VQR1000000001/100002_NO19.xml");

// One entries list is reused for all three reads: its size going 3, then 2, then 0 shows that each
// read replaces the list rather than appending to it.
TEST(StorageList, ReadsEveryRowUnderTheRootWithEmptyFiguresAsZero) {
    // Declared before the reads so it captures the boxes kShowFaults raises while they run.
    dialogs::Script script;
    QList<StorageEntry> entries;
    ASSERT_TRUE(
        ReadStorageDocument(fixture("storage_cameras.xml"), entries, recordingstest::kShowFaults));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].CamId, "C001");
    EXPECT_EQ(entries[0].CamName, "本店 入口");
    EXPECT_EQ(entries[0].Contracted, 2000000);
    EXPECT_EQ(entries[0].Used, 1234567);
    EXPECT_EQ(entries[0].Available, 765433);
    EXPECT_EQ(entries[1].Used, 0);      // <SUMI></SUMI>
    EXPECT_EQ(entries[2].Available, 0); // <MI/>
    // The well-formed fixture raises no box: empty SUMI and MI elements count as 0 without being
    // reported.
    EXPECT_TRUE(script.boxes.isEmpty());

    // An empty RECSIZE is reported and counts as 0; the next row is read as usual.
    ASSERT_TRUE(ReadStorageDocument(fixture("storage_recsize_empty.xml"), entries,
                                    recordingstest::kShowFaults));
    // Exactly one box, naming the empty element, while the read still returns true, so a bad
    // figure does not fail the whole document.
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_TRUE(script.boxes[0].text.contains("RECSIZE"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].Contracted, 0);
    EXPECT_EQ(entries[0].Used, 100);
    EXPECT_EQ(entries[1].Contracted, 500);

    // A root with no CAMERA rows reads as success and leaves the list empty.
    ASSERT_TRUE(
        ReadStorageDocument(fixture("storage_no_rows.xml"), entries, recordingstest::kShowFaults));
    EXPECT_TRUE(entries.isEmpty());
}

TEST(StorageList, FiguresSharesAndBarColours) {
    // Digits are grouped in threes with commas and kb is appended; a negative value keeps its
    // sign, so -1500 gives -1,500kb.
    EXPECT_EQ(StorageText(1234567), "1,234,567kb");
    EXPECT_EQ(StorageText(0), "0kb");
    EXPECT_EQ(StorageText(999), "999kb");
    EXPECT_EQ(StorageText(-1500), "-1,500kb");
    // Expected shares are used over contracted as a rounded percent, and they match rounding
    // halves to the even neighbour: 795/1000 is 79.5 and gives 80, 1/200 is 0.5 and gives 0, 3/200
    // is 1.5 and gives 2. 1500/1000 gives 150, so shares are not clamped at 100, and a zero or
    // negative contracted figure gives no share at all.
    const struct {
        qint32 contracted, used;
        std::optional<qint32> share;
    } shares[] = {{1000, 0, 0}, {1000, 795, 80},   {2000, 1, 0},          {200, 1, 0},
                  {200, 3, 2},  {1000, 1500, 150}, {0, 10, std::nullopt}, {-5, 10, std::nullopt}};
    for (const auto& s : shares) {
        StorageEntry entry;
        entry.Contracted = s.contracted;
        entry.Used = s.used;
        EXPECT_EQ(UsedShare(entry), s.share) << s.used << "/" << s.contracted;
    }
    // Three bands, as the checks below pin them: 0 and 79 share one colour, 80 and 94 a second, 95
    // and 150 the third.
    const QColor green = UsageColor(0);
    const QColor orange = UsageColor(80);
    const QColor red = UsageColor(95);
    EXPECT_NE(green, orange);
    EXPECT_NE(orange, red);
    EXPECT_EQ(UsageColor(79), green);
    EXPECT_EQ(UsageColor(94), orange);
    EXPECT_EQ(UsageColor(150), red);
}

// Screen tests in which the demo service's storage answers are replaced through serve() or by a
// test's own DemoFault values.
class StorageScreen : public recordingstest::RecordingScreens {
protected:
    // The service answers the storage request and serves the fixture as the storage document.
    void serve(const char* file) {
        // The storage script answers OK, which lets the screen go on to fetch the document.
        testsupport::DemoFault ok;
        ok.body = "OK";
        demo->setFault(kStorageScript, ok);
        testsupport::DemoFault document;
        document.body = fixture(file);
        document.raw = true;
        demo->setFault(kStorageDocument, document);
    }

    // Texts of one grid row from column 1 on; column 0, which is 200 wide in these tests, is left
    // out.
    static QStringList rowTexts(const Grid* grid, int row) {
        QStringList texts;
        for (int col = 1; col < grid->cols(); ++col) {
            texts.append(grid->text(row, col));
        }
        return texts;
    }

    // The colour painted near the left end of a share cell, where a bar of any length starts.
    static QColor barStart(Grid* grid, int row) {
        // The cell rectangle is in viewport coordinates, the same ones the viewport's grab() image
        // uses.
        const QRect cell = grid->visualItemRect(grid->item(row, kShareColumn));
        const QImage picture = grid->viewport()->grab().toImage();
        // Five pixels in from the cell's top-left corner, inside any bar that is drawn at all.
        return picture.pixelColor(cell.left() + 5, cell.top() + 5);
    }

    // Captures every box the screen raises during a test, so an empty list means no message was
    // shown.
    dialogs::Script script;
};

TEST_F(StorageScreen, ShowsEachCameraWithItsFiguresAndAColouredShare) {
    serve("storage_cameras.xml");
    QWidget* screen = open("frmRECList", 0);
    EXPECT_EQ(screen->windowTitle(), "Kanshiro録画容量一覧");
    EXPECT_EQ(control<QLabel>(screen, "lblTitle")->text(), "録画容量一覧");
    // Centred on a 1024 by 768 area: the screen's width and height are subtracted and the rest is
    // halved on each axis.
    EXPECT_EQ(screen->pos(), QPoint((1024 - screen->width()) / 2, (768 - screen->height()) / 2));
    // Exactly one storage request was sent, with the company and user of the logged-in session.
    EXPECT_EQ(demo->queriesTo(kStorageScript), QStringList({"CID=VQR1000000001&USERID=100002"}));
    auto* grid = control<Grid>(screen, "vsfgRec");
    // The header plus the fixture's three cameras.
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(rowTexts(grid, 0),
              QStringList({"カメラ名", "契約容量", "録画済容量", "録画可能容量", "使用率"}));
    // 62% comes from 1,234,567 of 2,000,000, which is 61.7 rounded.
    EXPECT_EQ(rowTexts(grid, 1),
              QStringList({"本店 入口", "2,000,000kb", "1,234,567kb", "765,433kb", "62%"}));
    EXPECT_EQ(rowTexts(grid, 2), QStringList({"本店 レジ", "100,000kb", "0kb", "100,000kb", "0%"}));
    // 98% comes from 39,000 of 40,000, which is 97.5 rounded to the even 98.
    EXPECT_EQ(rowTexts(grid, 3),
              QStringList({"駅前店 店内", "40,000kb", "39,000kb", "0kb", "98%"}));
    EXPECT_EQ(grid->colAlignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    for (int col = 2; col <= 4; ++col) {
        EXPECT_EQ(grid->colAlignment(col), Qt::AlignRight | Qt::AlignVCenter) << col;
    }
    // After loading, the current row is the first camera, not the header.
    EXPECT_EQ(grid->gridRow(), 1);
    EXPECT_EQ(grid->colWidth(0), 200);
    EXPECT_EQ(grid->colWidth(1), 11 * 120 + 100); // "駅前店 店内": 11 Shift_JIS bytes
    // The bar takes the colour of its share's band, so a share of 62 paints the lowest band and 98
    // the highest.
    EXPECT_EQ(barStart(grid, 1), UsageColor(62));
    EXPECT_EQ(barStart(grid, 3), UsageColor(98));
    // A share of 0 fills nothing: the cell shows the empty track.
    EXPECT_NE(barStart(grid, 2), UsageColor(0));
    EXPECT_TRUE(script.boxes.isEmpty());

    // Close leads back to the recorded-data menu.
    click(screen, "cmdClose");
    shown("frmRECLook");
}

// No serve() here: the demo service builds the document from its own seeded data.
TEST_F(StorageScreen, ShowsTheServicesFiguresForEveryCamera) {
    QWidget* screen = open("frmRECList", 0);
    EXPECT_TRUE(script.boxes.isEmpty());
    auto* grid = control<Grid>(screen, "vsfgRec");
    ASSERT_EQ(grid->rows(), 17); // the header and the company's 16 cameras
    // gStorageEntries holds what the screen read, one entry per camera, so the expected row below
    // is derived from it rather than from fixed numbers.
    ASSERT_EQ(gStorageEntries.size(), 16);
    const StorageEntry& entrance = gStorageEntries[0];
    EXPECT_EQ(entrance.CamId, "C001");
    EXPECT_EQ(entrance.Contracted, 100000);
    EXPECT_GT(entrance.Used, 0); // its seeded recordings
    // The service's figures add up: used plus available equals contracted.
    EXPECT_EQ(entrance.Used + entrance.Available, entrance.Contracted);
    EXPECT_EQ(rowTexts(grid, 1), QStringList({"入口", "100,000kb", StorageText(entrance.Used),
                                              StorageText(entrance.Available),
                                              QString::number(*UsedShare(entrance)) + u'%'}));
}

TEST_F(StorageScreen, ADocumentWithoutRowsGivesTheHeaderAlone) {
    serve("storage_no_rows.xml");
    auto* grid = control<Grid>(open("frmRECList", 0), "vsfgRec");
    // Only the header row; a failed load leaves rows() at 0 instead.
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(grid->text(0, 1), "カメラ名");
    EXPECT_TRUE(script.boxes.isEmpty());
}

// Twelve cameras whose contracted space is no number: every camera shows, with 0 for it; nine
// faults are shown one by one and the other three counted in one more box.
TEST_F(StorageScreen, ADocumentWithManyFaultsShowsEveryCameraWithTheFaultyFigureAsZero) {
    // Camera ids run from C001 to C012, zero-padded to three digits, and every row's RECSIZE is x,
    // which is not a number.
    QByteArray cameras;
    for (int i = 1; i <= 12; ++i) {
        cameras += QStringLiteral("<CAMERA><CAMID>C%1</CAMID><CAMNAME>cam%1</CAMNAME>"
                                  "<RECSIZE>x</RECSIZE><SUMI>100</SUMI><MI>0</MI></CAMERA>")
                       .arg(i, 3, 10, QChar('0'))
                       .toUtf8();
    }
    testsupport::DemoFault ok;
    ok.body = "OK";
    demo->setFault(kStorageScript, ok);
    testsupport::DemoFault document;
    document.body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><INETINF19>" + cameras + "</INETINF19>";
    document.raw = true;
    demo->setFault(kStorageDocument, document);
    QWidget* screen = open("frmRECList", 0);
    auto* grid = control<Grid>(screen, "vsfgRec");
    // All twelve cameras are shown, plus the header, despite the faults.
    ASSERT_EQ(grid->rows(), 13);
    // Last camera: its contracted figure shows as 0kb, while used and available are read as usual.
    EXPECT_EQ(rowTexts(grid, 12).mid(0, 4), QStringList({"cam012", "0kb", "100kb", "0kb"}));
    // Ten boxes: one each for the first nine faults, then one more counting the remaining three.
    ASSERT_EQ(script.boxes.size(), 10) << script.texts().join('|').toStdString();
    EXPECT_TRUE(script.boxes[0].text.contains("RECSIZE")) << script.boxes[0].text.toStdString();
    EXPECT_EQ(script.boxes.back().text, "ほかに 3 件の誤りがあります。");
}

TEST_F(StorageScreen, FailuresLeaveTheGridEmptyAndTheScreenOpen) {
    testsupport::DemoFault refused;
    // A reply beginning with NO is a refusal, and the text after NO is what the box shows, as the
    // expected message confirms.
    refused.body = "NO容量情報を用意できません。";
    demo->setFault(kStorageScript, refused);
    QWidget* screen = open("frmRECList", 0);
    EXPECT_EQ(script.texts(), QStringList({"容量情報を用意できません。"}));
    EXPECT_EQ(script.boxes[0].buttons, dialogs::Buttons::OkCancel);
    // No rows at all, not even the header, unlike a document that simply has no cameras.
    EXPECT_EQ(control<Grid>(screen, "vsfgRec")->rows(), 0);
    // After a refusal the document is never fetched.
    EXPECT_TRUE(demo->queriesTo(kStorageDocument).isEmpty());
    EXPECT_TRUE(screen->isVisible());

    // The request answered, the document missing.
    script.boxes.clear();
    // The first screen is deleted so that open builds a new one, which loads again.
    delete screen;
    testsupport::DemoFault ok;
    ok.body = "OK";
    demo->setFault(kStorageScript, ok);
    testsupport::DemoFault missing;
    // The script answers OK, but the document path returns 404.
    missing.status = 404;
    demo->setFault(kStorageDocument, missing);
    screen = open("frmRECList", 0);
    // One critical box reports the failed document read, and the grid stays empty.
    EXPECT_EQ(script.texts(), QStringList({"ＸＭＬの読み込み失敗。"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(control<Grid>(screen, "vsfgRec")->rows(), 0);
}

} // namespace
