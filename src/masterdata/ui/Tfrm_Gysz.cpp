/*
 * Lets the user pick one serial number of an item held by one holder. SelectGysz() opens the list,
 * shows the dialog and returns the text that acceptRow() stored. The OK action, the OK button and
 * the activation of a grid row all lead to acceptRow(), so the choice is stored whichever way is
 * used.
 */
#include "masterdata/ui/Tfrm_Gysz.h"

#include "base/ui/DialogBehaviour.h"
#include "masterdata/SerialNumbers.h"
#include "store/QueryModel.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QBoxLayout>
#include <QPushButton>
#include <QToolBar>

Tfrm_Gysz::Tfrm_Gysz(const QString& cikkszam, int holder, const QString& caption, QWidget* parent)
    : ListWindow(QStringLiteral("frm_Gysz"), caption, parent)
{
    headerLabel()->setText(QStringLiteral("gyártási szám  "));
    addSearchBox();
    setSearchColumn(QStringLiteral("gysz"));
    model()->setSqlLines(SerialPickerStatement());
    model()->setParam(QStringLiteral("pcikkszam"), cikkszam);
    model()->setParam(QStringLiteral("pdolgozo"), holder);
    model()->setColumns({gridColumn(QStringLiteral("gysz"), QStringLiteral("gyártási szám"))});
    grid()->setColumnShares({1.0});
    HighlightColumn(grid(), 0);

    // The pop-up menu carries OK (Enter) and Mégsem (Esc); the buttons below
    // do the same.
    QAction* ok = addListAction(QStringLiteral("aOK"), QStringLiteral("OK"), QKeySequence(), false, true);
    QAction* cancel = addListAction(QStringLiteral("aMegsem"), QStringLiteral("Mégsem"), QKeySequence(Qt::Key_Escape),
                                      false, true);
    // With the toolbar hidden, the two actions are reached through the pop-up menu, and Mégsem
    // also by Esc.
    toolBar()->hide();
    connect(ok, &QAction::triggered, this, &Tfrm_Gysz::acceptRow);
    connect(cancel, &QAction::triggered, this, &QDialog::reject);
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_Gysz::acceptRow);

    // The callback sends the OK button through acceptRow(); a plain accept() would close the
    // dialog with m_chosen still empty.
    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this, [this] { acceptRow(); });
    // Enter belongs to the grid here: neither button takes it.
    for (QAbstractButton* b : buttons->buttons())
        if (auto* p = qobject_cast<QPushButton*>(b)) {
            // Both settings are needed: in a dialog, a push button with autoDefault left on can
            // become the default again when it gets the focus.
            p->setDefault(false);
            p->setAutoDefault(false);
        }
    auto* box = static_cast<QBoxLayout*>(layout());
    // Puts the buttons just before the last item of the base's layout: with 3 items they go in at
    // index 2. The cast relies on ListWindow using a box layout.
    box->insertWidget(box->count() - 1, buttons);
    resize(320, 400);
}

bool Tfrm_Gysz::openList()
{
    return reopen(QString(), QVariant());
}

// Stores the current row's number before closing, since SelectGysz() reads it after exec()
// returns. With no current row the text is empty, which the caller sees just like a cancel.
void Tfrm_Gysz::acceptRow()
{
    m_chosen = ValueToText(grid()->currentValue(QStringLiteral("gysz")));
    accept();
}

QString SelectGysz(const QString& cikkszam, int holder, const QString& caption)
{
    Tfrm_Gysz dlg(cikkszam, holder, caption);
    if (!dlg.openList())
        return QString();
    return dlg.exec() == QDialog::Accepted ? dlg.chosen() : QString();
}
