/*
 * Asks for one value from a list or typed freely. The constructor builds the dialog, and select
 * runs it modally on the stack and hands back the text.
 */
#include "base/ui/Tfrm_Combo.h"

#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_Combo::Tfrm_Combo(const QStringList& items, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , m_combo(new QComboBox(this))
{
    setObjectName(QStringLiteral("frm_Combo"));
    setWindowTitle(caption);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("Label1"));
    m_combo->setObjectName(QStringLiteral("ComboBox1"));
    m_combo->setEditable(true);
    // Typed text is returned by text() but does not join the list.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->addItems(items);
    label->setBuddy(m_combo);

    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_combo);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(320, 120);
    m_combo->setFocus();

    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

QString Tfrm_Combo::text() const
{
    return m_combo->currentText();
}

QString Tfrm_Combo::select(const QStringList& items, const QString& caption, QWidget* parent)
{
    Tfrm_Combo dlg(items, caption, parent);
    // A cancelled dialog gives an empty string, and so does OK on an empty box, so callers see
    // both as no choice.
    return dlg.exec() == QDialog::Accepted ? dlg.text() : QString();
}
