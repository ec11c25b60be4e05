#pragma once

#include <QList>
#include <QTableWidget>

// The list grid of the screens: row 0 and column 0 are fixed header cells, and rows and columns
// are counted including them. Cell (row, col) is the table's own cell (row, col): the fixed
// cells are ordinary cells drawn in the header colour that can be current but never selected,
// and the table's own headers are hidden. The fixed cells therefore scroll with the others.
// Column widths are in twips (15 per pixel); nothing can be typed into the grid. Rows and
// columns change through setRows and setCols, which give every cell an item; reads outside the
// grid give an empty text and writes there are ignored.
class Grid : public QTableWidget {
public:
    static constexpr int kTwipsPerPixel = 15;

    explicit Grid(QWidget* parent = nullptr);

    int rows() const { return rowCount(); }
    void setRows(int rows);
    int cols() const { return columnCount(); }
    void setCols(int cols);

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);

    // The current cell's row and column; 0 (the fixed ones) when no cell is current.
    int gridRow() const;
    void setGridRow(int row);
    int gridCol() const;
    void setGridCol(int col);

    // The width as last set, in twips; the view shows it rounded to whole pixels.
    int colWidth(int col) const;
    // Widths are kept between 0 and maxColWidthTwips().
    void setColWidth(int col, int twips);
    // The widest column the table can show.
    int maxColWidthTwips() const;

    // Applies to every cell of the column, the fixed one included.
    Qt::Alignment colAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);

    // Empties every cell; rows, columns, widths and alignments stay. Hides QTableWidget::clear,
    // which would delete the cells' items and so make the cells read-only.
    void clear();

private:
    // Gives an item to each cell at or after firstRow or firstCol.
    void fillItems(int firstRow, int firstCol);
    QTableWidgetItem* newItem(int row, int col) const;

    QList<int> widthsTwips_;
    QList<Qt::Alignment> alignments_;
};
