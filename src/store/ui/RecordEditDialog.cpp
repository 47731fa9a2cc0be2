/*
 * Builds an editor for one table row from a list of fields and gives back the edited row as a map.
 * m_fields and m_edits run in parallel, so one index links a field's description with its line
 * edit in edit() and values(). OK hands values() to the save function if one is set, and the
 * dialog closes only when that call returns without SqlError. The window position is restored
 * before showing and saved on closing, under the object name.
 */
#include "store/ui/RecordEditDialog.h"

#include "base/Prompter.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "base/WindowPlacement.h"
#include "base/ui/DialogBehaviour.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RecordEditDialog::RecordEditDialog(const QString& objectName, const QString& caption, const QString& table,
                                   const QList<Field>& fields, const QVariantMap& values, QWidget* parent)
    : QDialog(parent)
    , m_table(table)
    , m_fields(fields)
    , m_values(values)
    , m_form(new QFormLayout)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    for (const Field& f : m_fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit_") + f.name);
        // A width of 0 or less sets no limit; otherwise the limit is in place before setText,
        // which cuts a longer stored value to it.
        const int width = Schema::fieldWidth(table, f.name);
        if (width > 0)
            edit->setMaxLength(width);
        edit->setText(values.value(f.name).toString());
        edit->setReadOnly(f.readOnly);
        // Named, so that a language file reaches the caption beside its field.
        auto* label = new QLabel(f.caption, this);
        label->setObjectName(QStringLiteral("Label_") + f.name);
        label->setBuddy(edit);
        m_form->addRow(label, edit);
        m_edits << edit;
    }
    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this, [this] { okClicked(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    DialogBehaviour::install(this);
}

QLineEdit* RecordEditDialog::edit(const QString& field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name == field)
            return m_edits.at(i);
    return nullptr;
}

QVariantMap RecordEditDialog::values() const
{
    // Starting from the original map keeps keys without an edit field and the original QVariant of
    // read-only fields; editable ones come back as QString, even where a number went in.
    QVariantMap v = m_values;
    for (int i = 0; i < m_fields.size(); ++i)
        if (!m_fields.at(i).readOnly)
            v.insert(m_fields.at(i).name, m_edits.at(i)->text());
    return v;
}

void RecordEditDialog::okClicked()
{
    if (m_save) {
        try {
            m_save(values());
        } catch (const SqlError& e) {
            // A value already taken is named as typed, with the field's caption.
            QHash<QString, QString> captions;
            for (const Field& f : m_fields)
                captions.insert(f.name, f.caption);
            const QString duplicate = DuplicateValueText(e, values(), captions);
            ShowError(duplicate.isEmpty() ? SaveErrorText(e)
                                          : QStringLiteral("Hiányos, vagy hibás adatmegadás\r\n") + duplicate);
            return;
        }
    }
    accept();
}

void RecordEditDialog::showEvent(QShowEvent* event)
{
    const QPoint p = RestoreWindowPos(objectName());
    move(p);
    QDialog::showEvent(event);
}

void RecordEditDialog::done(int result)
{
    // Both accept() and reject() end here, so the place is kept after a cancel too.
    SaveWindowPos(objectName(), x(), y());
    QDialog::done(result);
}
