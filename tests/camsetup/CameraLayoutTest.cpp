/*
 * Tests the camera-layout helpers. Covered are Shift JIS padding of fixed-width text, splitting
 * the selection table into page records and back, writing the Shift JIS selection file, and
 * renaming a camera across the stores, the selection table and the built camera lists. Small
 * helpers build a selection row, read a record's positions as camera IDs, and build the expected
 * list, blank except at given positions. The camera-name test fills gStores and gSelTable and
 * calls BuildCameraLists before ApplyCameraName, since the lists it checks only exist after that
 * build.
 */
#include "camsetup/CameraLayout.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "platform/base/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// Builds a row in store "001" whose name is the ID followed by 名, so a test can tell which row a
// name came from.
SelEntry row(qint16 page, qint16 pos, const QString& camId) {
    SelEntry entry;
    entry.SELPAGE = page;
    entry.SELPOS = pos;
    entry.SELBID = QStringLiteral("001");
    entry.SELCAMID = camId;
    entry.SELCAMNM = camId + QStringLiteral("名");
    entry.SELSOUND = 1; // not kept by the editor
    return entry;
}

// The camera IDs of a record's positions, "" where none is placed.
QStringList slotsOf(const PageRecord& record) {
    QStringList ids;
    for (const SelEntry& slot : record.Slots) {
        ids << slot.SELCAMID;
    }
    return ids;
}

// Starts from kLayoutPositions empty strings and fills only the given positions. For example,
// {{15, "C001"}} gives a list that is blank everywhere but index 15, the same shape slotsOf reads
// from a record.
QStringList positions(std::initializer_list<std::pair<int, const char*>> placed) {
    QStringList ids(kLayoutPositions);
    for (const auto& [pos, id] : placed) {
        ids[pos] = QString::fromLatin1(id);
    }
    return ids;
}

// Width is counted in CP932 bytes, not characters. The 本店 case shows surrounding spaces are
// trimmed before padding, and a text already at or past the width comes back unchanged rather than
// cut.
TEST(PadBytes, PadsToShiftJisWidthAndKeepsLongTextsWhole) {
    // 25 full-width characters at 2 bytes each make exactly 50 bytes.
    const QString fifty = QString(25, QChar(u'あ'));
    const struct {
        int width;
        QString text;
        QString expected;
    } cases[] = {
        {10, QStringLiteral("ABC"), QStringLiteral("ABC       ")},
        {10, QStringLiteral("  本店 "), QStringLiteral("本店      ")},    // 4 bytes + 6 spaces
        {10, QStringLiteral("ｶﾒﾗ"), QStringLiteral("ｶﾒﾗ       ")},        // half-width kana: 1 byte
        {10, QStringLiteral("①入口"), QStringLiteral("①入口    ")},       // ① is 2 bytes in CP932
        {50, fifty, fifty},                                               // exactly the width
        {50, fifty + QStringLiteral("い"), fifty + QStringLiteral("い")}, // 52 bytes: whole
        {50, QStringLiteral("A") + fifty, QStringLiteral("A") + fifty},   // 51 bytes: no cut
        {10, QString(), QString(10, u' ')},
    };
    // The input text is streamed so a failure names its case.
    for (const auto& c : cases) {
        EXPECT_EQ(PadBytes(c.width, c.text), c.expected) << c.text.toStdString();
    }
}

// Rows keep table order and are not sorted by page, so pages 3, 0, 3 give three records. Within a
// record each row lands at its SELPOS, so C004 at 0 comes before C005 at 1.
TEST(PageRecords, FollowTheTableOrderAndStartARecordAtEachPageChange) {
    const QList<PageRecord> records = BuildPageRecords(
        {row(3, 1, "C005"), row(3, 0, "C004"), row(0, 15, "C001"), row(3, 2, "C006")});
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].PageNo, 3);
    EXPECT_EQ(slotsOf(records[0]), positions({{0, "C004"}, {1, "C005"}}));
    EXPECT_EQ(records[1].PageNo, 0);
    EXPECT_EQ(slotsOf(records[1]), positions({{15, "C001"}}));
    EXPECT_EQ(records[2].PageNo, 3); // a split page makes a second record
    EXPECT_EQ(slotsOf(records[2]), positions({{2, "C006"}}));
    EXPECT_EQ(records[0].Slots[1].SELCAMNM, QStringLiteral("C005名"));
    EXPECT_EQ(records[0].Slots[1].SELSOUND, 1); // the whole row: the live screens read it
    // An empty table gives no records at all.
    EXPECT_TRUE(BuildPageRecords({}).isEmpty());
}

// Page 0 keeps positions 0 and 2 and drops 16 and -1. Page 1's only row sits at 20, yet it still
// yields an empty record for page 1, and page 2 follows it.
TEST(PageRecords, PositionOutsideThePageSkipsOnlyThatRow) {
    const QList<PageRecord> records =
        BuildPageRecords({row(0, 0, "C001"), row(0, 16, "C002"), row(0, -1, "C003"),
                          row(0, 2, "C004"), row(1, 20, "C005"), row(2, 3, "C006")});
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(slotsOf(records[0]), positions({{0, "C001"}, {2, "C004"}}));
    EXPECT_EQ(records[1].PageNo, 1);
    EXPECT_EQ(slotsOf(records[1]), positions({}));
    EXPECT_EQ(slotsOf(records[2]), positions({{3, "C006"}}));
    // The rows after the faulty ones survive the next registration.
    QStringList kept;
    // SelectionTableOf turns the records back into rows, returning only the placed positions in
    // record-then-position order.
    for (const SelEntry& entry : SelectionTableOf(records)) {
        kept << entry.SELCAMID;
    }
    EXPECT_EQ(kept, (QStringList{"C001", "C004", "C006"}));
}

// The page-4 record has no cameras, and slot 9 has a store ID but no camera ID, so exactly one
// SELECTTBL block is written. Company, user and row values all go through XML escaping of &, <, >
// and quotes.
TEST(SelectionFile, EscapesMarkupAndHasNoBlockWithoutCameras) {
    PageRecord empty;
    empty.PageNo = 4;
    PageRecord page;
    page.PageNo = 2;
    page.Slots[7] = row(2, 7, "C<1>");
    page.Slots[7].SELBNM = QStringLiteral("本店&倉庫");
    page.Slots[7].SELCAMNM = QStringLiteral("\"入口\"");
    page.Slots[9].SELBID = QStringLiteral("001"); // no camera: not a used slot
    // The bytes are decoded from Shift JIS and split on CRLF line ends.
    const QString text = textcodec::fromShiftJis(
        SelectionFileBytes(QStringLiteral("VQR1"), QStringLiteral("u&1"), {empty, page}));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(3), QStringLiteral("<COMPANY>VQR1</COMPANY>"));
    EXPECT_EQ(lines.value(4), QStringLiteral("<USER>u&amp;1</USER>"));
    EXPECT_EQ(text.count(QStringLiteral("<SELECTTBL>")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("<SELPAGE>2</SELPAGE>\r\n<SELPOS>7</SELPOS>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<SELBNM>本店&amp;倉庫</SELBNM>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<SELCAMID>C&lt;1&gt;</SELCAMID>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<SELCAMNM>&quot;入口&quot;</SELCAMNM>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</SELECTINF>\r\n</INETINF2>\r\n")));

    // With no cameras anywhere, the file holds only the declaration, BASE and an empty SELECTINF.
    // The final CRLF leaves an empty last element.
    const QStringList bare =
        textcodec::fromShiftJis(
            SelectionFileBytes(QStringLiteral("VQR1"), QStringLiteral("u1"), {empty}))
            .split(QStringLiteral("\r\n"));
    EXPECT_EQ(bare, (QStringList{R"(<?xml version="1.0" encoding="Shift_JIS"?>)", "<INETINF2>",
                                 "<BASE>", "<COMPANY>VQR1</COMPANY>", "<USER>u1</USER>", "</BASE>",
                                 "<SELECTINF>", "</SELECTINF>", "</INETINF2>", ""}));
}

// C001 appears twice in the selection table, so the rename must reach both of its rows while
// C002's row and store entry stay as they were.
TEST(CameraName, ReachesEveryCopyOfTheCameraOnly) {
    StoreEntry store;
    store.USERBID = QStringLiteral("001");
    for (const char* id : {"C001", "C002"}) {
        CameraEntry camera;
        camera.USERCAMID = QString::fromLatin1(id);
        camera.USERCAMNM = QStringLiteral("旧");
        camera.USERRECMODE = 1;
        store.Cams.append(camera);
    }
    gStores = {store};
    gSelTable = {row(0, 0, "C001"), row(0, 1, "C002"), row(1, 5, "C001")};
    BuildCameraLists();
    // USERRECMODE 1 on both cameras makes BuildCameraLists report a recording camera, which fills
    // gRecCamNm as well as gCamNm.
    ASSERT_EQ(gHasRecCam, 1);

    // The new name keeps its leading spaces, unlike PadBytes, which trims them.
    ApplyCameraName(gStores[0].Cams[0], QStringLiteral("  新入口"));

    EXPECT_EQ(gStores[0].Cams[0].USERCAMNM, QStringLiteral("  新入口"));
    EXPECT_EQ(gStores[0].Cams[1].USERCAMNM, QStringLiteral("旧"));
    EXPECT_EQ(gSelTable[0].SELCAMNM, QStringLiteral("  新入口"));
    EXPECT_EQ(gSelTable[1].SELCAMNM, QStringLiteral("C002名"));
    EXPECT_EQ(gSelTable[2].SELCAMNM, QStringLiteral("  新入口"));
    EXPECT_EQ(gCamNm[1], QStringLiteral("  新入口"));
    EXPECT_EQ(gCamNm[2], QStringLiteral("旧"));
    EXPECT_EQ(gRecCamNm[1], QStringLiteral("  新入口"));
    EXPECT_EQ(gRecCamNm[2], QStringLiteral("旧"));
}

} // namespace
