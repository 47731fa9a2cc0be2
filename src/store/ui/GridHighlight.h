#pragma once

#include <QColor>
#include <QString>

class QAbstractItemView;

// The sort column of a grid is painted in HighlightColor, a pale yellow;
// every other column keeps the window colour.
inline QColor HighlightColor() { return QColor(255, 255, 185); }

// Paints the given column (-1: none) and gives all others the window colour.
void HighlightColumn(QAbstractItemView* grid, int column);
// Paints the column whose field (of a QueryModel) is exactly the given name.
void HighlightColumnByField(QAbstractItemView* grid, const QString& field);
// The painted column, or -1. Grids that draw their own cells read it to
// leave the mark alone.
int HighlightedColumn(const QAbstractItemView* grid);
