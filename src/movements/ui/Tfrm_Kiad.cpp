/*
 * Lets the user edit an issue, return, exchange or transfer, with the document in m_doc as the
 * single source for what is shown. The base class drives the window and calls the overrides here
 * for the holder fields, the names, the control states and the adding of a line. Choosing a holder
 * writes the key into the document's header first, and the read-only name fields are then filled
 * from it. The document type decides whether a receiver takes part and whether items come from
 * stock or from the holder.
 */
#include "movements/ui/Tfrm_Kiad.h"

#include "masterdata/Holders.h"
#include "movements/DocumentLines.h"
#include "movements/DocumentPrint.h"
#include "movements/DocumentNumbering.h"
#include "movements/MovementTypes.h"
#include "movements/QuickDocuments.h"
#include "movements/ui/DocumentPickers.h"
#include "movements/ui/Tfrm_SorSzerkeszt.h"
#include "movements/BevizsgalasCheck.h"
#include "base/Prompter.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The inner join supplies the item's name, stock and serial flag, so a line shows only if its item
// exists. The reason is an outer join, because a line without one must still appear. Ordering by
// sor keeps the lines in document order.
QString linesSql()
{
    return QStringLiteral(
        "SELECT mozgas_sorok.*, cikkszam.cikkszam_nev, okok.okok_nev, cikkszam.keszlet, cikkszam.vangysz\n"
        "FROM mozgas_sorok INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam)\n"
        "LEFT OUTER JOIN okok ON (mozgas_sorok.okok=okok.okok)\n"
        "WHERE mozgas_sorok.mozgas=:pmozgas\n"
        "ORDER BY mozgas_sorok.sor;");
}

// The first string of each entry is a field name that linesSql must return. The order has to match
// the list of width shares given to build.
QList<GridColumn> lineColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{QStringLiteral("sor"), QStringLiteral("#"), QString(), 0, right},
            {QStringLiteral("cikkszam"), QStringLiteral("cikkszám"), QString(), 0, left},
            {QStringLiteral("cikkszam_nev"), QStringLiteral("megnevezés"), QString(), 0, left},
            {QStringLiteral("okok_nev"), QStringLiteral("ok"), QString(), 0, left},
            {QStringLiteral("gysz"), QStringLiteral("gyárt.szám"), QString(), 0, left},
            {QStringLiteral("keszlet"), QStringLiteral("készlet"), QStringLiteral("### ### ##0"), 0, right},
            {QStringLiteral("db"), QStringLiteral("mennyiség"), QStringLiteral("### ### ##0"), 0, right}};
}

QString holderName(int holder)
{
    // A document without a receiver has no valid key there, so its name is empty and no query is
    // run.
    if (holder <= 0)
        return QString();
    return ValueToText(QueryValue(QStringLiteral("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo=?"), {holder}));
}

} // namespace

Tfrm_Kiad::Tfrm_Kiad(MovementDocument doc, QWidget* parent)
    : DocumentWindow(std::move(doc), true, parent)
{
    setObjectName(QStringLiteral("frm_Kiad"));
    setWindowTitle(QStringLiteral("Szerszám kiadás, visszavét"));
    // Must run in the constructor body: by then the base is complete, so its virtual calls reach
    // the overrides here, and the nullptr initialisers can no longer overwrite the widgets made in
    // addHeaderFields. There are seven shares for seven columns, adding up to 1.
    build(lineColumns(), {0.05, 0.15, 0.20, 0.20, 0.20, 0.10, 0.10}, linesSql());

    setMinimumWidth(582);
    resize(700, 480);
}

Tfrm_Kiad* Tfrm_Kiad::create(int key, const QString& type, int holder, int receiver, QWidget* parent)
{
    // The type, holder and receiver count only for a new document; for a key above 0 they are
    // ignored and the stored document is opened. On a database error the message is shown and
    // nullptr returned, so callers must test the result.
    try {
        MovementDocument doc = key <= 0 ? MovementDocument::createNew(type, holder, receiver)
                                        : MovementDocument::open(key);
        return new Tfrm_Kiad(std::move(doc), parent);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return nullptr;
    }
}

void Tfrm_Kiad::addHeaderFields(QFormLayout* form)
{
    // The type is read once, while the form is built, and fixes the label and the receiver row for
    // the window's lifetime.
    const bool transfer = m_doc.type() == MovementType::Atadas;
    m_holderLabel = new QLabel(transfer ? QStringLiteral("Átadó") : QStringLiteral("dolgozó/csoport"), this);
    m_holderLabel->setObjectName(QStringLiteral("lbDolgozo"));
    m_holderName = new QLineEdit(this);
    m_holderName->setObjectName(QStringLiteral("edDolgozoNev"));
    m_holderName->setReadOnly(true);
    m_holderButton = new QToolButton(this);
    m_holderButton->setObjectName(QStringLiteral("btnDolgozo"));
    m_holderButton->setText(QStringLiteral("..."));
    connect(m_holderButton, &QToolButton::clicked, this, &Tfrm_Kiad::chooseHolder);
    auto* holderRow = new QHBoxLayout;
    holderRow->addWidget(m_holderName, 1);
    holderRow->addWidget(m_holderButton);
    form->addRow(m_holderLabel, holderRow);

    m_receiverLabel = new QLabel(QStringLiteral("átvevő"), this);
    m_receiverLabel->setObjectName(QStringLiteral("lbDolgozo2"));
    m_receiverName = new QLineEdit(this);
    m_receiverName->setObjectName(QStringLiteral("edDolgozo2Nev"));
    m_receiverName->setReadOnly(true);
    m_receiverButton = new QToolButton(this);
    m_receiverButton->setObjectName(QStringLiteral("btnDolgozo2"));
    m_receiverButton->setText(QStringLiteral("..."));
    connect(m_receiverButton, &QToolButton::clicked, this, &Tfrm_Kiad::chooseReceiver);
    auto* receiverRow = new QHBoxLayout;
    receiverRow->addWidget(m_receiverName, 1);
    receiverRow->addWidget(m_receiverButton);
    form->addRow(m_receiverLabel, receiverRow);
    // The receiver widgets are created for every type and merely hidden when unused, so showNames
    // and updateOwnState can use them without null checks. The row can be hidden only after
    // addRow, since the form looks it up by its layout.
    form->setRowVisible(receiverRow, transfer);
    m_receiverName->setEnabled(transfer);
}

void Tfrm_Kiad::showNames()
{
    try {
        m_holderName->setText(holderName(m_doc.header().dolgozo));
        m_receiverName->setText(holderName(m_doc.header().dolgozo2));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void Tfrm_Kiad::showHeader()
{
    // The base fills the common fields; the names are added here because the header holds only the
    // holders' keys.
    DocumentWindow::showHeader();
    showNames();
}

void Tfrm_Kiad::addOwnActions()
{
    connect(addWindowAction(QStringLiteral("aDolgozoValaszt"), QStringLiteral("Dolgozó választás"),
                            QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, &Tfrm_Kiad::chooseHolder);
}

void Tfrm_Kiad::updateOwnState(bool posted)
{
    // Looked up by name and used without a null check, so the name must match the one registered
    // in addOwnActions, and that must have run before.
    QAction* choose = action(QStringLiteral("aDolgozoValaszt"));
    choose->setEnabled(!posted);
    choose->setVisible(!posted);
    const bool transfer = m_doc.type() == MovementType::Atadas;
    m_holderButton->setEnabled(!posted);
    m_holderButton->setVisible(!posted);
    // The receiver can be changed only on an unposted transfer, the same condition that
    // chooseReceiver tests for itself.
    m_receiverButton->setEnabled(!posted && transfer);
    m_receiverButton->setVisible(!posted && transfer);
}

int Tfrm_Kiad::pickHolder(int current)
{
    int kind = 0;
    try {
        // The picker opens on the kind of the current holder: 1 for a group, 0 for a worker or
        // when none is set. A failed lookup returns -1, which callers treat like a cancel.
        kind = current > 0 && IsGroupHolder(current) ? 1 : 0;
    } catch (const SqlError& e) {
        ShowError(e.message());
        return -1;
    }
    return Pickers().holder(current, kind, QStringLiteral("Dolgozó választás"));
}

void Tfrm_Kiad::chooseHolder()
{
    // Tested here as well as in the control states, because this is a public slot that can be
    // called without the button or the action.
    if (m_doc.isPosted())
        return;
    const int chosen = pickHolder(m_doc.header().dolgozo);
    if (chosen == -1)
        return;
    // Only a transfer has a second holder to clash with. With receiver 7, choosing 7 as giver is
    // refused and the header keeps its old value.
    if (m_doc.type() == MovementType::Atadas && chosen == m_doc.header().dolgozo2) {
        ShowError(SameHolderMessage());
        return;
    }
    // The header changes first, since showNames reads the keys back from it; the control states
    // are brought up to date last.
    m_doc.edit().dolgozo = chosen;
    showNames();
    updateState();
}

void Tfrm_Kiad::chooseReceiver()
{
    if (m_doc.isPosted() || m_doc.type() != MovementType::Atadas)
        return;
    const int chosen = pickHolder(m_doc.header().dolgozo2);
    if (chosen == -1)
        return;
    if (chosen == m_doc.header().dolgozo) {
        ShowError(SameHolderMessage());
        return;
    }
    m_doc.edit().dolgozo2 = chosen;
    showNames();
    updateState();
}

bool Tfrm_Kiad::addLine()
{
    const QString type = m_doc.type();
    const int key = m_doc.key();
    const int holder = m_doc.header().dolgozo;
    // These three types move pieces the holder already has, so the item comes from the holder's
    // own list. An issue picks from the general item list instead.
    const bool fromHolder = type == MovementType::Visszavet || type == MovementType::Atadas
        || type == MovementType::Csere;
    const PickedItem item = fromHolder ? Pickers().holding(currentItem(), holder) : Pickers().item(currentItem(), false);
    if (item.cikkszam.isEmpty())
        return false;
    // Asked before the serial pickers, so a refused item costs the user no further choices.
    if (!InspectionCheck::ConfirmItem(item.cikkszam, type, InspectionCheck::Moment::AddingLine))
        return false;
    DocumentLine line;
    line.cikkszam = item.cikkszam;
    line.db = 1;
    // A database error here is not caught and goes to the caller, as the contract of addLine
    // allows.
    line.okok = DefaultReason(type);
    if (item.vangysz) {
        // An exchange needs two serials. With holder 12, the returned piece is picked with key 12
        // and the outgoing one with -1; a return or transfer picks its single serial with 12, an
        // issue with -1.
        if (type == MovementType::Csere) {
            line.vgysz = Pickers().serial(item.cikkszam, holder, QStringLiteral("Visszavét gy.sz."));
            if (line.vgysz.isEmpty())
                return false;
            line.gysz = Pickers().serial(item.cikkszam, -1, QStringLiteral("Kiadandó gy.sz."));
        } else {
            line.gysz = Pickers().serial(item.cikkszam, fromHolder ? holder : -1, QStringLiteral("Gyártási számok"));
        }
        if (line.gysz.isEmpty())
            return false;
        // The piece taken back on an exchange is held to the same rule
        // as the one issued: one piece, one line of the document.
        if (DocumentLines::serialOnDocument(key, line.gysz)
            || (!line.vgysz.isEmpty() && DocumentLines::serialOnDocument(key, line.vgysz))) {
            ShowError(DocumentLines::duplicateOnDocumentMessage());
            return false;
        }
    }
    // The line number is fetched only now, after the choices that can still be cancelled. The line
    // editor has the last word: its result tells the caller whether a line was added.
    return EditDocumentLine(true, key, NextLineNumber(key), item.vangysz, true, line);
}

bool Tfrm_Kiad::canPrint() const
{
    return true;
}

void Tfrm_Kiad::print(bool toPrinter)
{
    PrintIssueDocument(m_doc.key(), toPrinter);
}

int OpenIssueDocument(int key, const QString& type, int holder, int receiver)
{
    Tfrm_Kiad* w = Tfrm_Kiad::create(key, type, holder, receiver);
    if (!w)
        return -1;
    // Blocks until the window closes. The key must be read before the delete, because it comes
    // from the document inside the window; the window was created without a parent, so it is freed
    // here.
    w->exec();
    const int result = w->documentKey();
    delete w;
    return result;
}
