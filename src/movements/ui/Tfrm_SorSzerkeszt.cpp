/*
 * Builds the modal editor for one document line, loads the line into it and writes it back on OK.
 * The constructor fills m_line, from the caller's values or from the stored line, and copies it
 * into the fields; m_line then serves as the working copy. The reason picker changes m_line
 * directly, while remark and quantity are taken from their fields only in tryAccept, which checks
 * the quantity, saves and then accepts the dialog. EditDocumentLine wraps this for callers and
 * does not show the dialog when the line could not be read.
 */
#include "movements/ui/Tfrm_SorSzerkeszt.h"

#include "base/RuleRefusal.h"
#include "base/HuFormat.h"
#include "base/Prompter.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/NumberEdit.h"
#include "base/ui/WindowState.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit* field(QWidget* parent, const QString& name, bool readOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

Tfrm_SorSzerkeszt::Tfrm_SorSzerkeszt(bool insertMode, int document, int sor, bool serialTracked, bool showReason,
                                     const DocumentLine& initial, QWidget* parent)
    : QDialog(parent)
    , m_insert(insertMode)
    , m_serial(serialTracked)
    , m_line(initial)
{
    setObjectName(QStringLiteral("frm_SorSzerkeszt"));
    setWindowTitle(QStringLiteral("Sor szerkesztése"));

    // An inserted line is saved under these two numbers, whatever initial holds. In edit mode a
    // successful read replaces the whole of m_line, these included.
    m_line.mozgas = document;
    m_line.sor = sor;
    if (!insertMode) {
        try {
            m_line = DocumentLines::read(document, sor);
        } catch (const SqlError& e) {
            ShowError(e.message());
            // The constructor still runs to its end, so the widget pointers are set even then;
            // m_ready is what a caller must test before showing the dialog.
            m_ready = false;
        }
    }

    m_item = field(this, QStringLiteral("edCikkszam"), true);
    m_name = field(this, QStringLiteral("edCikkszamNev"), true);
    m_stock = field(this, QStringLiteral("edKeszlet"), true);
    m_reason = field(this, QStringLiteral("edOkok"), true);
    m_reasonButton = new QToolButton(this);
    m_reasonButton->setObjectName(QStringLiteral("btnOkok"));
    m_reasonButton->setText(QStringLiteral("..."));
    m_remark = field(this, QStringLiteral("edMegjegyzes"), false);
    // The limit comes from the column's width in the schema, so the field and the table agree on
    // the longest remark.
    m_remark->setMaxLength(Schema::fieldWidth(QStringLiteral("mozgas_sorok"), QStringLiteral("megjegyzes")));
    m_quantity = new NumberEdit(QStringLiteral("mennyiség"), 0, this);
    m_quantity->setObjectName(QStringLiteral("edDb"));
    m_serialEdit = field(this, QStringLiteral("edGysz"), true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("cikkszám"), m_item);
    form->addRow(QStringLiteral("megnevezés"), m_name);
    form->addRow(QStringLiteral("készlet"), m_stock);
    auto* reasonRow = new QHBoxLayout;
    reasonRow->addWidget(m_reason, 1);
    reasonRow->addWidget(m_reasonButton);
    m_reasonLabel = new QLabel(QStringLiteral("ok"), this);
    form->addRow(m_reasonLabel, reasonRow);
    form->addRow(QStringLiteral("megjegyzés"), m_remark);
    form->addRow(QStringLiteral("mennyiség"), m_quantity);
    form->addRow(QStringLiteral("gyártási szám"), m_serialEdit);
    // Label, field and button are hidden together; the label has its own member because of this.
    m_reasonLabel->setVisible(showReason);
    m_reason->setVisible(showReason);
    m_reasonButton->setVisible(showReason);

    // The result can be dropped here: tryAccept calls accept itself, and only after the line was
    // written.
    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this, [this] { tryAccept(); });
    connect(m_reasonButton, &QToolButton::clicked, this, &Tfrm_SorSzerkeszt::chooseReason);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(380);

    m_item->setText(m_line.cikkszam);
    try {
        // An item without a row leaves name and stock empty. A failed query shows its message but
        // leaves m_ready true, so the dialog still opens.
        QSqlQuery q = RunSql(QStringLiteral("SELECT cikkszam_nev, keszlet FROM cikkszam WHERE cikkszam=?"),
                             {m_line.cikkszam});
        if (q.next()) {
            m_name->setText(ValueToText(q.value(0)));
            m_stock->setText(HuFormat::number(ValueToInt(q.value(1))));
        }
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    showReasonName();
    m_remark->setText(m_line.megjegyzes);
    m_quantity->setValue(m_line.db);
    m_quantity->setEnabled(!serialTracked);
    // Upper case is for display only: the field is not read back, and m_line.gysz is saved as it
    // was loaded.
    m_serialEdit->setText(m_line.gysz.toUpper());
    m_serialEdit->setEnabled(!serialTracked);

    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

void Tfrm_SorSzerkeszt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A disabled field cannot take the focus, so a serial-tracked line starts in the remark
    // instead.
    if (m_quantity->isEnabled()) {
        m_quantity->setFocus();
        m_quantity->selectAll();
    } else {
        m_remark->setFocus();
    }
}

void Tfrm_SorSzerkeszt::showReasonName()
{
    // 0 stands for no reason, so there is nothing to look up.
    if (m_line.okok == 0) {
        m_reason->clear();
        return;
    }
    try {
        m_reason->setText(ValueToText(QueryValue(QStringLiteral("SELECT okok_nev FROM okok WHERE okok=?"), {m_line.okok})));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void Tfrm_SorSzerkeszt::chooseReason()
{
    // The picker uses -1 where the line uses 0: a line without a reason passes -1, and -1 coming
    // back means nothing was chosen and m_line stays as it is. A chosen reason reaches the table
    // only through tryAccept.
    const int chosen = SelectOkok(m_line.okok == 0 ? -1 : m_line.okok);
    if (chosen == -1)
        return;
    m_line.okok = chosen;
    showReasonName();
}

bool Tfrm_SorSzerkeszt::tryAccept()
{
    // Tested ahead of the number check, so that an empty or blank quantity gets the message about
    // being below one.
    if (!m_serial && m_quantity->text().trimmed().isEmpty()) {
        ShowError(DocumentLines::belowOneMessage());
        return false;
    }
    // A fraction is told as such, not read as another number.
    if (!m_serial && !NumberEdit::checkAll(this))
        return false;
    // The quantity field of a serial-tracked line is disabled, so the line keeps the quantity it
    // was loaded with.
    const int quantity = m_serial ? m_line.db : m_quantity->intValue();
    // The changes go into a copy: after a refusal or a database error m_line is untouched and the
    // user can correct the fields and press OK again.
    DocumentLine l = m_line;
    l.db = quantity;
    l.megjegyzes = m_remark->text();
    try {
        // An empty text means the quantity is accepted. Serial-tracked lines pass through this
        // check too.
        const QString refusal = DocumentLines::checkQuantity(l.mozgas, l.cikkszam, l.db);
        if (!refusal.isEmpty()) {
            ShowError(refusal);
            return false;
        }
        if (m_insert)
            DocumentLines::insert(l);
        else
            DocumentLines::update(l);
    } catch (const RuleRefusal& e) {
        ShowError(e.message());
        return false;
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
    // Taken over before accept, so line() gives the saved values once the dialog has closed.
    m_line = l;
    accept();
    return true;
}

bool EditDocumentLine(bool insertMode, int document, int sor, bool serialTracked, bool showReason,
                      const DocumentLine& initial)
{
    Tfrm_SorSzerkeszt dlg(insertMode, document, sor, serialTracked, showReason, initial);
    if (!dlg.isReady())
        return false;
    return dlg.exec() == QDialog::Accepted;
}
