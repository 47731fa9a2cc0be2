/*
 * Enters and books a stock correction in one direction, or shows a booked one read-only.
 * NewLeltarKorr() presets a note and runs the dialog for entry; ShowLeltarKorr() reads a stored
 * note and runs it for viewing. On OK, book() checks the fields, collects them with note() and
 * hands them to BookLeltarKorr(); the dialog closes as accepted only when that succeeds.
 */
#include "reports/ui/Tfrm_LeltarKorr.h"

#include "base/Prompter.h"
#include "base/RuleRefusal.h"
#include "base/Services.h"
#include "base/ui/DateEdit.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/NumberEdit.h"
#include "base/ui/WindowState.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Tfrm_LeltarKorr::Tfrm_LeltarKorr(const LeltarKorrNote& note, int direction, bool viewOnly, QWidget* parent)
    : QDialog(parent)
    , m_direction(direction < 0 ? -1 : 1)
    , m_viewOnly(viewOnly)
    , m_item(new QLineEdit(this))
    , m_date(new DateEdit(QStringLiteral("dátum"), this))
    , m_quantity(new NumberEdit(QStringLiteral("korrekció"), 0, this))
    , m_note(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frm_LeltarKorr"));
    setWindowTitle(LeltarKorrCaption(m_direction));

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(page, QStringLiteral("Korrekció"));

    m_item->setObjectName(QStringLiteral("DBEditCikkszam"));
    // The input is limited to the width of the database column, so a longer item number cannot be
    // typed.
    m_item->setMaxLength(Schema::fieldWidth(QStringLiteral("leltarkorr"), QStringLiteral("cikkszam")));
    m_item->setText(note.cikkszam);
    m_date->setObjectName(QStringLiteral("DBEditDatum"));
    // A note without a valid date starts with today.
    m_date->setDate(note.datum.isValid() ? note.datum : QDate::currentDate());
    m_quantity->setObjectName(QStringLiteral("DBEditDb"));
    QFont big = m_quantity->font();
    big.setBold(true);
    // The quantity stands out in bold and six points larger, 9 becoming 15 for example.
    big.setPointSize(big.pointSize() + 6);
    m_quantity->setFont(big);
    m_quantity->setValue(note.db);
    m_note->setObjectName(QStringLiteral("DBMemoMegjegyzes"));
    m_note->setPlainText(note.megjegyzes);
    // Tab leaves the memo for the next field instead of inserting a tab character.
    m_note->setTabChangesFocus(true);

    auto* form = new QFormLayout(page);
    const struct {
        const char* name;
        QString text;
        QWidget* field;
    } rows[] = {{"Label1", QStringLiteral("cikkszám"), m_item},
                {"Label2", QStringLiteral("dátum"), m_date},
                {"Label3", QStringLiteral("korrekció"), m_quantity}};
    for (const auto& r : rows) {
        auto* label = new QLabel(r.text, page);
        label->setObjectName(QLatin1String(r.name));
        // The buddy lets a shortcut in the label's text move the focus to its field.
        label->setBuddy(r.field);
        form->addRow(label, r.field);
    }
    form->addRow(m_note);
    // These two labels are never seen. They carry one caption per direction, which the language
    // file can translate separately, and showEvent() takes the window title from the matching one.
    m_captionIn = new QLabel(LeltarKorrCaption(1), this);
    m_captionIn->setObjectName(QStringLiteral("LabelBevet"));
    m_captionOut = new QLabel(LeltarKorrCaption(-1), this);
    m_captionOut->setObjectName(QStringLiteral("LabelKiadas"));
    m_captionIn->hide();
    m_captionOut->hide();

    auto* box = new QDialogButtonBox(this);
    m_ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_cancel = box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("BitBtnMegsem"));
    // The close and cancel buttons share the reject role and end the dialog the same way; viewOnly
    // decides which of them is visible.
    m_close = box->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("BitBtnBezar"));
    m_close->setVisible(viewOnly);
    // OK leads to book() and not straight to accept(), so a refused booking leaves the dialog
    // open.
    connect(m_ok, &QPushButton::clicked, this, &Tfrm_LeltarKorr::book);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(box);

    if (viewOnly) {
        // A booked correction is history: shown, never changed here.
        m_ok->hide();
        m_cancel->hide();
        m_item->setReadOnly(true);
        m_date->setReadOnly(true);
        m_quantity->setReadOnly(true);
        m_note->setReadOnly(true);
    }
    DialogBehaviour::install(this);
    KeepWindowPos(this);
    // With the number selected, typing replaces the preset quantity at once.
    m_quantity->setFocus();
    m_quantity->selectAll();
}

// Builds the note from the fields as they stand, without checking them; book() does that first.
// The item number is trimmed and put in capitals, so " ab12 " becomes "AB12".
LeltarKorrNote Tfrm_LeltarKorr::note() const
{
    LeltarKorrNote n;
    n.cikkszam = m_item->text().trimmed().toUpper();
    n.datum = m_date->date();
    n.db = m_quantity->intValue();
    n.megjegyzes = m_note->toPlainText();
    n.direction = m_direction;
    return n;
}

void Tfrm_LeltarKorr::showEvent(QShowEvent* event)
{
    // After the language file has had the window: one file caption would
    // otherwise name both directions alike.
    setWindowTitle((m_direction < 0 ? m_captionOut : m_captionIn)->text());
    QDialog::showEvent(event);
}

void Tfrm_LeltarKorr::book()
{
    // Whole numbers only: the store stock is counted in whole pieces.
    if (m_quantity->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("Helytelen mennyiség megadás"));
        m_quantity->setFocus();
        return;
    }
    if (!NumberEdit::checkAll(this))
        return;
    if (!DateEdit::checkAll(this))
        return;
    const LeltarKorrNote n = note();
    try {
        // Set only when the booking went through; NewLeltarKorr() reads it after the dialog was
        // accepted.
        m_booked = BookLeltarKorr(n, m_direction);
    } catch (const RuleRefusal& e) {
        // A rule was broken, so the message is followed by a return to the quantity, selected for
        // retyping.
        ShowError(e.message());
        m_quantity->setFocus();
        m_quantity->selectAll();
        return;
    } catch (const SqlError& e) {
        // After a database error the entries stay in place, and the user can press OK again or
        // cancel.
        ShowError(QStringLiteral("A korrekció nem került könyvelésre: ") + e.message());
        return;
    }
    accept();
}

// Returns what the booking gave, or 0 when the user cancelled. The correction starts with a
// quantity of 1 and today's date.
int NewLeltarKorr(const QString& cikkszam, int direction, QWidget* parent)
{
    LeltarKorrNote note;
    note.cikkszam = cikkszam;
    note.datum = QDate::currentDate();
    note.db = 1;
    Tfrm_LeltarKorr dlg(note, direction, false, parent ? parent : QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    return dlg.booked();
}

void ShowLeltarKorr(int mozgas, QWidget* parent)
{
    LeltarKorrNote note;
    try {
        // A false result means there is no note for this movement. That is reported as
        // information, while a database error is shown as an error; neither opens the dialog.
        if (!ReadLeltarKorr(mozgas, note)) {
            ShowInfo(QStringLiteral("A korrekcióhoz nem tartozik megjegyzés."));
            return;
        }
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    // The direction comes from the stored note, so the title matches the correction as it was
    // booked.
    Tfrm_LeltarKorr dlg(note, note.direction, true, parent ? parent : QApplication::activeWindow());
    dlg.exec();
}
