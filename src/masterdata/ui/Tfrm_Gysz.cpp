#include "masterdata/ui/Tfrm_Gysz.h"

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
    : BrowseDialog(QStringLiteral("frm_Gysz"), caption, parent)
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
    QAction* ok = addBrowseAction(QStringLiteral("aOK"), QStringLiteral("OK"), QKeySequence(), false, true);
    QAction* cancel = addBrowseAction(QStringLiteral("aMegsem"), QStringLiteral("Mégsem"), QKeySequence(Qt::Key_Escape),
                                      false, true);
    toolBar()->hide();
    connect(ok, &QAction::triggered, this, &Tfrm_Gysz::acceptRow);
    connect(cancel, &QAction::triggered, this, &QDialog::reject);
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_Gysz::acceptRow);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("btnOK"));
    okButton->setAutoDefault(false);
    QPushButton* cancelButton = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("btnMegsem"));
    cancelButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &Tfrm_Gysz::acceptRow);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* box = static_cast<QBoxLayout*>(layout());
    box->insertWidget(box->count() - 1, buttons);
    resize(320, 400);
}

bool Tfrm_Gysz::openList()
{
    return reopen(QString(), QVariant());
}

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
