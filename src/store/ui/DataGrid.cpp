/*
 * A table view that selects whole rows, colours columns, shares out its width and turns keys,
 * clicks and the wheel into row signals. The grid holds the column colours, and its delegate asks
 * for them each time a cell is painted, so setting a colour only needs a repaint. Column widths
 * come either from the query model's own figures or, once shares are set, from fitColumns(), which
 * runs again after a model reset and a resize. Row numbers count from 0, with -1 for no current
 * row.
 */
#include "store/ui/DataGrid.h"

#include "store/QueryModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

// Paints the column colours under the model's row colours, except that a
// highlighted column keeps its highlight, and a selected row in its own
// selected text colour.
class ColumnColorDelegate : public QStyledItemDelegate
{
public:
    // The grid is both the source of the colours and the parent that deletes the delegate.
    explicit ColumnColorDelegate(DataGrid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            const QColor text = m_grid->selectedTextColour(index.row());
            if (text.isValid()) {
                // Set for both colour groups, so the text keeps its colour when the focus leaves
                // the grid.
                option->palette.setColor(QPalette::Active, QPalette::HighlightedText, text);
                option->palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
            }
        }
        const QColor col = m_grid->columnColor(index.column());
        // A highlight is known only by its colour: there is no separate flag for it.
        const bool highlighted = col.isValid() && col == HighlightColor();
        const QVariant rowBackground = index.data(Qt::BackgroundRole);
        // The base class has already put the row colour into the brush, so leaving it alone lets
        // the row win. A column in the plain base colour thus gives way to a coloured row, while a
        // highlighted one covers it.
        if (highlighted || !rowBackground.isValid()) {
            if (col.isValid())
                option->backgroundBrush = QBrush(col);
        }
    }

private:
    DataGrid* m_grid;
};

}

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("DBGrid1"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(false);
    // The view does not take ownership of a delegate; the parent passed here does.
    setItemDelegate(new ColumnColorDelegate(this));

    // Keep the current row visible when the focus is elsewhere.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT rowActivated(index.row());
    });
}

void DataGrid::setQueryModel(QueryModel* model)
{
    m_model = model;
    setModel(model);
    // setModel() creates a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1); });
    // The columns are known anew after each reset. Their own widths count only while no shares are
    // set, and a width of 0 or less leaves the column as it is.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        const auto& cols = m_model->columns();
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i).width > 0 && m_shares.isEmpty())
                setColumnWidth(i, cols.at(i).width);
        fitColumns();
    });
}

int DataGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

// A row out of range is ignored and the current row stays. The current column is kept, or column 0
// is taken when there is none.
void DataGrid::setCurrentRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const int col = qMax(0, currentIndex().column());
    const QModelIndex i = model()->index(row, col);
    setCurrentIndex(i);
    scrollTo(i);
}

bool DataGrid::locate(const QString& field, const QVariant& value)
{
    if (!m_model)
        return false;
    const int row = m_model->locate(field, value);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

QVariant DataGrid::currentValue(const QString& field) const
{
    return m_model ? m_model->value(currentRow(), field) : QVariant();
}

QString DataGrid::rowCounterText() const
{
    const int count = model() ? model()->rowCount() : 0;
    // The count comes first: the third of 12 rows reads 12 / 3, and no current row reads 12 / 0.
    return QStringLiteral("%1 / %2").arg(count).arg(currentRow() + 1);
}

void DataGrid::setColumnColor(int column, const QColor& colour)
{
    if (column < 0)
        return;
    // Columns skipped while growing get an invalid colour, which the delegate takes as none.
    // Colouring column 4 in a list of two leaves 2 and 3 uncoloured.
    if (m_columnColors.size() <= column)
        m_columnColors.resize(column + 1);
    m_columnColors[column] = colour;
    viewport()->update();
}

QColor DataGrid::columnColor(int column) const
{
    // value() gives an invalid colour for a column beyond the list.
    return m_columnColors.value(column);
}

// shares are fractions of the width, such as 0.25, by column order; reserve is the number of
// pixels kept free.
void DataGrid::setColumnShares(const QList<double>& shares, int reserve)
{
    m_shares = shares;
    m_reserve = reserve;
    fitColumns();
}

void DataGrid::fitColumns()
{
    if (m_shares.isEmpty() || !model())
        return;
    // A visible scroll bar's width is added back, so the columns do not change when it appears.
    // With a reserve of 20, a viewport of 583 beside a 17 pixel bar gives 580, as does one of 600
    // without it.
    const int avail = qMax(0, viewport()->width() + (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0)
                                  - m_reserve);
    const int n = int(qMin<qsizetype>(m_shares.size(), model()->columnCount()));
    QList<int> widths(n);
    QList<int> titles(n);
    const QFontMetrics fm(horizontalHeader()->font());
    const int padding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 8;
    for (int i = 0; i < n; ++i) {
        widths[i] = int(avail * m_shares.at(i));
        titles[i] = qMax(horizontalHeader()->minimumSectionSize(),
                         fm.horizontalAdvance(model()->headerData(i, Qt::Horizontal).toString()) + padding);
    }
    // No title is cut: a column whose share is narrower than its title gets
    // the title's width, taken from the columns with room beyond theirs.
    int lack = 0;
    int spare = 0;
    for (int i = 0; i < n; ++i) {
        // A hidden column neither lacks nor lends width; its share is not given to the others.
        if (isColumnHidden(i))
            continue;
        lack += qMax(0, titles[i] - widths[i]);
        spare += qMax(0, widths[i] - titles[i]);
    }
    if (lack > 0 && spare > 0) {
        // Widths of 40 and 160 with titles of 70 and 100 give a lack of 30 and a spare of 60, so
        // 30 moves over and they end as 70 and 130. When the lack exceeds the spare, only the
        // spare is dealt out, in proportion to what each column lacks, and titles stay partly
        // short.
        const int take = qMin(lack, spare);
        for (int i = 0; i < n; ++i) {
            if (isColumnHidden(i))
                continue;
            if (widths[i] < titles[i])
                widths[i] += int(qint64(titles[i] - widths[i]) * take / lack);
            else
                widths[i] -= int(qint64(widths[i] - titles[i]) * take / spare);
        }
    }
    for (int i = 0; i < n; ++i)
        setColumnWidth(i, widths[i]);
}

// Accepts one digit or Hungarian letter in either case. Keys that yield no text, such as the
// arrows, fail the length test.
bool DataGrid::isTypeAheadChar(const QString& text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0).toLower();
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
        return true;
    return QStringLiteral("áéíóőöúűü").contains(c);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // Shift is allowed, as it only changes the case. Returning here keeps the view's own keyboard
    // search from acting on the same key.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && isTypeAheadChar(event->text())) {
        Q_EMIT typeAhead(event->text().toLower());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Without a current row, Enter goes on to the base class.
        if (currentRow() >= 0) {
            Q_EMIT rowActivated(currentRow());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void DataGrid::wheelEvent(QWheelEvent* event)
{
    if (!m_wheelOneRow) {
        QTableView::wheelEvent(event);
        return;
    }
    // One wheel notch is 120: +120 moves one row up and -240 two rows down. A smaller delta gives
    // 0 steps and moves nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && model())
        setCurrentRow(qBound(0, currentRow() - steps, model()->rowCount() - 1));
    event->accept();
}

// Puts the other columns back to the base colour first, so one highlight remains. A negative
// column is ignored by setColumnColor() and so just clears the highlight.
void HighlightColumn(DataGrid* grid, int column)
{
    const int n = grid->model() ? grid->model()->columnCount() : 0;
    for (int i = 0; i < n; ++i)
        grid->setColumnColor(i, grid->palette().color(QPalette::Base));
    grid->setColumnColor(column, HighlightColor());
}

// If no column has this field name, no highlight is left.
void HighlightColumnByField(DataGrid* grid, const QString& fieldName)
{
    QueryModel* m = grid->queryModel();
    if (!m)
        return;
    for (int i = 0; i < m->columns().size(); ++i)
        grid->setColumnColor(i, m->columns().at(i).field == fieldName ? HighlightColor()
                                                                      : grid->palette().color(QPalette::Base));
}
