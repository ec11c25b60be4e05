#include "live/LiveLookups.h"
#include "account/SessionModel.h"
#include "core/ViewState.h"

#include <gtest/gtest.h>

namespace {

// A layout with cameras at these positions of page 1, and one at position 0 of page 0.
void layOut(std::initializer_list<int> positionsOnPage1) {
    gSelTable.clear();
    SelEntry other;
    other.SELPAGE = 0;
    other.SELPOS = 0;
    other.SELCAMID = QStringLiteral("P0");
    gSelTable.append(other);
    for (const int position : positionsOnPage1) {
        SelEntry row;
        row.SELPAGE = 1;
        row.SELPOS = static_cast<qint16>(position);
        row.SELCAMID = QStringLiteral("C%1").arg(position);
        gSelTable.append(row);
    }
    gCurPage = 1;
}

TEST(LiveLookups, FindsTheFirstRowOfAPositionOnTheCurrentPage) {
    layOut({3, 7, 3});
    gSinglePos = 3;
    EXPECT_EQ(FindCurrentCamera(), 1); // the first of the two rows at position 3
    EXPECT_EQ(FindCameraAt(7), 2);
    EXPECT_EQ(FindCameraAt(0), -1); // position 0 is filled on page 0 only
    gSelTable.clear();
    EXPECT_EQ(FindCurrentCamera(), -1);
}

TEST(LiveLookups, PositionMarks) {
    const std::pair<int, const char*> cases[] = {{1, "①"}, {9, "⑨"},  {15, "⑮"}, {16, "⑯"},
                                                 {0, "⑯"}, {17, "⑯"}, {-1, "⑯"}};
    for (const auto& [n, mark] : cases) {
        EXPECT_EQ(PositionMark(n), QString::fromUtf8(mark)) << n;
    }
}

TEST(LiveLookups, ArrowsOfferOnlyPositionsWithACameraBeyond) {
    layOut({2, 9});
    const struct {
        int position;
        bool before;
        bool after;
    } cases[] = {
        {0, false, true}, {2, false, true}, {5, true, true}, {9, true, false}, {15, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(CameraBeyond(c.position, -1), c.before);
        EXPECT_EQ(CameraBeyond(c.position, +1), c.after);
    }
    layOut({0, 15});
    EXPECT_FALSE(CameraBeyond(0, -1));
    EXPECT_FALSE(CameraBeyond(15, +1));
}

TEST(LiveLookups, AutomaticSwitchingSkipsEmptyPositionsAndWraps) {
    layOut({4, 15});
    EXPECT_EQ(NextOccupiedPosition(0), 4);
    EXPECT_EQ(NextOccupiedPosition(4), 15);
    EXPECT_EQ(NextOccupiedPosition(15), 4); // from 15 round to 0 and on
    layOut({6});
    EXPECT_EQ(NextOccupiedPosition(6), 6); // the only camera: a full cycle comes back to it
    layOut({});
    EXPECT_EQ(NextOccupiedPosition(3), -1); // an empty page ends the search after one cycle
}

TEST(LiveLookups, PageKindComesFromTheScreensName) {
    const std::pair<const char*, int> cases[] = {{"frmLive", 1},  {"frmLive4", 4},
                                                 {"frmLive9", 4}, {"frmLive16", 16},
                                                 {"frmlive", 16}, {"frmCamSel", 16}};
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(PageKindOf(QString::fromLatin1(name)), kind) << name;
    }
}

} // namespace
