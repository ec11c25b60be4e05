#pragma once

class Grid;

// Sizes a grid column to its widest cell, header row included: 120 twips per Shift_JIS byte plus
// 100 twips, at most the widest column the grid can show. The fixed column 0 always becomes
// 200 twips wide. A grid without rows or columns is left as it is.
void FitGridColumn(Grid& grid, int column);
