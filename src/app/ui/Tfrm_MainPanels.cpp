// The three panels at work: opening and closing their queries, switching,
// remembering rows, sorting, filtering, searching and the status bar.
#include "app/ui/Tfrm_Main.h"

#include "app/MainQueries.h"
#include "app/PrefixSearch.h"
#include "app/RowColours.h"
#include "base/TBeall.h"
#include "app/ui/Tfrm_Keres.h"
#include "base/HuFormat.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace MainQueries;

namespace {

// An index outside the list gives a default column with an empty field name, which the title click
// handlers take as nothing to sort by.
QString dataFieldOf(const QueryModel* m, int column)
{
    return m->columns().value(column).field;
}

}

// --- Queries

bool Tfrm_Main::openQuery(QueryModel* model)
{
    // A database error ends here: the user sees its message and the caller gets false, so it can
    // skip placing a row. The windowed lists need a key order that agrees with their current
    // sorting, which for the movements depends on m_movementSearchField.
    try {
        // Every document ever made, every item: only the rows on screen are read.
        if (model == m_moves)
            model->openWindowed(movementKeyOrder(m_movementSearchField));
        else if (model == m_store)
            model->openWindowed(storeKeyOrder());
        else
            model->open();
        return true;
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
}

// Reopens a list and puts the cursor on the row with the given key. A null key, or one no longer
// in the list, falls back to row 0, and an empty list gives -1. If opening fails, the cursor is
// not touched.
void Tfrm_Main::openAt(QueryModel* model, DataGrid* grid, const QString& keyField, const QVariant& key)
{
    // Opening and placing the row count as one row change, which the
    // caller handles; the grid's own signal would report it twice.
    const QSignalBlocker block(grid);
    model->close();
    if (!openQuery(model))
        return;
    int row = IsNullValue(key) ? -1 : model->locate(keyField, key);
    if (row < 0 && model->rowCount() > 0)
        row = 0;
    grid->setCurrentRow(row);
}

// The grid's signal is blocked inside openAt, so the row change is handled by hand here, exactly
// once, and also when the query could not be opened.
void Tfrm_Main::openStore(const QVariant& item)
{
    openAt(m_store, storeGrid(), QStringLiteral("cikkszam"), item);
    storeRowChanged();
}

// The grid is chosen by m_groupMode, so the mode must be set before this call. The row change that
// follows also opens the holdings of the worker found.
void Tfrm_Main::openWorkers(const QVariant& worker)
{
    openAt(m_workers, activeWorkerGrid(), QStringLiteral("dolgozo"), worker);
    workerRowChanged();
}

// Runs for each change of the worker row. The parameter is replaced while the query is closed, and
// the first row is selected without a signal from the grid.
void Tfrm_Main::openHoldings()
{
    m_holdings->close();
    const int worker = currentWorker();
    m_holdings->setParam(QStringLiteral("pdolgozo"), worker);
    const QSignalBlocker block(holdingsGrid());
    if (openQuery(m_holdings) && m_holdings->rowCount() > 0)
        holdingsGrid()->setCurrentRow(0);
}

void Tfrm_Main::openMovements(const QVariant& document)
{
    openAt(m_moves, movementGrid(), QStringLiteral("mozgas"), document);
    movementRowChanged();
}

// Unlike a switch of panels, which also closes queries but leaves the kept rows alone, this drops
// them for all four models.
void Tfrm_Main::closeAllQueries()
{
    // The connection may go: kept rows would not know a new one's changes.
    for (QueryModel* m : {m_store, m_workers, m_holdings, m_moves})
        m->forgetKept();
    m_moves->close();
    m_holdings->close();
    m_workers->close();
    m_store->close();
}

// Both grids show the same model, but each has its own current row. Code that wants the current
// worker or group has to ask the visible one.
DataGrid* Tfrm_Main::activeWorkerGrid() const
{
    return m_groupMode ? groupGrid() : workerGrid();
}

// A closed list gives an empty string, which callers turn into a null key, and openAt then takes
// the first row. Anything that wants to return to this item must therefore read it before closing
// the query.
QString Tfrm_Main::currentItem() const
{
    return m_store->isOpen() ? storeGrid()->currentValue(QStringLiteral("cikkszam")).toString() : QString();
}

int Tfrm_Main::currentWorker() const
{
    return m_workers->isOpen() ? ValueToInt(activeWorkerGrid()->currentValue(QStringLiteral("dolgozo"))) : 0;
}

int Tfrm_Main::currentDocument() const
{
    return m_moves->isOpen() ? ValueToInt(movementGrid()->currentValue(QStringLiteral("mozgas"))) : 0;
}

// Returns false when the list is closed or the item is not in it, for example because the store
// filter leaves it out. The cursor then stays where it was.
bool Tfrm_Main::locateItem(const QString& cikkszam)
{
    if (!m_store->isOpen())
        return false;
    const int row = m_store->locate(QStringLiteral("cikkszam"), cikkszam);
    if (row < 0)
        return false;
    storeGrid()->setCurrentRow(row);
    return true;
}

bool Tfrm_Main::locateWorker(int dolgozo)
{
    if (!m_workers->isOpen())
        return false;
    const int row = m_workers->locate(QStringLiteral("dolgozo"), dolgozo);
    if (row < 0)
        return false;
    activeWorkerGrid()->setCurrentRow(row);
    return true;
}

// --- Row changes

void Tfrm_Main::storeRowChanged()
{
    UpdateStatusBar(StorePanel);
    showRecordPicture(StorePanel);
}

void Tfrm_Main::workerRowChanged()
{
    // First of the three, so that the holdings already belong to the new worker when the status
    // bar and the picture are updated.
    openHoldings();
    UpdateStatusBar(WorkerPanel);
    showRecordPicture(WorkerPanel);
}

void Tfrm_Main::movementRowChanged()
{
    UpdateStatusBar(MovementPanel);
}

void Tfrm_Main::UpdateStatusBar(int panel)
{
    QueryModel* model = panel == StorePanel ? m_store : panel == WorkerPanel ? m_workers : m_moves;
    DataGrid* grid = panel == StorePanel ? storeGrid() : panel == WorkerPanel ? activeWorkerGrid() : movementGrid();
    // With a closed query the counter keeps its last text.
    if (model->isOpen())
        m_status[0]->setText(grid->rowCounterText());
    switch (panel) {
    case StorePanel: {
        // switchPanel sets the flag, and the first update after it only clears it, so the
        // remembered item is not overwritten while the panel is opening. Later updates record the
        // current item, beginning with the one at the end of switchPanel.
        if (m_switching)
            m_switching = false;
        else
            m_rememberedItem = currentItem();
        const int row = storeGrid()->currentRow();
        const QString note = m_store->value(row, QStringLiteral("str_figyelmeztet")).toString();
        // Up to two notes separated by three spaces: the warning with its formatted date and a
        // colon in front, then the inspection status. An empty one is left out, together with its
        // separator.
        QStringList parts;
        if (!note.isEmpty())
            parts << HuFormat::value(m_store->value(row, QStringLiteral("dat_figyelmeztet"))) + QStringLiteral(": ") + note;
        const QString due = RowColours::InspectionStatusText(*m_store, row);
        if (!due.isEmpty())
            parts << due;
        m_status[2]->setText(parts.join(QStringLiteral("   ")));
        break;
    }
    case WorkerPanel: {
        if (m_switching) {
            m_switching = false;
        } else {
            // Workers and groups are remembered separately, so each mode returns to its own row. A
            // closed list stores a null value, which later means the first row.
            const QVariant current = m_workers->isOpen() ? activeWorkerGrid()->currentValue(QStringLiteral("dolgozo")) : QVariant();
            (m_groupMode ? m_rememberedGroup : m_rememberedWorker) = current;
        }
        m_status[2]->clear();
        break;
    }
    default:
        m_status[2]->clear();
        break;
    }
}

// --- Panels

void Tfrm_Main::switchPanel(int panel)
{
    // Out-of-range numbers and calls before the window has started are ignored. After that, the
    // queries of the panels being left are closed, the new list is opened at its remembered row,
    // and the page, radio action and tab are brought into line.
    if (panel < StorePanel || panel > MovementPanel || !m_started)
        return;
    m_switching = true;
    // Set before anything is opened, because updateActionStates, dispatch and the tab handler all
    // go by it.
    m_shown = panel;
    switch (panel) {
    case StorePanel:
        m_moves->close();
        m_workers->close();
        m_holdings->close();
        // An empty string becomes a null QVariant, so openAt goes straight to the first row
        // instead of looking up an empty item number.
        openStore(m_rememberedItem.isEmpty() ? QVariant() : QVariant(m_rememberedItem));
        m_stack->setCurrentIndex(StorePanel);
        action(QStringLiteral("aCikktorzs"))->setChecked(true);
        m_search[StorePanel]->setFocus();
        break;
    case WorkerPanel:
        m_moves->close();
        m_store->close();
        // The holdings are not closed in this branch: openWorkers ends in openHoldings, which
        // closes and reopens them for the worker found.
        openWorkers(m_groupMode ? m_rememberedGroup : m_rememberedWorker);
        m_stack->setCurrentIndex(WorkerPanel);
        action(QStringLiteral("aDolgozo"))->setChecked(true);
        m_search[WorkerPanel]->setFocus();
        break;
    case MovementPanel:
        m_workers->close();
        m_holdings->close();
        m_store->close();
        // Movements have no remembered row, so this list opens at its top, and the focus goes to
        // the grid rather than to the search box.
        openMovements(QVariant());
        m_stack->setCurrentIndex(MovementPanel);
        action(QStringLiteral("aMozgas"))->setChecked(true);
        movementGrid()->setFocus();
        break;
    }
    {
        // The tab follows the panel here, not the other way round, so its change signal is held
        // back.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(panel);
    }
    // Depends on m_shown, since actions wired for single panels are enabled only while one of
    // their panels is showing.
    updateActionStates();
    FitGridColumns();
    UpdateStatusBar(panel);
}

// Reopens only the panel on show; the others read again when they are next opened. A document
// number of -1 means stay on the current one, any other value selects that document.
void Tfrm_Main::RefreshPanel(int document)
{
    if (!m_started)
        return;
    // All keys are read before the loop, because a closed list no longer has a current row to ask.
    const QString item = currentItem();
    const int worker = currentWorker();
    const int target = document == -1 ? currentDocument() : document;
    // A refresh reads again even when nothing is known to have changed.
    for (QueryModel* m : {m_store, m_workers, m_holdings, m_moves}) {
        if (m->isOpen()) {
            // The model closes silently, so nothing reacts to the short moment in which the list
            // is empty.
            const QSignalBlocker block(m);
            m->close();
        }
        m->forgetKept();
    }
    switch (m_shown) {
    case StorePanel:
        openStore(item.isEmpty() ? QVariant() : QVariant(item));
        break;
    case WorkerPanel:
        openWorkers(worker);
        break;
    case MovementPanel:
        openMovements(target);
        break;
    }
}

// Takes a short path after posting: only the posted document's row is read again. It applies when
// the movement panel is showing, its list is windowed and the other seats' data version has not
// moved. If the version was 41 before posting and is 42 now, someone else has written too, and the
// whole panel is refreshed.
void Tfrm_Main::documentPosted(int document, qint64 versionBefore)
{
    if (m_shown != MovementPanel || !m_moves->isWindowed() || OtherSeatsDataVersion() != versionBefore) {
        RefreshPanel(document);
        return;
    }
    m_moves->refreshRow(document);
    const int row = m_moves->locate(QStringLiteral("mozgas"), document);
    // Already being on the row needs no move.
    if (row >= 0 && row != movementGrid()->currentRow())
        movementGrid()->setCurrentRow(row);
    UpdateStatusBar(MovementPanel);
}

void Tfrm_Main::SetWorkerMode(bool groups)
{
    const bool wasOpen = m_workers->isOpen();
    // Has to be read before m_groupMode changes, since currentWorker asks the grid of the current
    // mode, and before the list is closed.
    const int kept = currentWorker();
    m_workers->close();
    SetWhereClause(m_workers->sqlLines(), workerModeCondition(groups));
    // From here on activeWorkerGrid returns the other grid. The stack, the highlight and the
    // reopening below all depend on that.
    m_groupMode = groups;
    Beall().csoportElol = groups;
    m_workers->setColumns(groups ? groupColumns() : workerColumns());
    m_workerHeader->setText(groups ? QStringLiteral("Csoportok") : QStringLiteral("Dolgozók"));
    m_workerStack->setCurrentWidget(activeWorkerGrid());
    // Checking the action does not trigger it, so this cannot come back here through dispatch.
    action(groups ? QStringLiteral("aCsoportSzur") : QStringLiteral("aDolgozoSzur"))->setChecked(true);
    HighlightColumnByField(activeWorkerGrid(), m_workerSearchField);
    if (wasOpen)
        openWorkers(kept);
    FitGridColumns();
}

// --- Sorting and filters

void Tfrm_Main::SortStoreGrid(const QString& field, const QString& title)
{
    // The sort column is also the search column: searchChanged looks for the typed prefix in this
    // field, with the collation that belongs to it.
    m_storeSearchField = field;
    m_sortLabel->setText(QStringLiteral(" sorrend: ") + title);
    HighlightColumnByField(storeGrid(), field);
    const QString item = currentItem();
    m_store->close();
    SetOrderByClause(m_store->sqlLines(), storeOrder(field));
    // While another panel is showing, only the SQL text changes, and the new order takes effect
    // when the store is next opened.
    if (m_started && m_shown == StorePanel)
        openStore(item.isEmpty() ? QVariant() : QVariant(item));
}

void Tfrm_Main::SortWorkerGrid(const QString& field)
{
    m_workerSearchField = field;
    // Both grids are marked, because the order lives in their shared query and stays in force when
    // the mode changes.
    HighlightColumnByField(workerGrid(), field);
    HighlightColumnByField(groupGrid(), field);
    const int kept = currentWorker();
    const bool wasOpen = m_workers->isOpen();
    m_workers->close();
    SetOrderByClause(m_workers->sqlLines(), workerOrder(field));
    if (wasOpen)
        openWorkers(kept);
    m_search[WorkerPanel]->setFocus();
}

void Tfrm_Main::SortMovementGrid(const QString& field)
{
    HighlightColumnByField(movementGrid(), field);
    // Must be set before the list is reopened, as openQuery builds the key order from it. The
    // reopened list starts at its first row; the current document is not kept.
    m_movementSearchField = field;
    const bool wasOpen = m_moves->isOpen();
    m_moves->close();
    SetOrderByClause(m_moves->sqlLines(), movementOrder(field));
    if (wasOpen)
        openMovements(QVariant());
}

void Tfrm_Main::applyStoreFilter(int filter)
{
    // The range check also protects the next lookup, since filter n belongs to the action named
    // aSzur followed by n, and action() gives a null pointer for a name it does not know.
    if (filter < 0 || filter >= kStoreFilterCount)
        return;
    m_storeFilter = filter;
    action(QStringLiteral("aSzur%1").arg(filter))->setChecked(true);
    const bool wasOpen = m_store->isOpen();
    m_store->close();
    SetWhereClause(m_store->sqlLines(), storeFilterCondition(filter));
    // Starts at the first row, as the previous item may not pass the new filter.
    if (wasOpen)
        openStore(QVariant());
}

void Tfrm_Main::storeTitleClicked(int column)
{
    const GridColumn c = m_store->columns().value(column);
    if (c.field.isEmpty())
        return;
    SortStoreGrid(c.field, c.title);
    m_search[StorePanel]->setFocus();
}

void Tfrm_Main::workerTitleClicked(DataGrid* grid, int column)
{
    // Worker and group grids share this handler. The columns come from the common model, which
    // SetWorkerMode has set to those of the current mode.
    const QString field = dataFieldOf(grid->queryModel(), column);
    if (!field.isEmpty())
        SortWorkerGrid(field);
}

void Tfrm_Main::movementTitleClicked(int column)
{
    const QString field = dataFieldOf(m_moves, column);
    if (!field.isEmpty())
        SortMovementGrid(field);
}

// --- Search

void Tfrm_Main::searchChanged(int panel, const QString& text)
{
    // Clearing the box leaves the cursor where it is. For other text the cursor jumps to the first
    // row whose sort field begins with it, and stays put when there is none.
    if (text.isEmpty())
        return;
    switch (panel) {
    case StorePanel: {
        if (!m_store->isOpen())
            return;
        const int row = PrefixSearch::firstRow(*m_store, m_storeSearchField, text, storeCollation(m_storeSearchField));
        if (row >= 0)
            storeGrid()->setCurrentRow(row);
        break;
    }
    case WorkerPanel: {
        if (!m_workers->isOpen())
            return;
        const int row = PrefixSearch::firstRow(*m_workers, m_workerSearchField, text, workerCollation(m_workerSearchField));
        if (row >= 0)
            activeWorkerGrid()->setCurrentRow(row);
        break;
    }
    case MovementPanel: {
        // Until a sort column has been chosen for the movements there is no field to search in.
        if (!m_moves->isOpen() || m_movementSearchField.isEmpty())
            return;
        // The internal number runs newest first: that list is read row by row.
        const Collation order = m_movementSearchField == QLatin1String("mozgas") ? Collation::None
                                                                                   : movementCollation(m_movementSearchField);
        const int row = PrefixSearch::firstRow(*m_moves, m_movementSearchField, text, order);
        if (row >= 0)
            movementGrid()->setCurrentRow(row);
        break;
    }
    }
}

// Passes a character typed elsewhere to the panel's search box, where it replaces the old text.
// The box's own change signal is blocked and the search called directly, so it runs once.
void Tfrm_Main::typeAhead(int panel, const QString& ch)
{
    QLineEdit* box = m_search[panel];
    box->setFocus();
    {
        const QSignalBlocker block(box);
        box->setText(ch);
    }
    // At the end, so that the next character typed continues the text: after "k", an "a" makes
    // "ka".
    box->setCursorPosition(int(box->text().size()));
    searchChanged(panel, ch);
}

bool Tfrm_Main::eventFilter(QObject* watched, QEvent* event)
{
    // A search box would keep Ctrl+E, Ctrl+H, Ctrl+K... for its own line
    // editing, and the cursor lands there after every panel switch: the
    // window's actions go first. Copy, paste, cut, undo and select-all stay
    // the box's.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched)
        && std::find(std::begin(m_search), std::end(m_search), watched) != std::end(m_search)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool editingKey = key->key() == Qt::Key_A || key->key() == Qt::Key_C || key->key() == Qt::Key_V
            || key->key() == Qt::Key_X || key->key() == Qt::Key_Y || key->key() == Qt::Key_Z;
        if ((key->modifiers() & Qt::ControlModifier) && !editingKey) {
            const QKeySequence pressed(key->keyCombination());
            for (QAction* a : std::as_const(m_actions)) {
                // A disabled action does not claim its keys; they stay with the search box.
                if (a->isEnabled() && a->shortcut() == pressed) {
                    // Returning true keeps the box from seeing the event, and leaving it
                    // unaccepted tells Qt to go on and treat the key as a shortcut. Both are
                    // needed for the action to run.
                    event->ignore();
                    return true;
                }
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool down = key->key() == Qt::Key_Down;
        if (watched == m_search[StorePanel] && (enter || down)) {
            storeGrid()->setFocus();
            return true;
        }
        if (watched == m_search[WorkerPanel] && (enter || down)) {
            activeWorkerGrid()->setFocus();
            return true;
        }
        // Enter is not taken here, unlike in the other two boxes; it goes on to the box itself.
        if (watched == m_search[MovementPanel] && down) {
            movementGrid()->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::Resize && qobject_cast<DataGrid*>(watched)) {
        FitGridColumns();
    } else if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && qobject_cast<QToolBar*>(watched)) {
        fitToolBar(qobject_cast<QToolBar*>(watched));
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- View

void Tfrm_Main::fitGrid(DataGrid* grid, int fixedFirst)
{
    QAbstractItemModel* model = grid->model();
    if (!model || model->columnCount() == 0)
        return;
    // Every column as wide as its title and the values it shows at the
    // current font size; the last one takes what is left, so nothing is
    // clipped while room lies unused on the right. The values are measured
    // on the first rows and on those in view, not on the whole list.
    const QFontMetrics cells(grid->font());
    const QFontMetrics titles(grid->horizontalHeader()->font());
    const int padding = 2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 10;
    const int titlePadding = padding + grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid) * 2;
    QList<int> rows;
    for (int r = 0; r < qMin(model->rowCount(), 200); ++r)
        rows << r;
    // rowAt gives -1 when there is no row at the top. Up to 60 rows from the top one are added to
    // the first 200, without counting any twice: scrolled to row 1000 this adds 1000 to 1059,
    // scrolled to row 180 only 200 to 239.
    const int firstShown = qMax(0, grid->rowAt(0));
    for (int r = firstShown; r < qMin(model->rowCount(), firstShown + 60); ++r)
        if (r >= 200)
            rows << r;
    const int columns = model->columnCount();
    const int available = grid->viewport()->width();
    // No column may claim more than half the view for its contents, so one long text cannot push
    // out the rest. In a view of 800 pixels the limit is 400.
    const int cap = qMax(60, available / 2);
    QList<int> widths(columns, 0);
    QList<int> titleWidths(columns, 0);
    QList<bool> numbers(columns, false);
    for (int c = 0; c < columns; ++c) {
        // A fixed column gets the same value as width and as title width. It therefore has no
        // spare room, and the shrinking below cannot touch it.
        if (c == 0 && fixedFirst > 0) {
            widths[c] = titleWidths[c] = fixedFirst;
            continue;
        }
        int need = titles.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + titlePadding;
        int content = 0;
        for (int r : std::as_const(rows))
            content = qMax(content, cells.horizontalAdvance(model->index(r, c).data().toString()) + padding);
        // The limit applies to the contents only, never to the title: title 80, contents 500 and
        // limit 400 give 400.
        widths[c] = qMax(need, qMin(content, cap));
        titleWidths[c] = need;
        // A column counts as numeric when its first row is right-aligned. In an empty list none
        // does, so all columns then shrink in the first round.
        const QVariant align = model->rowCount() > 0 ? model->index(0, c).data(Qt::TextAlignmentRole) : QVariant();
        numbers[c] = align.isValid() && (Qt::Alignment(align.toInt()) & Qt::AlignRight);
    }
    // The header keeps no section narrower than its minimum: counted as
    // less, the columns would add up to more than the view.
    const int minimum = grid->horizontalHeader()->minimumSectionSize();
    for (int c = 0; c < columns; ++c) {
        widths[c] = qMax(widths[c], minimum);
        titleWidths[c] = qMax(titleWidths[c], minimum);
    }
    // The last visible column takes the remaining width, so hidden ones at the end are passed
    // over.
    int last = columns - 1;
    while (last > 0 && grid->isColumnHidden(last))
        --last;
    // More than the view holds: the texts (a name, a remark) give up room
    // first and are cut with "…", the numbers only when that is not enough,
    // no column below its title. A scroll bar would hide the last columns
    // (the value) from a keeper who does not know they are there.
    auto total = [&] {
        int sum = 0;
        for (int c = 0; c <= last; ++c)
            if (!grid->isColumnHidden(c))
                sum += widths[c];
        return sum;
    };
    // Texts shrink in the first round, and in the second whatever still has room. With 900 pixels
    // needed, 800 available and 60 to spare in the texts, the texts give 60 and the numbers the
    // other 40.
    for (bool numbersToo : {false, true}) {
        const int excess = total() - available;
        if (excess <= 0)
            break;
        int spare = 0;
        for (int c = 0; c <= last; ++c)
            if (!grid->isColumnHidden(c) && (numbersToo || !numbers[c]))
                spare += widths[c] - titleWidths[c];
        if (spare <= 0)
            continue;
        const int cut = qMin(excess, spare);
        int done = 0;
        for (int c = 0; c <= last; ++c) {
            if (grid->isColumnHidden(c) || (!numbersToo && numbers[c]))
                continue;
            // Each column gives in proportion to its room above the title. With 70, 50 and 30 to
            // spare and 100 to cut, they give 46, 33 and 20, which is 99. The product is formed in
            // 64 bits so that it cannot overflow.
            const int give = int(qint64(widths[c] - titleWidths[c]) * cut / spare);
            widths[c] -= give;
            done += give;
        }
        // What rounding left over comes off the widest text.
        for (int c = 0; c <= last && done < cut; ++c)
            if (!grid->isColumnHidden(c) && (numbersToo || !numbers[c]) && widths[c] > titleWidths[c]) {
                // The few pixels lost to rounding are taken from left to right, from the first
                // columns still wider than their titles. In the example above, the first column
                // gives the missing one.
                const int give = qMin(cut - done, widths[c] - titleWidths[c]);
                widths[c] -= give;
                done += give;
            }
    }
    int used = 0;
    for (int c = 0; c < last; ++c)
        if (!grid->isColumnHidden(c))
            used += widths[c];
    // Takes all the remaining room, even more than its contents need: 800 available and 650 used
    // give 150. It does not go below its title, so when the titles alone are too wide, the columns
    // exceed the view.
    widths[last] = qMax(titleWidths[last], available - used);
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, widths[c]);
}

void Tfrm_Main::FitGridColumns()
{
    // Until createPanels has run there are no grids to measure.
    if (!m_stack)
        return;
    fitGrid(storeGrid(), kWarningColumnWidth);
    fitGrid(m_groupMode ? groupGrid() : workerGrid(), 0);
    fitGrid(movementGrid(), 0);
    fitGrid(holdingsGrid(), 0);
    // Half the window's height less 100, but at least 80: a window of 700 gives 250, one of 300
    // would give 50 and gets 80.
    m_holdingsArea->setFixedHeight(qMax(80, height() / 2 - 100));
    for (QToolBar* bar : std::as_const(m_panelBars))
        fitToolBar(bar);
}

void Tfrm_Main::fitToolBar(QToolBar* bar)
{
    // Captions beside the pictures while every command fits; pictures alone
    // (the caption in the tip) rather than commands hidden behind "»".
    if (!bar->isVisible() || bar->width() <= 0)
        return;
    auto setStyle = [bar](Qt::ToolButtonStyle style) {
        bar->setToolButtonStyle(style);
        // The drop-down buttons were added as widgets and do not follow the bar's style. Having a
        // menu is what tells them apart from the buttons the bar makes for its actions.
        for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b->menu())
                b->setToolButtonStyle(style);
    };
    // The captions are switched on before measuring, because the size hint depends on the current
    // style. A bar that went down to icons thus gets its captions back once it is wide enough.
    setStyle(Qt::ToolButtonTextBesideIcon);
    if (bar->sizeHint().width() > bar->width())
        setStyle(Qt::ToolButtonIconOnly);
}

void Tfrm_Main::setFontSize(int size)
{
    size = qBound(kMinFontSize, size, kMaxFontSize);
    Beall().fontSize = size;
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    // Row height follows the font with 6 pixels added, so a font 16 pixels high gives rows of 22.
    // All five grids are set, including those not on show.
    const int rowHeight = QFontMetrics(f).height() + 6;
    for (int i = 1; i <= 5; ++i)
        m_grids[i]->verticalHeader()->setDefaultSectionSize(rowHeight);
    FitGridColumns();
}

void Tfrm_Main::setPictureStripsVisible(bool store, bool worker)
{
    // Recorded first, because the close button of either strip reads the other's state from here.
    // The columns are fitted again at the end, as the worker strip takes width from its grid.
    m_strips.store = store;
    m_strips.worker = worker;
    m_storeStrip->setVisible(store);
    m_workerStrip->setVisible(worker);
    FitGridColumns();
}

void Tfrm_Main::showDetailedSearch()
{
    const QString item = Tfrm_Keres::execute(this);
    // An empty result means nothing was chosen. An item the current store list does not contain
    // leaves the cursor in place.
    if (!item.isEmpty())
        locateItem(item);
}

// --- Actions

QAction* Tfrm_Main::action(const QString& name) const
{
    // Gives a null pointer for an unknown name. Callers with fixed names use the result directly;
    // those that take names from lists test it first.
    return m_actions.value(name);
}

void Tfrm_Main::wireAction(const QString& name, std::function<void()> target)
{
    // Names without an action are ignored, so the wiring holds entries only for actions that
    // exist. Wiring a name again replaces its earlier target.
    if (!m_actions.contains(name))
        return;
    m_wiring[name].any = std::move(target);
    updateActionStates();
}

void Tfrm_Main::wirePanelAction(const QString& name, int panel, std::function<void()> target)
{
    if (!m_actions.contains(name) || panel < StorePanel || panel > MovementPanel)
        return;
    // One action can have a different target in each panel. A target set with wireAction for the
    // same name goes before all of these in dispatch.
    m_wiring[name].panel[panel] = std::move(target);
    updateActionStates();
}

void Tfrm_Main::runAction(const QString& name)
{
    QAction* a = action(name);
    // Goes through the action's own trigger, so the call from code passes the same rights check in
    // dispatch as a click.
    if (a && a->isEnabled())
        a->trigger();
}

void Tfrm_Main::dispatch(const QString& name)
{
    const auto it = m_wiring.constFind(name);
    if (it == m_wiring.constEnd())
        return;
    const MainActionDef* def = MainActions::find(name);
    // The right is checked on each call, not when the action is enabled. A user without it can
    // still choose the command and is told why it does not run.
    if (def && !MainActions::hasRight(Beall(), def->right)) {
        ShowError(def->rightMessage);
        return;
    }
    // A target for all panels wins; otherwise the one for the panel on show runs, if there is one.
    if (it->any)
        it->any();
    else if (const auto& branch = it->panel[size_t(m_shown)])
        branch();
}

// Recomputes every action from the wiring and m_shown, so it has to run after either changes. An
// action wired only for the store panel, for example, is disabled as soon as the workers are
// shown.
void Tfrm_Main::updateActionStates()
{
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        const auto w = m_wiring.constFind(it.key());
        bool wired = false;
        // An action of some panels only is offered where it does something.
        if (w != m_wiring.constEnd())
            wired = bool(w->any) || bool(w->panel[size_t(m_shown)]);
        it.value()->setEnabled(wired);
    }
}
