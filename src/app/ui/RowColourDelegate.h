#pragma once

#include "app/RowColours.h"

#include <QStyledItemDelegate>

#include <functional>

class DataGrid;

// Paints a main-window grid: the row colours of its state (an unselected
// row gets text and background, the selected one only its text colour),
// the column colours under them, the sort column keeping its HighlightColor
// background, and optionally a warning column drawn as a mark instead of text.
class RowColourDelegate : public QStyledItemDelegate
{
public:
    using StyleFn = std::function<RowStyle(int row)>;
    RowColourDelegate(DataGrid* grid, StyleFn style, int markColumn = -1);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    DataGrid* m_grid;
    StyleFn m_style;
    int m_markColumn;
};
