#pragma once
// What the grid's commands compute on the cells: the running figure of the
// selection, rows inserted with the formats of the selection's first row
// and deleted, the numeric extent of the data, and the matrix of the
// selected numbers that the chart of the selection plots.
#include <memory>
#include <string>

#include "windows/logic/SheetCells.h"

class Matrix;

// The operation of the selection figure, chosen by the keys held.
enum class FigureOperation { kSum, kProduct, kQuotient, kDifference };
FigureOperation FigureOperationForKeys(bool control, bool shift);
// "[+]= %f" and its kin over every cell of every selected block, row by
// row; empty when a cell is not a number or nothing is selected.
std::string GetSelectionFigure(const SheetCells& cells, FigureOperation operation);

// k new rows before (or after) each selected block of k rows (or the active
// cell), each new row taking the cell type and number format of the block's
// first row as it was.
void InsertRowsAtSelection(SheetCells& cells, bool before);
// Deletes the rows of each selected block (or the active cell's row).
void DeleteRowsAtSelection(SheetCells& cells);

// The numeric area: the first column whose cell in the last row holds a
// number, the first row whose cell in the last column holds one, and the
// row and column counts. Without numbers there the first row and column
// are the counts + 1.
void GetDataExtent(const SheetCells& cells, int& firstRow, int& firstCol, int& rows, int& cols);

// The matrix of the selected numbers with the header texts above each
// series and the labels beside each point (dated when the first and last
// labels make a period of as many points); null when fewer than two
// numbers are selected or the selection has several blocks that are not
// whole columns or rows. An empty cell among the points reads as
// emptyValue (a chart passes its unset point: no value is drawn there).
std::unique_ptr<Matrix> MakeSelectionMatrix(const SheetCells& cells, double emptyValue = 0.0);
