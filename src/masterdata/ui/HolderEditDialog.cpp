/*
 * Runs the edit window of one worker or group, a row of table dolgozo. Input rows are added first,
 * then finish() lays them out, and run() loads the record, shows the window and returns the stored
 * key. The record lives in one map: code fields are changed in it as soon as they are picked,
 * while text fields are merged in from their edits only when values are collected for saving.
 * Fields without an input thus travel through unchanged.
 */
#include "masterdata/ui/HolderEditDialog.h"

#include "masterdata/Holders.h"
#include "base/ui/DialogBehaviour.h"
#include "base/Prompter.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "base/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The name of a code: table and name field of each code field of dolgozo.
QString codeName(const QString& field, const QVariant& key)
{
    if (IsNullValue(key))
        return QString();
    // The field name doubles as table name and key column, and its name column ends in _nev:
    // "uzem" gives SELECT uzem_nev FROM uzem WHERE uzem=?. It becomes part of the statement text,
    // so it must be a fixed identifier and not typed input.
    return ValueToText(QueryValue(QStringLiteral("SELECT %1_nev FROM %1 WHERE %1=?;").arg(field), {key}));
}
}

HolderEditDialog::HolderEditDialog(const QString& objectName, const QString& caption, int key, bool group,
                                   QWidget* parent)
    : QDialog(parent)
    , m_key(key)
    , m_group(group)
    , m_form(new QFormLayout)
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

QLineEdit* HolderEditDialog::addText(const QString& field, const QString& caption, bool capitals)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("Edit_") + field);
    // The limit comes from the column's width in the schema, so longer text cannot be typed.
    e->setMaxLength(Schema::fieldWidth(QStringLiteral("dolgozo"), field));
    if (capitals)
        connect(e, &QLineEdit::textEdited, this, [e](const QString& text) {
            // textEdited fires for user input only, so the setText below does not call this
            // handler again. The cursor is put back because setText moves it to the end.
            if (text != text.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(text.toUpper());
                e->setCursorPosition(pos);
            }
        });
    m_form->addRow(caption, e);
    m_texts.append({field, e});
    return e;
}

void HolderEditDialog::addCode(const QString& field, const QString& caption, std::function<int(int)> picker)
{
    auto* row = new QHBoxLayout;
    auto* name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("Edit_") + field + QStringLiteral("_nev"));
    name->setReadOnly(true);
    // The name is for display only; keeping it out of the Tab order takes the user straight to the
    // button.
    name->setFocusPolicy(Qt::NoFocus);
    auto* button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(QStringLiteral("btn_") + field);
    // Without this, Enter could press the picker button instead of the dialog's default button.
    button->setAutoDefault(false);
    button->setMaximumWidth(32);
    row->addWidget(name, 1);
    row->addWidget(button);
    m_form->addRow(caption, row);
    m_codes.append({field, name, button, std::move(picker)});
    connect(button, &QPushButton::clicked, this, [this, field] { chooseCode(field); });
}

// Must be called once, after the last input row, so that the buttons and the dialog behaviour are
// set up over the complete form.
void HolderEditDialog::finish()
{
    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this, [this] { okClicked(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(buttons);
    setMinimumWidth(380);
    DialogBehaviour::install(this);
}

// The result is -1 when the record cannot be read, no longer exists or the user cancels. Only a
// missing record gives no message here.
int HolderEditDialog::run()
{
    try {
        if (!load())
            return -1;
    } catch (const SqlError& e) {
        ShowError(e.message());
        return -1;
    }
    return exec() == QDialog::Accepted ? key() : -1;
}

// A new record starts from defaults that depend on whether it is a group. The row has to be in
// place before the inputs are filled, as both texts and code names are taken from it.
bool HolderEditDialog::load()
{
    if (isNew()) {
        m_row = NewHolderDefaults(m_group);
    } else {
        m_row = ReadHolder(m_key);
        if (m_row.isEmpty())
            return false;
    }
    for (const auto& [field, e] : std::as_const(m_texts))
        e->setText(ValueToText(m_row.value(field)));
    for (const Code& c : std::as_const(m_codes))
        showCodeName(c);
    return true;
}

void HolderEditDialog::showCodeName(const Code& code)
{
    code.name->setText(codeName(code.field, m_row.value(code.field)));
}

// Starts from the loaded row, which already holds the picked codes, and lays the current texts
// over it.
QVariantMap HolderEditDialog::values() const
{
    QVariantMap v = m_row;
    for (const auto& [field, e] : m_texts)
        v.insert(field, e->text());
    return v;
}

QLineEdit* HolderEditDialog::edit(const QString& field) const
{
    for (const auto& [f, e] : m_texts)
        if (f == field)
            return e;
    return nullptr;
}

QPushButton* HolderEditDialog::codeButton(const QString& field) const
{
    for (const Code& c : m_codes)
        if (c.field == field)
            return c.button;
    return nullptr;
}

void HolderEditDialog::chooseCode(const QString& field)
{
    for (const Code& c : std::as_const(m_codes)) {
        if (c.field != field)
            continue;
        // The picker receives the present code, or 0 when there is none. A negative answer means
        // nothing was chosen and keeps the old code.
        const int chosen = c.picker(ValueToInt(m_row.value(field), 0));
        if (chosen >= 0) {
            m_row.insert(field, chosen);
            // The new code is already in the row, so a failed name lookup only blanks the display
            // and the choice is still saved.
            try {
                showCodeName(c);
            } catch (const SqlError&) {
                c.name->clear();
            }
        }
        // Focus moves on to the registered next input even when the picker was cancelled.
        if (QWidget* next = m_after.value(field)) {
            next->setFocus();
            if (auto* line = qobject_cast<QLineEdit*>(next))
                line->selectAll();
        }
        return;
    }
}

void HolderEditDialog::okClicked()
{
    try {
        // A failed save throws before the key is assigned, so the window stays open with the
        // entered values and OK can be tried again.
        m_key = StoreHolder(values(), isNew());
    } catch (const SqlError& e) {
        ShowError(SaveErrorText(e));
        return;
    }
    accept();
}

void HolderEditDialog::showEvent(QShowEvent* event)
{
    move(RestoreWindowPos(objectName()));
    QDialog::showEvent(event);
    // Done after the base class so that the first text field, if there is one, has the focus when
    // the window appears.
    if (!m_texts.isEmpty())
        m_texts.first().second->setFocus();
}

void HolderEditDialog::done(int result)
{
    // The position is saved first, since QDialog::done hides the window.
    if (isVisible())
        SaveWindowPos(objectName(), x(), y());
    QDialog::done(result);
}
