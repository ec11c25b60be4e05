/*
 * Checks that FitGridColumn sets one column's width in twips from the longest cell it holds,
 * header row included, without showing any message box. The expected widths follow 100 twips plus
 * 120 per byte, where a full-width character counts two bytes and half-width kana one: 10 bytes
 * give 1300, 20 give 2500, 7 give 940 and an empty column 100. Column 0 comes out at 200 whatever
 * it holds, and the width stops at the grid's maximum.
 */
#include "support/FitGridColumn.h"
#include "platform/base/Dialogs.h"
#include "platform/gui/Grid.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* label;
    int column;
    QStringList cells; // the column's cells, header row first
    int expectedTwips; // -1: the grid's widest column
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.label;
}

class FitGridColumnTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitGridColumnTest, SizesTheColumnToItsWidestCell) {
    const FitCase& c = GetParam();
    Grid grid;
    grid.setRows(int(c.cells.size()));
    grid.setCols(3);
    for (int row = 0; row < c.cells.size(); ++row) {
        grid.setText(row, c.column, c.cells[row]);
        // Longer text in column 2 shows that only the chosen column's cells decide its width.
        grid.setText(row, 2, QStringLiteral("wider text in another column"));
    }
    dialogs::Script script;

    FitGridColumn(grid, c.column);

    EXPECT_EQ(grid.colWidth(c.column),
              c.expectedTwips < 0 ? grid.maxColWidthTwips() : c.expectedTwips);
    EXPECT_TRUE(script.boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FitGridColumnTest,
    ::testing::Values(
        FitCase{"10 half-width",
                1,
                {QStringLiteral("ID"), QStringLiteral("abcdefghij"), QStringLiteral("x")},
                1300},
        FitCase{"10 full-width",
                1,
                {QStringLiteral("店舗名"), QStringLiteral("監視カメラの店舗名称")},
                2500},
        FitCase{"half-width kana is one byte", 1, {QStringLiteral("ﾌﾚｰﾑﾚｰﾄ")}, 940},
        FitCase{
            "header row counts", 1, {QStringLiteral("録画サイズ"), QStringLiteral("12KB")}, 1300},
        FitCase{"empty column", 1, {QString(), QString()}, 100},
        FitCase{"column 0", 0, {QStringLiteral("abcdefghij")}, 200},
        FitCase{"300-byte cell", 1, {QString(300, u'a')}, 36100},
        FitCase{"cell wider than the grid allows", 1, {QString(200000, u'a')}, -1}));

// With no rows there is nothing to measure, and the width set beforehand stays.
TEST(FitGridColumn, LeavesAGridWithoutRowsAlone) {
    Grid grid;
    grid.setCols(2);
    grid.setColWidth(1, 555);

    FitGridColumn(grid, 1);

    EXPECT_EQ(grid.colWidth(1), 555);
}

} // namespace
