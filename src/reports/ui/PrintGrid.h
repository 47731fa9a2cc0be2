#pragma once

#include "reports/TqrGridPrint.h"

#include <QList>
#include <QString>

class QTableView;

// The columns a grid shows, in display order, with their width on screen;
// hidden columns and columns without a field are left out.
QList<GridPrintColumn> GridPrintColumns(const QTableView* grid);

// Prints (or with print false previews) what the grid shows: its columns
// in display order at their share of the grid's width, every row of its
// dataset. Errors are shown; the grid's dataset stays open.
void PrintGrid(const QTableView* grid, bool print, bool landscape, const QString& subtitle, int fontSize,
               const QString& title);
