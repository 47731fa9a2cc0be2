/*
 * Lets the user edit one accessory line of an item and stores it. The constructor fills the inputs
 * from a map of fields, and values() lays the inputs back over that map. okClicked() checks the
 * numbers, stores the result and closes the dialog once that has succeeded, so a caller that sees
 * Accepted can take values() as the stored line.
 */
#include "masterdata/ui/Tfrm_Tartozek.h"

#include "masterdata/ItemMaster.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/NumberEdit.h"
#include "base/Prompter.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "base/WindowPlacement.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
NumberEdit* numberBox(QWidget* parent, const QString& field, const QString& caption)
{
    auto* s = new NumberEdit(caption, 2, parent);
    s->setObjectName(QStringLiteral("Edit_") + field);
    return s;
}
}

Tfrm_Tartozek::Tfrm_Tartozek(const QVariantMap& values, bool isNew, QWidget* parent)
    : QDialog(parent)
    , m_values(values)
    , m_isNew(isNew)
    , m_nev(new QLineEdit(this))
    , m_mert(new QComboBox(this))
    , m_db(numberBox(this, QStringLiteral("db"), QStringLiteral("mennyiség")))
    , m_ar(numberBox(this, QStringLiteral("ar"), QStringLiteral("egységár")))
{
    setObjectName(QStringLiteral("frm_Tartozek"));
    setWindowTitle(QStringLiteral("Tartozék szerkesztés"));
    const QString table = QStringLiteral("tartozek");
    m_nev->setObjectName(QStringLiteral("Edit_tartozek_nev"));
    m_nev->setMaxLength(Schema::fieldWidth(table, QStringLiteral("tartozek_nev")));
    m_nev->setText(ValueToText(values.value(QStringLiteral("tartozek_nev"))));
    m_mert->setObjectName(QStringLiteral("Edit_mert"));
    m_mert->setEditable(true);
    m_mert->setInsertPolicy(QComboBox::NoInsert);
    m_mert->lineEdit()->setMaxLength(Schema::fieldWidth(table, QStringLiteral("mert")));
    // When the units can't be read the list stays empty, but the box is editable, so a unit can
    // still be typed.
    try {
        for (const QString& unit : UnitList())
            m_mert->addItem(unit.toUpper());
    } catch (const SqlError&) {
    }
    // Set after the list is filled: the first item added to an empty combo box becomes current and
    // would replace this text.
    m_mert->setEditText(ValueToText(values.value(QStringLiteral("mert"))).toUpper());
    // The unit is kept in capitals here.
    connect(m_mert->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            // Replacing the text moves the cursor to the end, so typing in the middle of a word
            // needs its position put back.
            const int pos = m_mert->lineEdit()->cursorPosition();
            m_mert->setEditText(text.toUpper());
            m_mert->lineEdit()->setCursorPosition(pos);
        }
    });
    m_db->setValue(ValueToFloat(values.value(QStringLiteral("db"))));
    m_ar->setValue(ValueToFloat(values.value(QStringLiteral("ar"))));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("tartozék"), m_nev);
    form->addRow(QStringLiteral("mértékegység"), m_mert);
    form->addRow(QStringLiteral("mennyiség"), m_db);
    form->addRow(QStringLiteral("egységár"), m_ar);
    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this, [this] { okClicked(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(340);
    DialogBehaviour::install(this);
}

QVariantMap Tfrm_Tartozek::values() const
{
    // Starting from the given map keeps cikkszam and sor, which have no input here but tell which
    // line is stored.
    QVariantMap v = m_values;
    v.insert(QStringLiteral("tartozek_nev"), m_nev->text());
    v.insert(QStringLiteral("mert"), m_mert->currentText().toUpper());
    v.insert(QStringLiteral("db"), m_db->value());
    v.insert(QStringLiteral("ar"), m_ar->value());
    return v;
}

void Tfrm_Tartozek::okClicked()
{
    if (!NumberEdit::checkAll(this))
        return;
    // On a failed save the dialog stays open with the typed values, so OK can be tried again.
    try {
        StoreAccessory(values(), m_isNew);
    } catch (const SqlError& e) {
        ShowError(SaveErrorText(e));
        return;
    }
    accept();
}

void Tfrm_Tartozek::showEvent(QShowEvent* event)
{
    move(RestoreWindowPos(objectName()));
    QDialog::showEvent(event);
    m_nev->setFocus();
}

void Tfrm_Tartozek::done(int result)
{
    // Must precede QDialog::done(), which hides the window. A dialog closed without having been
    // shown leaves the saved position alone.
    if (isVisible())
        SaveWindowPos(objectName(), x(), y());
    QDialog::done(result);
}
