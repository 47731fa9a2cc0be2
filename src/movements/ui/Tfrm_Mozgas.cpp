/*
 * Edits store documents on top of DocumentWindow, adding the supplier fields of receipts and the
 * ways a line is added. create opens or makes the document first and only then the window;
 * OpenStoreDocument runs that window and returns the document's key. The document type decides
 * nearly everything here: supplier data is shown, read and picked for MovementType::Bevetel only,
 * and addLine branches on the type and on whether the item has serial numbers. The header is held
 * in m_doc: showHeader copies it into the fields and readHeader copies the typed document number
 * back.
 */
#include "movements/ui/Tfrm_Mozgas.h"

#include "movements/DocumentLines.h"
#include "movements/DocumentPrint.h"
#include "movements/DocumentNumbering.h"
#include "movements/MovementTypes.h"
#include "movements/ui/DocumentPickers.h"
#include "movements/ui/Tfrm_SorSzerkeszt.h"
#include "base/Prompter.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The outer joins keep a line in the list even when its article or reason has no matching row. The
// stock comes from the article's record, so it is the article's present figure and not one stored
// with the line. The base class gets this text through build, and the document key belongs in
// :pmozgas.
QString linesSql()
{
    return QStringLiteral(
        "SELECT mozgas_sorok.*, cikkszam.cikkszam_nev, okok.okok_nev, cikkszam.keszlet\n"
        "FROM mozgas_sorok LEFT OUTER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam)\n"
        "LEFT OUTER JOIN okok ON (mozgas_sorok.okok=okok.okok)\n"
        "WHERE mozgas_sorok.mozgas=:pmozgas\n"
        "ORDER BY mozgas_sorok.sor;");
}

// The first text of each column names a field of the result of linesSql, so the two have to change
// together. The column order also matches the width shares given to build.
QList<GridColumn> lineColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{QStringLiteral("sor"), QStringLiteral("#"), QString(), 0, right},
            {QStringLiteral("cikkszam"), QStringLiteral("cikkszám"), QString(), 0, left},
            {QStringLiteral("cikkszam_nev"), QStringLiteral("megnevezés"), QString(), 0, left},
            {QStringLiteral("gysz"), QStringLiteral("gy.sz."), QString(), 0, left},
            {QStringLiteral("keszlet"), QStringLiteral("készlet"), QStringLiteral("### ### ##0"), 0, right},
            {QStringLiteral("db"), QStringLiteral("mennyiség"), QStringLiteral("### ### ##0"), 0, right}};
}

} // namespace

Tfrm_Mozgas::Tfrm_Mozgas(MovementDocument doc, QWidget* parent)
    : DocumentWindow(std::move(doc), false, parent)
{
    setObjectName(QStringLiteral("frm_Mozgas"));
    setWindowTitle(QStringLiteral("Raktári bevételezés, selejtezés"));
    // build is called here and not left to the base constructor: a virtual call made while the
    // base is being constructed does not reach the overrides of this class, and the supplier
    // pointers would be reset to null afterwards by their own initializers.
    build(lineColumns(), {0.10, 0.20, 0.30, 0.20, 0.10, 0.10}, linesSql());
    setMinimumWidth(582);
    resize(640, 480);
}

Tfrm_Mozgas* Tfrm_Mozgas::create(int key, const QString& type, QWidget* parent)
{
    try {
        // Key -1 asks for a new document of the given type. For any other key the type argument is
        // not used; the opened document brings its own.
        MovementDocument doc = key == -1 ? MovementDocument::createNew(type) : MovementDocument::open(key);
        return new Tfrm_Mozgas(std::move(doc), parent);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return nullptr;
    }
}

void Tfrm_Mozgas::addHeaderFields(QFormLayout* form)
{
    m_supplierName = new QLineEdit(this);
    m_supplierName->setObjectName(QStringLiteral("edBeszNev"));
    m_supplierName->setReadOnly(true);
    m_supplierAddress = new QLineEdit(this);
    m_supplierAddress->setObjectName(QStringLiteral("edBeszCim"));
    m_supplierAddress->setReadOnly(true);
    m_supplierDocument = new QLineEdit(this);
    m_supplierDocument->setObjectName(QStringLiteral("edBeszBiz"));
    m_supplierDocument->setMaxLength(Schema::fieldWidth(QStringLiteral("mozgas"), QStringLiteral("besz_biz")));
    // textEdited is sent for the user's changes only, so the setText below does not call this
    // handler again. setText moves the cursor to the end, hence the saved position: typing b
    // inside A1 gives AB1 with the cursor still behind the B.
    connect(m_supplierDocument, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = m_supplierDocument->cursorPosition();
            m_supplierDocument->setText(upper);
            m_supplierDocument->setCursorPosition(pos);
        }
    });
    m_supplierButton = new QToolButton(this);
    m_supplierButton->setObjectName(QStringLiteral("btnBeszallito"));
    m_supplierButton->setText(QStringLiteral("..."));
    connect(m_supplierButton, &QToolButton::clicked, this, &Tfrm_Mozgas::chooseSupplier);

    auto* documentRow = new QHBoxLayout;
    documentRow->addWidget(m_supplierDocument, 1);
    documentRow->addWidget(m_supplierButton);
    form->addRow(QStringLiteral("beszállító"), m_supplierName);
    form->addRow(QStringLiteral("beszállító címe"), m_supplierAddress);
    form->addRow(QStringLiteral("bizonylat száma"), documentRow);

    // The fields are created for every type, because showHeader and updateOwnState use them
    // without a null check; for other types their rows are merely hidden.
    const bool receipt = m_doc.type() == MovementType::Bevetel;
    form->setRowVisible(m_supplierName, receipt);
    form->setRowVisible(m_supplierAddress, receipt);
    form->setRowVisible(documentRow, receipt);
    m_supplierDocument->setEnabled(receipt);
}

void Tfrm_Mozgas::showHeader()
{
    DocumentWindow::showHeader();
    const DocumentHeader& h = m_doc.header();
    m_supplierName->setText(h.beszNev);
    m_supplierAddress->setText(h.beszCim);
    m_supplierDocument->setText(h.beszBiz);
}

void Tfrm_Mozgas::readHeader()
{
    DocumentWindow::readHeader();
    // Other types leave the stored supplier document number alone. The text is put in upper case
    // again because a value set by showHeader does not pass through the textEdited handler.
    if (m_doc.type() == MovementType::Bevetel)
        m_doc.edit().beszBiz = m_supplierDocument->text().toUpper();
}

void Tfrm_Mozgas::updateOwnState(bool posted)
{
    const bool receipt = m_doc.type() == MovementType::Bevetel;
    m_supplierButton->setVisible(receipt && !posted);
    m_supplierButton->setEnabled(receipt && !posted);
    m_supplierDocument->setReadOnly(posted);
}

void Tfrm_Mozgas::chooseSupplier()
{
    // The slot is public and can be called without the button, so the conditions that hide the
    // button are checked again.
    if (m_doc.isPosted() || m_doc.type() != MovementType::Bevetel)
        return;
    // A header without a supplier holds 0, while the picker is given -1 for no current choice.
    const PickedSupplier s = Pickers().supplier(m_doc.header().beszallito == 0 ? -1 : m_doc.header().beszallito);
    if (s.key == -1)
        return;
    DocumentHeader& h = m_doc.edit();
    h.beszallito = s.key;
    h.beszNev = s.name;
    h.beszCim = s.address;
    // Just the two supplier fields are refreshed. Calling showHeader would also overwrite a
    // document number that was typed but not yet taken over by readHeader.
    m_supplierName->setText(s.name);
    m_supplierAddress->setText(s.address);
    remarkEdit()->setFocus();
}

// Returns true only when something was written. A serial-tracked receipt asks for a list of
// numbers and inserts all its lines without the line editor. Serial-tracked scrapping picks one
// existing number first and then opens the editor; other items go straight to the editor.
bool Tfrm_Mozgas::addLine()
{
    const QString type = m_doc.type();
    const int key = m_doc.key();
    const PickedItem item = Pickers().item(currentItem(), type == MovementType::Bevetel);
    if (item.cikkszam.isEmpty())
        return false;
    const int reason = DefaultReason(type);
    QString serial;
    if (item.vangysz && type == MovementType::Bevetel) {
        // A refused number costs nothing typed: the list comes back with
        // that line selected, until it passes or the user gives up.
        QStringList serials;
        // -1 means no line is marked the first time the list opens; checkReceiptSerials sets it
        // for the next round. The serials list lives outside the loop so that the typed numbers
        // survive a refusal.
        int wrongLine = -1;
        for (;;) {
            if (!InputLines(QStringLiteral("Gyártási számok"), serials, QStringLiteral("Add meg a gyártási számokat!"),
                            wrongLine))
                return false;
            const QString refusal = DocumentLines::checkReceiptSerials(key, serials, &wrongLine);
            if (refusal.isEmpty())
                break;
            ShowError(refusal);
        }
        DocumentLines::insertAll(DocumentLines::receiptSerialLines(key, item.cikkszam, reason, serials));
    } else {
        if (item.vangysz && type == MovementType::Selejt) {
            serial = Pickers().serial(item.cikkszam, -1, QStringLiteral("Gyártási számok"));
            if (serial.isEmpty())
                return false;
            // Checked before the editor opens, so a number already on this document is refused
            // before the user fills in anything else.
            if (DocumentLines::serialOnDocument(key, serial)) {
                ShowError(DocumentLines::duplicateOnDocumentMessage());
                return false;
            }
        }
        DocumentLine line;
        line.cikkszam = item.cikkszam;
        // The quantity starts at 1. For a serial-tracked item the editor disables the field, so 1
        // is also what gets stored.
        line.db = 1;
        line.okok = reason;
        line.gysz = serial;
        // The reason is not shown in the editor (the false argument), so the type's default reason
        // set above goes into the line unchanged.
        if (!EditDocumentLine(true, key, NextLineNumber(key), item.vangysz, false, line))
            return false;
    }
    return true;
}

bool Tfrm_Mozgas::canPrint() const
{
    return true;
}

void Tfrm_Mozgas::print(bool toPrinter)
{
    PrintStoreDocument(toPrinter, m_doc.type(), m_doc.key());
}

int OpenStoreDocument(int key, const QString& type)
{
    Tfrm_Mozgas* w = Tfrm_Mozgas::create(key, type);
    // create has already shown the error, so -1 is enough for the caller, which cannot tell it
    // from a document that was never saved.
    if (!w)
        return -1;
    w->exec();
    // The key has to be read before the window is deleted. The window was created without a
    // parent, so nothing else deletes it.
    const int result = w->documentKey();
    delete w;
    return result;
}
