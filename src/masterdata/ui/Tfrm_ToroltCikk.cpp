/*
 * Shows the rows of cikkszam and dolgozo marked as deleted on two tabs and puts the chosen one
 * back into use. The constructor wires two QueryModel and DataGrid pairs to one toolbar, one popup
 * menu and one status bar. openList has to run before the dialog is executed, since the
 * constructor sets the queries but does not open them. Sorting and restoring both end by opening
 * the query of the grid concerned again and refreshing the row counter. ShowToroltCikk checks the
 * right, opens the lists and runs the window.
 */
#include "masterdata/ui/Tfrm_ToroltCikk.h"

#include "base/TBeall.h"
#include "masterdata/Holders.h"
#include "masterdata/ItemMaster.h"
#include "store/ui/ListWindow.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "base/WindowPlacement.h"
#include "store/ui/DataGrid.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Builds the text after ORDER BY. A field with a width above zero in the schema gets the Hungarian
// collation, so dolgozo_nev becomes "dolgozo_nev COLLATE " plus the collation name; a field
// without a width is ordered by its bare name.
QString orderOf(const QString& table, const QString& field)
{
    if (Schema::fieldWidth(table, field) > 0)
        return field + QStringLiteral(" COLLATE ") + Schema::huCollation();
    return field;
}
}

Tfrm_ToroltCikk::Tfrm_ToroltCikk(QWidget* parent)
    : QDialog(parent)
    , m_pages(new QTabWidget(this))
    , m_items(new QueryModel(this))
    , m_holders(new QueryModel(this))
    , m_itemGrid(new DataGrid(this))
    , m_holderGrid(new DataGrid(this))
    , m_status(new QStatusBar(this))
{
    setObjectName(QStringLiteral("frm_ToroltCikk"));
    setWindowTitle(QStringLiteral("Törölt cikkek"));
    setSizeGripEnabled(true);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_itemGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_holderGrid->setObjectName(QStringLiteral("DBGrid2"));
    m_status->setObjectName(QStringLiteral("StatusBar1"));

    // The ORDER BY part is a line of its own because sortBy later hands these lines to
    // SetOrderByClause to change the order.
    m_items->setSqlLines({QStringLiteral("SELECT * FROM cikkszam"), QStringLiteral("WHERE torolve=True"),
                          QStringLiteral("ORDER BY ") + orderOf(QStringLiteral("cikkszam"), QStringLiteral("cikkszam"))
                              + QLatin1Char(';')});
    m_items->setColumns({gridColumn(QStringLiteral("cikkszam"), QStringLiteral("cikkszám")),
                         gridColumn(QStringLiteral("cikkszam_nev"), QStringLiteral("megnevezés")),
                         gridColumn(QStringLiteral("kategoria"), QStringLiteral("kategória"))});
    m_holders->setSqlLines({QStringLiteral("SELECT * FROM dolgozo"), QStringLiteral("WHERE torolve=True"),
                            QStringLiteral("ORDER BY ") + orderOf(QStringLiteral("dolgozo"), QStringLiteral("dolgozo_nev"))
                                + QLatin1Char(';')});
    m_holders->setColumns({gridColumn(QStringLiteral("dolgozo_nev"), QStringLiteral("dolgozó")),
                           gridColumn(QStringLiteral("dolgozo_azon"), QStringLiteral("azonosító")),
                           gridColumn(QStringLiteral("ktgh"), QStringLiteral("költséghely"))});
    m_itemGrid->setQueryModel(m_items);
    m_holderGrid->setQueryModel(m_holders);
    m_itemGrid->setColumnShares({0.25, 0.50, 0.25});
    m_holderGrid->setColumnShares({0.50, 0.30, 0.20});
    m_pages->addTab(m_itemGrid, QStringLiteral("Cikkek"));
    m_pages->addTab(m_holderGrid, QStringLiteral("Vevők/beszállítók"));

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    auto* restore = AddWindowAction(this, QStringLiteral("aHelyreallit"), QStringLiteral("Helyreállít"),
                                    QKeySequence(Qt::Key_F3), toolBar);
    auto* close = AddWindowAction(this, QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape),
                                  toolBar);
    menu->addAction(restore);
    connect(restore, &QAction::triggered, this, &Tfrm_ToroltCikk::restoreRow);
    connect(close, &QAction::triggered, this, &QDialog::reject);

    // Both grids share the menu and the handlers. The lambdas capture g by value, so each
    // connection keeps its own grid after the loop ends.
    for (DataGrid* g : {m_itemGrid, m_holderGrid}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [menu, g](const QPoint& pos) { menu->popup(g->viewport()->mapToGlobal(pos)); });
        connect(g, &DataGrid::titleClicked, this, [this, g](int column) { sortBy(g, column); });
        connect(g, &DataGrid::currentRowChanged, this, [this, g] { showCounter(g); });
        // Column 0 is marked because both queries start out ordered by the field shown there,
        // cikkszam and dolgozo_nev.
        HighlightColumn(g, 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(toolBar);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);
    // The window starts on the second tab, the holders. openList relies on this when it shows the
    // counter of m_holderGrid last.
    m_pages->setCurrentIndex(1);
    resize(600, 420);
    DialogBehaviour::install(this);
}

// An SqlError from either open leaves this method at once; ShowToroltCikk catches it before the
// window is shown.
void Tfrm_ToroltCikk::openList()
{
    m_items->open();
    m_holders->open();
    m_itemGrid->setCurrentRow(0);
    m_holderGrid->setCurrentRow(0);
    // Row changes in either grid write to the same status bar, so the counter of the page in front
    // is written last.
    showCounter(m_holderGrid);
}

QString Tfrm_ToroltCikk::statusText() const
{
    return m_status->currentMessage();
}

void Tfrm_ToroltCikk::showCounter(DataGrid* grid)
{
    m_status->showMessage(grid->rowCounterText());
}

// Runs the query again after a restore and stays near the old place. On an SQL error the message
// is shown, and neither the row nor the counter is touched.
void Tfrm_ToroltCikk::reopen(DataGrid* grid)
{
    const int row = grid->currentRow();
    try {
        grid->queryModel()->open();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    // The old row number is clamped to the new list. Restoring the last of five rows gives min(4,
    // 3) = 3, the new last row; restoring the sole row gives min(0, -1) = -1, which means no
    // current row.
    grid->setCurrentRow(qMin(qMax(row, 0), grid->queryModel()->rowCount() - 1));
    showCounter(grid);
}

// Orders the list by the clicked column and keeps the same record selected. A column outside the
// model's list is ignored.
void Tfrm_ToroltCikk::sortBy(DataGrid* grid, int column)
{
    QueryModel* m = grid->queryModel();
    if (column < 0 || column >= m->columns().size())
        return;
    const QString field = m->columns().at(column).field;
    // In both tables the key field has the same name as the table, which is why the two choices
    // look alike.
    const QString table = m == m_items ? QStringLiteral("cikkszam") : QStringLiteral("dolgozo");
    const QString key = m == m_items ? QStringLiteral("cikkszam") : QStringLiteral("dolgozo");
    // The key is read before the query is opened again, because row numbers mean nothing once the
    // order has changed.
    const QVariant current = grid->currentValue(key);
    SetOrderByClause(m->sqlLines(), orderOf(table, field));
    try {
        m->open();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    // The mark moves only after the query has succeeded. If the remembered record is no longer in
    // the result, the first row is chosen.
    HighlightColumn(grid, column);
    if (!grid->locate(key, current))
        grid->setCurrentRow(0);
    showCounter(grid);
}

// Acts on the grid of the tab in front, for the toolbar, F3 and the popup menu alike. Without a
// current row, or without a yes to the question, nothing happens.
void Tfrm_ToroltCikk::restoreRow()
{
    DataGrid* grid = m_pages->currentIndex() == 0 ? m_itemGrid : m_holderGrid;
    if (grid->currentRow() < 0)
        return;
    if (!AskYesNo(QStringLiteral("Valóban helyreállítsam?"), QStringLiteral("Megerősítés")))
        return;
    try {
        // Items are keyed by text and holders by an integer, hence the different conversions. An
        // SqlError from either call leaves the list as it was, without reopening it.
        if (grid == m_itemGrid)
            RestoreItem(ValueToText(grid->currentValue(QStringLiteral("cikkszam"))));
        else
            RestoreHolder(ValueToInt(grid->currentValue(QStringLiteral("dolgozo"))));
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    reopen(grid);
}

void Tfrm_ToroltCikk::showEvent(QShowEvent* event)
{
    // The object name is the key under which done saves the bounds, so changing it in one place
    // would lose the stored position.
    setGeometry(RestoreWindowBounds(objectName(), width(), height()));
    QDialog::showEvent(event);
}

void Tfrm_ToroltCikk::done(int result)
{
    // done can be reached more than once; the flag lets the bounds be saved and the queries closed
    // a single time.
    if (!m_closed) {
        m_closed = true;
        // The bounds are taken before QDialog::done hides the window, and a dialog that was never
        // shown does not overwrite the stored ones.
        if (isVisible())
            SaveWindowBounds(objectName(), x(), y(), width(), height());
        m_items->close();
        m_holders->close();
    }
    QDialog::done(result);
}

void ShowToroltCikk()
{
    // The right is tested before the dialog is built, so a refused user causes no query.
    if (!Beall().rendszergazda) {
        ShowError(QStringLiteral("Nincs jogosultság a művelethez."));
        return;
    }
    Tfrm_ToroltCikk dlg;
    try {
        dlg.openList();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    dlg.exec();
}
