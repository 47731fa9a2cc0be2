/*
 * Marks one column of a view by giving it a column delegate and noting its number in a dynamic
 * property of the view. The state lives on the view itself, so the functions work for several
 * grids at once and need no storage here. Finding a column by field name ends in the same function
 * as marking it by number.
 */
#include "store/ui/GridHighlight.h"

#include "store/QueryModel.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace {

const char* const kColumnProperty = "kelvoraHighlightColumn";

class HighlightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Set after the base call so that it replaces a background coming from the model.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = HighlightColor();
    }
};

} // namespace

int HighlightedColumn(const QAbstractItemView* grid)
{
    const QVariant v = grid->property(kColumnProperty);
    // A view that was never marked has no such property and gives -1.
    return v.isValid() ? v.toInt() : -1;
}

void HighlightColumn(QAbstractItemView* grid, int column)
{
    auto* delegate = grid->findChild<HighlightDelegate*>(QString(), Qt::FindDirectChildrenOnly);
    if (!delegate)
        delegate = new HighlightDelegate(grid);
    const int old = HighlightedColumn(grid);
    // Another delegate set on the old column in the meantime is left in place. Clearing comes
    // before setting, so marking the same column again works.
    if (old >= 0 && grid->itemDelegateForColumn(old) == delegate)
        grid->setItemDelegateForColumn(old, nullptr);
    grid->setProperty(kColumnProperty, column);
    if (column >= 0)
        grid->setItemDelegateForColumn(column, delegate);
    grid->viewport()->update();
}

void HighlightColumnByField(QAbstractItemView* grid, const QString& field)
{
    // Stays -1 for another kind of model or an unknown field, which removes the mark.
    int column = -1;
    if (auto* model = qobject_cast<QueryModel*>(grid->model())) {
        const QList<GridColumn>& cols = model->columns();
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i).field == field) {
                column = i;
                break;
            }
        // The query's own field names are tried only when no grid columns are defined.
        if (cols.isEmpty())
            for (int i = 0; i < model->fieldCount(); ++i)
                if (model->fieldName(i) == field) {
                    column = i;
                    break;
                }
    }
    HighlightColumn(grid, column);
}
