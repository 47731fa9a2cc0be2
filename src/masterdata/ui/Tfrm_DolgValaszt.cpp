/*
 * Lets the user pick one worker or group and returns its dolgozo number. SelectDolgozo() settles
 * the kind, opens the list and only then shows the window. Opening, filtering and changing the
 * search mode each load a new statement built for the current search column, while a title click
 * changes that column and reorders the statement already loaded.
 */
#include "masterdata/ui/Tfrm_DolgValaszt.h"

#include "masterdata/PickerStatements.h"
#include "masterdata/ui/Tfrm_DolgCsop.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

Tfrm_DolgValaszt::Tfrm_DolgValaszt(bool groups, const QString& caption, QWidget* parent)
    : ListWindow(QStringLiteral("frm_DolgValaszt"), caption, parent)
    , m_groups(groups)
{
    headerLabel()->setText(caption + QStringLiteral("  "));
    addSearchBox();
    addModeButtons();
    setSearchColumn(QStringLiteral("dolgozo_nev"));

    QAction* valaszt = addListAction(QStringLiteral("aValaszt"), QStringLiteral("Választ"), QKeySequence());
    QAction* megsem = addListAction(QStringLiteral("aMegsem"), QStringLiteral("Mégsem"), QKeySequence(Qt::Key_Escape));
    connect(valaszt, &QAction::triggered, this, &Tfrm_DolgValaszt::acceptRow);
    connect(megsem, &QAction::triggered, this, &QDialog::reject);
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_DolgValaszt::acceptRow);

    model()->setColumns({gridColumn(QStringLiteral("dolgozo_nev"), QStringLiteral("dolgozó / csoport")),
                         gridColumn(QStringLiteral("dolgozo_azon"), QStringLiteral("azonosító")),
                         gridColumn(QStringLiteral("ktgh"), QStringLiteral("ktgh")),
                         gridColumn(QStringLiteral("uzem_nev"), QStringLiteral("üzem"))});
    grid()->setColumnShares({0.40, 0.15, 0.15, 0.30});
    HighlightColumn(grid(), 0);
}

bool Tfrm_DolgValaszt::openList(int dolgozo)
{
    model()->setSqlLines(WorkerPickerStatement(m_groups, searchColumn()));
    // A negative number becomes a null key, so no row is looked for; 0 still counts as a holder
    // number.
    return reopen(QStringLiteral("dolgozo"), dolgozo >= 0 ? QVariant(dolgozo) : QVariant());
}

void Tfrm_DolgValaszt::filter(const QString& text)
{
    model()->setSqlLines(WorkerPickerFilterStatement(m_groups, text, searchColumn()));
    reopen(QString(), QVariant());
}

void Tfrm_DolgValaszt::searchModeChosen()
{
    model()->setSqlLines(WorkerPickerSearchStatement(m_groups, searchColumn()));
    reopen(QString(), QVariant());
}

void Tfrm_DolgValaszt::titleClicked(int column)
{
    const QList<GridColumn>& cols = model()->columns();
    if (column < 0 || column >= cols.size())
        return;
    // The key is read before the list is reopened, so that the same holder can be found again at
    // its new place.
    const QVariant key = grid()->currentValue(QStringLiteral("dolgozo"));
    setSearchColumn(cols.at(column).field);
    HighlightColumn(grid(), column);
    // Only the ordering of the loaded statement is replaced, so a filter typed earlier stays in
    // force.
    SetOrderByClause(model()->sqlLines(), WorkerPickerOrder(searchColumn()));
    reopen(QStringLiteral("dolgozo"), key);
    ListWindow::titleClicked(column);
}

void Tfrm_DolgValaszt::acceptRow()
{
    // Without a current row this gives -1 and the dialog is still accepted, so callers of
    // SelectDolgozo() can't tell an empty list from a cancel.
    m_chosen = ValueToInt(grid()->currentValue(QStringLiteral("dolgozo")), -1);
    accept();
}

int SelectDolgozo(int dolgozo, int kind, const QString& caption)
{
    if (kind == -1)
        kind = SelectDolgozoTipus();
    // Catches a cancelled kind question; a kind given by the caller never gets here as -1.
    if (kind == -1)
        return -1;
    const bool groups = kind == 1;
    // The caller's caption is used for workers only; groups have a fixed title.
    Tfrm_DolgValaszt dlg(groups, groups ? QStringLiteral("Csoport választás") : caption);
    if (!dlg.openList(dolgozo))
        return -1;
    return dlg.exec() == QDialog::Accepted ? dlg.chosen() : -1;
}
