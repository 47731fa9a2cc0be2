/*
 * Asks whether workers or groups are meant and turns the answer into a number. The constructor
 * checks one of the two buttons from WorkerPanelInGroupMode(), choice() reads the buttons back,
 * and SelectDolgozoTipus() runs the dialog and returns -1 for every ending but OK. The window
 * position is kept under the object name, so that name must be set before the dialog is shown.
 */
#include "masterdata/ui/Tfrm_DolgCsop.h"

#include "masterdata/Holders.h"
#include "base/ui/DialogBehaviour.h"
#include "base/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tfrm_DolgCsop::Tfrm_DolgCsop(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_DolgCsop"));
    setWindowTitle(QStringLiteral("Dolgozó / Csoport"));
    auto* box = new QGroupBox(QStringLiteral("Típus"), this);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    m_worker = new QRadioButton(QStringLiteral("Dolgozó"), box);
    m_worker->setObjectName(QStringLiteral("rbDolgozo"));
    m_group = new QRadioButton(QStringLiteral("Csoport"), box);
    m_group->setObjectName(QStringLiteral("rbCsoport"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_worker);
    boxLayout->addWidget(m_group);
    (WorkerPanelInGroupMode() ? m_group : m_worker)->setChecked(true);

    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    DialogBehaviour::install(this);
}

int Tfrm_DolgCsop::choice() const
{
    return m_group->isChecked() ? 1 : 0;
}

void Tfrm_DolgCsop::showEvent(QShowEvent* event)
{
    move(RestoreWindowPos(objectName()));
    QDialog::showEvent(event);
}

void Tfrm_DolgCsop::done(int result)
{
    // The position is saved only while the window is on screen, and before QDialog::done() hides
    // it.
    if (isVisible())
        SaveWindowPos(objectName(), x(), y());
    QDialog::done(result);
}

int SelectDolgozoTipus()
{
    Tfrm_DolgCsop dlg;
    return dlg.exec() == QDialog::Accepted ? dlg.choice() : -1;
}
