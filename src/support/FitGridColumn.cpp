#include "FitGridColumn.h"

#include "platform/base/TextCodec.h"
#include "platform/gui/Grid.h"

#include <algorithm>

namespace {

constexpr int kFixedColumnTwips = 200;
constexpr qint64 kTwipsPerByte = 120;
constexpr qint64 kMarginTwips = 100;

} // namespace

void FitGridColumn(Grid& grid, int column) {
    if (column == 0) {
        grid.setColWidth(0, kFixedColumnTwips);
        return;
    }
    if (grid.rows() == 0 || grid.cols() == 0) {
        return;
    }
    qint64 widestBytes = 0;
    for (int row = 0; row < grid.rows(); ++row) {
        widestBytes =
            std::max<qint64>(widestBytes, textcodec::shiftJisLength(grid.text(row, column)));
    }
    // 64-bit arithmetic, so no cell is too long to count; the grid's own limit caps the result.
    const qint64 width = widestBytes * kTwipsPerByte + kMarginTwips;
    grid.setColWidth(column, int(std::min<qint64>(width, grid.maxColWidthTwips())));
}
