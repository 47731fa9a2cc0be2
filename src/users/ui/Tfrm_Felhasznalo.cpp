/*
 * Shows the users in a sortable grid and leads new, edit and delete to the Users functions and the
 * editor dialog. After a change the list is opened again through showUser, which asks for the
 * stored name, so a renamed or new user becomes the row looked for. SqlError and RuleRefusal from
 * reading or deleting are caught here and shown, and the list stays as it was. openList must run
 * before the dialog is executed; ShowFelhasznalok does both.
 */
#include "users/ui/Tfrm_Felhasznalo.h"

#include "base/Prompter.h"
#include "base/RuleRefusal.h"
#include "base/ValueHelpers.h"
#include "store/QueryModel.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "users/Users.h"
#include "users/ui/FlagPictureDelegate.h"
#include "users/ui/Tfrm_FelhasznaloSzerkeszt.h"

#include <QAction>
#include <QLabel>

namespace {
// Both the field shown in column 0 and the key by which rows are found again after reopening.
const QString kName = QStringLiteral("felhasznalo");

// A yes/no column of fixed width 97; two of them make the 194 handed to setColumnShares in the
// constructor.
GridColumn flagColumn(const QString& field, const QString& title)
{
    GridColumn c = gridColumn(field, title);
    c.width = 97;
    return c;
}
}

Tfrm_Felhasznalo::Tfrm_Felhasznalo(QWidget* parent)
    : ListWindow(QStringLiteral("frm_Felhasznalo"), QStringLiteral("Felhasználók adatai"), parent)
{
    headerLabel()->hide();
    // The ORDER BY stands on its own line because titleClicked replaces it through
    // SetOrderByClause.
    model()->setSqlLines({QStringLiteral("SELECT felhasznalo, iras, rendszergazda FROM felhasznalo"),
                          QStringLiteral("ORDER BY felhasznalo COLLATE ") + Schema::huCollation() + QLatin1Char(';')});
    model()->setColumns({gridColumn(kName, QStringLiteral("felhasználó")),
                         flagColumn(QStringLiteral("iras"), QStringLiteral("törzsadat")),
                         flagColumn(QStringLiteral("rendszergazda"), QStringLiteral("rendszergazda"))});
    // One delegate serves both flag columns. The numbers 1 and 2 are positions in the setColumns
    // list above and must move with it.
    auto* flags = new FlagPictureDelegate(grid());
    grid()->setItemDelegateForColumn(1, flags);
    grid()->setItemDelegateForColumn(2, flags);
    grid()->setColumnShares({1.0}, 194);
    HighlightColumn(grid(), 0);

    connect(addListAction(QStringLiteral("aUj"), QStringLiteral("Új Felhasználó"), QKeySequence(Qt::Key_Insert)),
            &QAction::triggered, this, &Tfrm_Felhasznalo::newUser);
    connect(addListAction(QStringLiteral("aSzerkeszt"), QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2)),
            &QAction::triggered, this, &Tfrm_Felhasznalo::editUser);
    connect(addListAction(QStringLiteral("aTorol"), QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete)),
            &QAction::triggered, this, &Tfrm_Felhasznalo::deleteUser);
    connect(addListAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape), true, false),
            &QAction::triggered, this, &QDialog::reject);
    // Activating a row does the same as F2.
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_Felhasznalo::editUser);
    resize(420, 320);
}

void Tfrm_Felhasznalo::openList(const QString& current)
{
    model()->open();
    // An empty name, or one no longer in the list, falls back to the first row.
    if (current.isEmpty() || !grid()->locate(kName, current))
        grid()->setCurrentRow(0);
    updateStatus();
}

void Tfrm_Felhasznalo::showUser(const QString& name)
{
    // An empty name is passed as an invalid QVariant, meaning no particular row, rather than as a
    // search for an empty key.
    reopen(kName, name.isEmpty() ? QVariant() : QVariant(name));
}

void Tfrm_Felhasznalo::titleClicked(int column)
{
    if (column < 0 || column >= model()->columns().size())
        return;
    const QString field = model()->columns().at(column).field;
    // Read before the order changes and the list is reopened, so that the same user can be found
    // again in the new order.
    const QString current = ValueToText(grid()->currentValue(kName));
    QString order = field + QStringLiteral(" COLLATE ") + Schema::huCollation();
    // Many users share a flag value, so the name is added as second key; when sorting by name it
    // would only repeat the first.
    if (field != kName)
        order += QStringLiteral(", felhasznalo COLLATE ") + Schema::huCollation();
    SetOrderByClause(model()->sqlLines(), order);
    HighlightColumn(grid(), column);
    showUser(current);
}

void Tfrm_Felhasznalo::newUser()
{
    Tfrm_FelhasznaloSzerkeszt editor(QString(), Users::User(), this);
    if (editor.exec() == QDialog::Accepted)
        showUser(editor.storedName());
}

void Tfrm_Felhasznalo::editUser()
{
    const QString name = ValueToText(grid()->currentValue(kName));
    if (grid()->currentRow() < 0)
        return;
    Users::User user;
    try {
        // Read afresh because the list's query has neither lehetb nor lehets, which the editor
        // shows.
        user = Users::read(name);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    Tfrm_FelhasznaloSzerkeszt editor(name, user, this);
    if (editor.exec() == QDialog::Accepted)
        showUser(editor.storedName());
}

void Tfrm_Felhasznalo::deleteUser()
{
    if (grid()->currentRow() < 0)
        return;
    const QString name = ValueToText(grid()->currentValue(kName));
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés")))
        return;
    try {
        Users::remove(name);
    } catch (const RuleRefusal& e) {
        ShowError(e.message());
        return;
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    // Deleting keeps the place in the list. With five rows and the last one (row 4) deleted, four
    // remain and qMin(4, 3) selects row 3, the new last one.
    const int row = grid()->currentRow();
    showUser(QString());
    grid()->setCurrentRow(qMin(row, model()->rowCount() - 1));
}

void Tfrm_Felhasznalo::done(int result)
{
    // Runs for OK, Cancel and Escape alike, since accept and reject both end in done.
    model()->close();
    ListWindow::done(result);
}

void ShowFelhasznalok(QWidget* parent)
{
    Tfrm_Felhasznalo dlg(parent);
    try {
        // A list that cannot be opened shows its error and no window at all.
        dlg.openList();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    dlg.exec();
}
