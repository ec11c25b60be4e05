/*
 * Implements the grid on top of QTableWidget. setRows and setCols resize the table, then fillItems
 * gives an item to each new cell, and newItem shapes each item from its column's kept alignment
 * and marks row 0 and column 0 as fixed. Widths and alignments are kept per column in two lists
 * that setCols resizes before fillItems runs, because newItem indexes alignments_ by column. Cell
 * reads and writes go through item(), which is null outside the grid, so they do nothing there.
 */
#include "Grid.h"

#include <QHeaderView>

namespace {

constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// Rounds to the nearest pixel: 22 twips gives (22 + 7) / 15 = 1, and 23 gives (23 + 7) / 15 = 2.
int toPixels(int twips) {
    return (twips + Grid::kTwipsPerPixel / 2) / Grid::kTwipsPerPixel;
}

} // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void Grid::setRows(int rows) {
    const int oldRows = rowCount();
    setRowCount(rows);
    // With the old row count and the current column count, only the added rows get items. When the
    // grid shrinks, every remaining row is before firstRow, so no cell is refilled.
    fillItems(oldRows, columnCount());
}

void Grid::setCols(int cols) {
    const int oldCols = columnCount();
    setColumnCount(cols);
    // Must come before fillItems, which reads alignments_[col] for every new column. New widths
    // start at the header's default section size in twips; for example, 100 pixels gives 1500.
    widthsTwips_.resize(cols, horizontalHeader()->defaultSectionSize() * kTwipsPerPixel);
    alignments_.resize(cols, kDefaultAlignment);
    // With the current rows and the old column count, each existing row gets items only in the
    // added columns.
    fillItems(rowCount(), oldCols);
}

QString Grid::text(int row, int col) const {
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void Grid::setText(int row, int col, const QString& text) {
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
    }
}

int Grid::gridRow() const {
    // currentRow() is -1 when no cell is current, so this gives 0, the fixed row.
    return qMax(currentRow(), 0);
}

void Grid::setGridRow(int row) {
    setCurrentCell(row, gridCol());
}

int Grid::gridCol() const {
    return qMax(currentColumn(), 0);
}

void Grid::setGridCol(int col) {
    setCurrentCell(gridRow(), col);
}

int Grid::colWidth(int col) const {
    // value() gives 0 for a column outside the grid.
    return widthsTwips_.value(col);
}

void Grid::setColWidth(int col, int twips) {
    if (col < 0 || col >= widthsTwips_.size()) {
        return;
    }
    // The clamped value is what is kept, so colWidth returns it rather than the width asked for.
    widthsTwips_[col] = qBound(0, twips, maxColWidthTwips());
    setColumnWidth(col, toPixels(widthsTwips_[col]));
}

int Grid::maxColWidthTwips() const {
    return horizontalHeader()->maximumSectionSize() * kTwipsPerPixel;
}

Qt::Alignment Grid::colAlignment(int col) const {
    // A column outside the grid reads as the default alignment.
    return alignments_.value(col, kDefaultAlignment);
}

void Grid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= alignments_.size()) {
        return;
    }
    alignments_[col] = alignment;
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem* cell = item(row, col)) {
            cell->setTextAlignment(alignment);
        }
    }
}

void Grid::clear() {
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            if (QTableWidgetItem* cell = item(row, col)) {
                cell->setText(QString());
            }
        }
    }
}

void Grid::fillItems(int firstRow, int firstCol) {
    for (int row = 0; row < rowCount(); ++row) {
        // Rows before firstRow start at firstCol, and rows from firstRow on start at column 0.
        for (int col = row < firstRow ? firstCol : 0; col < columnCount(); ++col) {
            setItem(row, col, newItem(row, col));
        }
    }
}

QTableWidgetItem* Grid::newItem(int row, int col) const {
    auto* cell = new QTableWidgetItem;
    cell->setTextAlignment(alignments_[col]);
    // With only ItemIsEnabled set and no ItemIsSelectable, the fixed cells can be current but are
    // never selected.
    if (row == 0 || col == 0) {
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(palette().button());
    }
    return cell;
}
