/*
 * Lets the user pick one item from a grid and hands back its number, stock and serial flag. The
 * three Select functions at the end build the dialog in its general or holdings form and run it
 * through runPicker, which opens the list first and reads the choice only after an accept.
 * Opening, a mode change, a typed filter and a title click each alter the model's statement and
 * then reopen the list. m_filterText has to stay in step with that statement, because openModel
 * builds the key order from it.
 */
#include "masterdata/ui/Tfrm_CikkValaszt.h"

#include "masterdata/PickerStatements.h"
#include "masterdata/ui/Tfrm_TorzsCikkszam.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

Tfrm_CikkValaszt::Tfrm_CikkValaszt(bool holdings, int holder, bool offerNewItem, QWidget* parent)
    : ListWindow(QStringLiteral("frm_CikkValaszt"), QStringLiteral("Cikkszám választás"), parent)
    , m_holder(holder)
    , m_holdings(holdings)
{
    headerLabel()->setText(QStringLiteral("Cikkszám választás  "));
    addSearchBox();
    addModeButtons();
    setSearchColumn(QStringLiteral("cikkszam"));

    QAction* elfogad = addListAction(QStringLiteral("aElfogad"), QStringLiteral("Elfogad"), QKeySequence());
    QAction* uj = addListAction(QStringLiteral("aUjCikkszam"), QStringLiteral("Új cikkszám"), QKeySequence(Qt::Key_Insert));
    QAction* megsem = addListAction(QStringLiteral("aMegsem"), QStringLiteral("Mégsem"), QKeySequence(Qt::Key_Escape));
    uj->setVisible(offerNewItem);
    // Hiding alone would not be enough for newItem, which asks isEnabled() before it opens the
    // editor.
    uj->setEnabled(offerNewItem);
    connect(elfogad, &QAction::triggered, this, &Tfrm_CikkValaszt::acceptRow);
    connect(uj, &QAction::triggered, this, &Tfrm_CikkValaszt::newItem);
    connect(megsem, &QAction::triggered, this, &QDialog::reject);
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_CikkValaszt::acceptRow);

    model()->setColumns({gridColumn(QStringLiteral("cikkszam"), QStringLiteral("cikkszám")),
                         gridColumn(QStringLiteral("cikkszam_nev"), QStringLiteral("megnevezés")),
                         gridColumn(QStringLiteral("mert"), QStringLiteral("m.e.")),
                         gridColumn(QStringLiteral("keszlet"), QStringLiteral("készlet"), QStringLiteral("### ### ##0"), Qt::AlignRight | Qt::AlignVCenter)});
    grid()->setColumnShares({0.25, 0.45, 0.15, 0.15});
    HighlightColumn(grid(), 0);
}

bool Tfrm_CikkValaszt::openList(const QString& preselect)
{
    // The new statement carries no text condition, so the remembered text must go as well, or
    // openModel would order the keys for a filter that is no longer there.
    m_filterText.clear();
    model()->setSqlLines(ItemPickerStatement(m_holder, m_holdings, searchColumn()));
    if (!reopen(QString(), QVariant()))
        return false;
    if (!preselect.isEmpty()) {
        // The preselection is matched against cikkszam whatever the search column is. When nothing
        // begins with it the row is negative and the list stays where reopen left it.
        const int row = model()->locatePrefix(QStringLiteral("cikkszam"), preselect);
        if (row >= 0)
            grid()->setCurrentRow(row);
    }
    updateStatus();
    return true;
}

void Tfrm_CikkValaszt::rebuild()
{
    m_filterText.clear();
    model()->setSqlLines(ItemPickerStatement(m_holder, m_holdings, searchColumn()));
    reopen(QString(), QVariant());
}

void Tfrm_CikkValaszt::searchModeChosen()
{
    rebuild();
}

void Tfrm_CikkValaszt::openModel()
{
    // Every undeleted item: only the rows on screen are read.
    if (m_holdings)
        model()->open();
    else
        model()->openWindowed(ItemPickerKeyOrder(m_filterText, m_searchIndex == 1));
}

void Tfrm_CikkValaszt::filter(const QString& text)
{
    // -1 means not yet asked, 0 no index, 1 index present. The question is put once per dialog,
    // and a database error counts as 0, so filtering goes on without the index.
    if (m_searchIndex < 0) {
        try {
            m_searchIndex = ItemSearchIndexPresent() ? 1 : 0;
        } catch (const SqlError&) {
            m_searchIndex = 0;
        }
    }
    m_filterText = text;
    SetWhereClause(model()->sqlLines(), ItemPickerFilterCondition(m_holder, m_holdings, text, m_searchIndex == 1));
    SetOrderByClause(model()->sqlLines(), ItemPickerOrder(m_holdings, searchColumn()));
    reopen(QString(), QVariant());
}

void Tfrm_CikkValaszt::titleClicked(int column)
{
    const QList<GridColumn>& cols = model()->columns();
    if (column < 0 || column >= cols.size())
        return;
    // Read before the reopen, so that the same item can be found again in the new order.
    const QVariant key = grid()->currentValue(QStringLiteral("cikkszam"));
    setSearchColumn(cols.at(column).field);
    HighlightColumn(grid(), column);
    SetOrderByClause(model()->sqlLines(), ItemPickerOrder(m_holdings, searchColumn()));
    reopen(QStringLiteral("cikkszam"), key);
    ListWindow::titleClicked(column);
}

void Tfrm_CikkValaszt::acceptRow()
{
    const int row = grid()->currentRow();
    // With no current row the dialog is still accepted, but m_item stays empty, which callers see
    // just as they see a cancel.
    if (row >= 0) {
        m_item = ValueToText(model()->value(row, QStringLiteral("cikkszam")));
        m_stock = ValueToInt(model()->value(row, m_holdings ? QStringLiteral("klt_regi") : QStringLiteral("keszlet")));
        m_serial = IsFlagI(model()->value(row, QStringLiteral("vangysz")));
    }
    accept();
}

void Tfrm_CikkValaszt::newItem()
{
    if (!action(QStringLiteral("aUjCikkszam"))->isEnabled())
        return;
    const QString item = EditCikkszam(QString());
    if (item.isEmpty())
        return;
    // The typed filter still applies here; if it leaves the new item out, reopen falls back to the
    // first row.
    reopen(QStringLiteral("cikkszam"), item);
}

namespace {
ItemChoice runPicker(Tfrm_CikkValaszt& dlg, const QString& preselect)
{
    ItemChoice choice;
    if (!dlg.openList(preselect))
        return choice;
    if (dlg.exec() != QDialog::Accepted)
        return choice;
    choice.cikkszam = dlg.chosenItem();
    choice.keszlet = dlg.chosenStock();
    choice.vangysz = dlg.chosenSerialTracked();
    return choice;
}
}

QString SelectCikkszam(const QString& preselect)
{
    Tfrm_CikkValaszt dlg(false, -1, false);
    return runPicker(dlg, preselect).cikkszam;
}

ItemChoice SelectCikkszamForLine(const QString& preselect, bool offerNewItem)
{
    Tfrm_CikkValaszt dlg(false, -1, offerNewItem);
    return runPicker(dlg, preselect);
}

ItemChoice SelectHolding(const QString& preselect, int holder)
{
    Tfrm_CikkValaszt dlg(true, holder, false);
    return runPicker(dlg, preselect);
}
