/*
 * Colours grid cells in layers and draws one optional column as an icon. The inherited paint calls
 * initStyleOption, so the colour rules there reach ordinary cells without further code, while
 * paint calls it directly for the mark column. Row colours come from a callback that is asked
 * again for each cell prepared.
 */
#include "app/ui/RowColourDelegate.h"

#include "base/ui/Artwork.h"
#include "store/QueryModel.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"

#include <QApplication>
#include <QPainter>

RowColourDelegate::RowColourDelegate(DataGrid* grid, StyleFn style, int markColumn)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
    , m_style(std::move(style))
    , m_markColumn(markColumn)
{
}

void RowColourDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor columnColour = m_grid->columnColor(index.column());
    const bool highlighted = columnColour.isValid() && columnColour == HighlightColor();
    // Without a callback the default RowStyle is used, and its colours count just where isValid()
    // holds.
    const RowStyle s = m_style ? m_style(index.row()) : RowStyle();
    if (option->state & QStyle::State_Selected) {
        if (s.selectedText.isValid()) {
            option->palette.setColor(QPalette::HighlightedText, s.selectedText);
            option->palette.setColor(QPalette::Inactive, QPalette::HighlightedText, s.selectedText);
        }
        // Leaving here keeps row and column backgrounds off selected cells, so the selection
        // colour stays visible.
        return;
    }
    // First match wins: sort highlight, then row background, then ordinary column colour.
    if (highlighted)
        option->backgroundBrush = HighlightColor();
    else if (s.background.isValid())
        option->backgroundBrush = s.background;
    else if (columnColour.isValid())
        option->backgroundBrush = columnColour;
    if (s.text.isValid())
        option->palette.setColor(QPalette::Text, s.text);
}

void RowColourDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != m_markColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The mark column shows no text: the cell is cleared and the mark drawn
    // one pixel from its left edge.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, w);
    const bool warning = IsFlagI(index.data(Qt::EditRole));
    // A 20 pixel row gives a 14 pixel mark with 3 pixels above it; a 12 pixel row gives 10 and 1.
    const int size = qMin(14, opt.rect.height() - 2);
    const QPixmap mark = Artwork::warningMark(warning, size);
    painter->drawPixmap(opt.rect.left() + 1, opt.rect.top() + (opt.rect.height() - size) / 2, mark);
}
