/*
 * Checks Grid's bookkeeping: clear() empties the cells but keeps the row count, column count and
 * column alignments; the current row starts on the fixed row 0; and column widths are kept in
 * twips while the view shows whole pixels.
 */
#include "platform/gui/Grid.h"

#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

TEST(Grid, KeepsItsShapeAndAlignmentsWhenCleared) {
    Grid grid;
    grid.setRows(2);
    grid.setCols(3);
    grid.setColAlignment(2, kRight);
    grid.setRows(4); // rows added later take the column's alignment too
    grid.setText(0, 2, QStringLiteral("録画サイズ"));
    grid.setText(3, 2, QStringLiteral("12KB"));
    EXPECT_EQ(grid.text(0, 2), QStringLiteral("録画サイズ"));
    EXPECT_EQ(grid.text(3, 2), QStringLiteral("12KB"));
    EXPECT_EQ(grid.item(3, 2)->textAlignment(), int(kRight));
    // Reading a cell outside the grid gives an empty string instead of failing.
    EXPECT_EQ(grid.text(7, 7), QString());

    grid.clear();

    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cols(), 3);
    EXPECT_EQ(grid.text(3, 2), QString());
    EXPECT_EQ(grid.colAlignment(2), kRight);
    grid.setText(3, 2, QStringLiteral("34KB"));
    EXPECT_EQ(grid.text(3, 2), QStringLiteral("34KB"));
}

TEST(Grid, CurrentRowIsTheFixedRowUntilABodyRowIsChosen) {
    Grid grid;
    grid.setRows(3);
    grid.setCols(3);
    EXPECT_EQ(grid.gridRow(), 0);

    grid.setGridRow(2);
    EXPECT_EQ(grid.gridRow(), 2);
    // Choosing a body row also selects its cells.
    EXPECT_TRUE(grid.item(2, 1)->isSelected());

    grid.setGridRow(0);
    EXPECT_EQ(grid.gridRow(), 0);
    // Going back to the fixed row leaves nothing selected.
    EXPECT_TRUE(grid.selectedItems().isEmpty());
}

TEST(Grid, KeepsWidthsInTwipsAndShowsWholePixels) {
    Grid grid;
    grid.setCols(2);

    grid.setColWidth(1, 1300);
    EXPECT_EQ(grid.colWidth(1), 1300);
    // At 15 twips a pixel, 1300 twips is 86.67 pixels, shown rounded to 87.
    EXPECT_EQ(grid.columnWidth(1), 87);

    grid.setColWidth(1, grid.maxColWidthTwips() + 1000);
    // A width above the maximum is clamped, and the pixel width matches the header's largest
    // section size.
    EXPECT_EQ(grid.colWidth(1), grid.maxColWidthTwips());
    EXPECT_EQ(grid.columnWidth(1), grid.horizontalHeader()->maximumSectionSize());
}

} // namespace
