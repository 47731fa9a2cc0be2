/*
 * Runs the shared editing window of a movement document: header fields, a grid of lines and a
 * toolbar. The header lives in m_doc and the lines are read from the database by m_lines, so line
 * actions first save the header, then change the stored lines and reload the grid. Posting works
 * on the stored document as well, after which header, lines and buttons are all refreshed. What
 * may be done at any moment is decided in updateState() from whether the document is saved and
 * posted. Database errors are shown to the user where they are caught, and the window stays open.
 */
#include "movements/ui/DocumentWindow.h"

#include "base/RuleRefusal.h"
#include "masterdata/SerialNumbers.h"
#include "movements/DocumentLines.h"
#include "movements/ui/Tfrm_SorSzerkeszt.h"
#include "base/Prompter.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"
#include "base/ui/DateEdit.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Creates no controls; they come into being in build(), which has to run before any method that
// touches the toolbar, the fields or the grid.
DocumentWindow::DocumentWindow(MovementDocument doc, bool reasonsShown, QWidget* parent)
    : QDialog(parent)
    , m_doc(std::move(doc))
    , m_reasonsShown(reasonsShown)
{
    // If the setting can't be read, the error is shown, the flag keeps its earlier value and the
    // window still opens.
    try {
        m_remarkAfterPosting = RemarkEditableAfterPosting();
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

QAction* DocumentWindow::addWindowAction(const QString& name, const QString& caption, const QKeySequence& key)
{
    QAction* a = AddWindowAction(this, name, caption, key, m_toolBar);
    // The button takes the action's name with its first letter replaced by "btn": "aMentes" gives
    // "btnMentes".
    if (QWidget* w = m_toolBar->widgetForAction(a))
        w->setObjectName(QStringLiteral("btn") + name.mid(1));
    m_actions << a;
    return a;
}

// Gives null for a name that was never added. Several callers use the result directly, so the
// names they ask for have to stay among those added in build().
QAction* DocumentWindow::action(const QString& name) const
{
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void DocumentWindow::build(const QList<GridColumn>& columns, const QList<double>& shares, const QString& linesSql)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Called before the common actions are added, so a window's own buttons come ahead of
    // "Mentés", and after m_toolBar is set, which addWindowAction() needs.
    addOwnActions();
    connect(addWindowAction(QStringLiteral("aMentes"), QStringLiteral("Mentés"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &DocumentWindow::saveClicked);
    connect(addWindowAction(QStringLiteral("aUjTetel"), QStringLiteral("Új tétel"), QKeySequence(Qt::Key_Insert)),
            &QAction::triggered, this, &DocumentWindow::addLineClicked);
    connect(addWindowAction(QStringLiteral("aSzerkeszt"), QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2)),
            &QAction::triggered, this, &DocumentWindow::editLineClicked);
    connect(addWindowAction(QStringLiteral("aTorol"), QStringLiteral("Töröl"),
                            QKeySequence(Qt::CTRL | Qt::Key_Delete)),
            &QAction::triggered, this, &DocumentWindow::deleteLineClicked);
    connect(addWindowAction(QStringLiteral("aKonyvel"), QStringLiteral("Könyvel"), QKeySequence(Qt::Key_F5)),
            &QAction::triggered, this, &DocumentWindow::postClicked);
    connect(addWindowAction(QStringLiteral("aNyomtat"), QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &DocumentWindow::printClicked);
    connect(addWindowAction(QStringLiteral("aNyomKep"), QStringLiteral("Nyom.kép"), QKeySequence(Qt::CTRL | Qt::Key_K)),
            &QAction::triggered, this, &DocumentWindow::previewClicked);
    // QDialog::reject ends in done(), so leaving this way also writes a changed remark of a posted
    // document and drops unsaved header edits.
    connect(addWindowAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape)),
            &QAction::triggered, this, &QDialog::reject);

    auto* form = new QFormLayout;
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("edMozgaz"));
    m_number->setReadOnly(true);
    m_type = new QLineEdit(this);
    m_type->setObjectName(QStringLiteral("edPrntipNev"));
    m_type->setReadOnly(true);
    form->addRow(QStringLiteral("biz.szám."), m_number);
    form->addRow(QStringLiteral("típus"), m_type);
    addHeaderFields(form);
    m_date = new DateEdit(QStringLiteral("dátum"), this);
    m_date->setObjectName(QStringLiteral("edDatum"));
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("edMegjegyzes"));
    // Limits typing to the width of the database column, so the text fits when it is saved.
    m_remark->setMaxLength(Schema::fieldWidth(QStringLiteral("mozgas"), QStringLiteral("megjegyzes")));
    form->addRow(QStringLiteral("dátum"), m_date);
    form->addRow(QStringLiteral("megjegyzés"), m_remark);
    connect(m_remark, &QLineEdit::editingFinished, this, &DocumentWindow::remarkEdited);

    m_linesCaption = new QLabel(QStringLiteral("Kiadandó / visszavételezendő"), this);
    m_linesCaption->setObjectName(QStringLiteral("pTetelek"));
    m_lines = new QueryModel(this);
    m_lines->setSql(linesSql);
    m_lines->setColumns(columns);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setQueryModel(m_lines);
    m_grid->setColumnShares(shares, 40);
    // Activating a row goes through the edit action, so it obeys the same state as the button: on
    // a posted document nothing opens.
    connect(m_grid, &DataGrid::rowActivated, this, [this] {
        if (QAction* a = action(QStringLiteral("aSzerkeszt")); a && a->isEnabled())
            a->trigger();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolBar);
    layout->addLayout(form);
    layout->addWidget(m_linesCaption);
    layout->addWidget(m_grid, 1);

    // These three fill and switch the controls created above, so they must come after all of them.
    showHeader();
    reloadLines();
    updateState();
    DialogBehaviour::install(this);
    KeepWindowBounds(this);
}

void DocumentWindow::showHeader()
{
    const DocumentHeader& h = m_doc.header();
    // Pads the number with zeros to five digits: 42 shows as 00042. Five is a minimum, so a longer
    // number is shown whole.
    m_number->setText(QStringLiteral("%1").arg(h.mozgaz, 5, 10, QLatin1Char('0')));
    try {
        m_type->setText(MovementTypeName(h.prntip));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    // Keeps the stored date even when it is invalid, while the editor then shows today.
    // readHeader() needs the difference to tell a date the user picked from the one merely
    // offered.
    m_shownDate = h.datum;
    m_date->setDate(h.datum.isValid() ? h.datum : QDate::currentDate());
    m_remark->setText(h.megjegyzes);
}

void DocumentWindow::readHeader()
{
    DocumentHeader& h = m_doc.edit();
    // A document without a date keeps none unless the user picks one.
    if (m_shownDate.isValid() || m_date->date() != QDate::currentDate())
        h.datum = m_date->date();
    h.megjegyzes = m_remark->text();
}

// True means the caller may go on, not that something was written: a posted or unchanged document
// also gives true. False means an invalid date or a failed save, and callers stop there.
bool DocumentWindow::saveHeader()
{
    if (m_doc.isPosted())
        return true;
    if (!DateEdit::checkAll(this))
        return false;
    // Has to come before isModified(), because the typed values reach the document only here.
    readHeader();
    if (!m_doc.isModified())
        return true;
    // Must be read before save(), which changes the answer. After a first save the lines have to
    // be queried again, since until then they were asked for under the key -1.
    const bool wasSaved = m_doc.isSaved();
    try {
        m_doc.save();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
    // The saved date is now the reference, so the next readHeader() treats it as a real date and
    // not as an offered one.
    m_shownDate = m_doc.header().datum;
    if (!wasSaved)
        reloadLines();
    return true;
}

void DocumentWindow::reloadLines()
{
    // A document not saved yet has no key of its own, so -1 stands in for it.
    m_lines->setParam(QStringLiteral("pmozgas"), m_doc.isSaved() ? m_doc.key() : -1);
    try {
        m_lines->open();
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    // As a freshly opened dataset: on its first line.
    if (m_lines->rowCount() > 0)
        m_grid->setCurrentRow(0);
    m_grid->fitColumns();
}

// Gives the line's own number (sor), not its row in the grid, and 0 when no row is current or the
// query is not open. Callers treat 0 as nothing to do.
int DocumentWindow::currentLine() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || !m_lines->isOpen())
        return 0;
    return ValueToInt(m_lines->value(row, QStringLiteral("sor")));
}

// Finds the line by its number, because reloadLines() puts the grid back on the first row and a
// row index may no longer fit.
bool DocumentWindow::selectLine(int sor)
{
    return m_grid->locate(QStringLiteral("sor"), sor);
}

void DocumentWindow::selectLastLine()
{
    if (m_lines->rowCount() > 0)
        m_grid->setCurrentRow(m_lines->rowCount() - 1);
}

QString DocumentWindow::currentItem() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? QString() : ValueToText(m_lines->value(row, QStringLiteral("cikkszam")));
}

// A failed read is shown and then counts as not tracked.
bool DocumentWindow::itemSerialTracked(const QString& item)
{
    try {
        return ItemHasSerialTracking(item);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
}

// A new document offers saving and posting; once saved, the line actions join them; once posted,
// both groups vanish and the print actions appear. It must run after every change of the saved or
// posted state.
void DocumentWindow::updateState()
{
    const bool posted = m_doc.isPosted();
    const bool lineActions = m_doc.isSaved() && !posted;
    for (const char* name : {"aMentes", "aKonyvel"}) {
        QAction* a = action(QString::fromLatin1(name));
        a->setEnabled(!posted);
        a->setVisible(!posted);
    }
    // The print buttons are visible on any posted document but usable only where canPrint() allows
    // it.
    const bool printable = posted && canPrint();
    for (const char* name : {"aNyomtat", "aNyomKep"}) {
        QAction* a = action(QString::fromLatin1(name));
        a->setEnabled(printable);
        a->setVisible(posted);
    }
    for (const char* name : {"aUjTetel", "aSzerkeszt", "aTorol"}) {
        QAction* a = action(QString::fromLatin1(name));
        a->setEnabled(lineActions);
        a->setVisible(lineActions);
    }
    m_date->setReadOnly(posted);
    m_remark->setReadOnly(posted && !m_remarkAfterPosting);
    // Runs last, so what it sets is not overwritten by the common rules above.
    updateOwnState(posted);
}

void DocumentWindow::saveClicked()
{
    if (m_doc.isPosted()) {
        ShowError(DocumentLines::postedMessage());
        return;
    }
    // On failure the focus and the buttons stay as they were, so the user can correct the header.
    if (!saveHeader())
        return;
    // Must precede the focus change: for a new document the "Új tétel" button is hidden until this
    // call shows it.
    updateState();
    if (QWidget* w = m_toolBar->widgetForAction(action(QStringLiteral("aUjTetel"))))
        w->setFocus();
}

void DocumentWindow::addLineClicked()
{
    // The enabled check comes first, so a header is not saved for an action that is not available.
    // Pending header edits are written before the line is added.
    if (!action(QStringLiteral("aUjTetel"))->isEnabled() || !saveHeader())
        return;
    bool added = false;
    try {
        added = addLine();
    } catch (const RuleRefusal& e) {
        ShowError(e.message());
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    // The new line is taken to be the last one in the list. When addLine() gives false or throws,
    // the grid and its selection are left alone.
    if (added) {
        reloadLines();
        selectLastLine();
    }
    updateState();
}

void DocumentWindow::editLineClicked()
{
    if (!action(QStringLiteral("aSzerkeszt"))->isEnabled() || !saveHeader())
        return;
    const int sor = currentLine();
    if (sor <= 0)
        return;
    const QString item = currentItem();
    // The grid is reloaded only when the editor reports a change; the line is then found again by
    // the number read beforehand.
    if (EditDocumentLine(false, m_doc.key(), sor, itemSerialTracked(item), m_reasonsShown)) {
        reloadLines();
        selectLine(sor);
    }
}

void DocumentWindow::deleteLineClicked()
{
    if (!action(QStringLiteral("aTorol"))->isEnabled() || !saveHeader())
        return;
    const int sor = currentLine();
    if (sor <= 0)
        return;
    // The row index is kept here instead of the line number, since that number goes away with the
    // line.
    const int row = m_grid->currentRow();
    try {
        DocumentLines::remove(m_doc.key(), sor);
    } catch (const RuleRefusal& e) {
        ShowError(e.message());
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    // Also done after a refusal or an error, so the grid shows what is really stored.
    reloadLines();
    // The line that moved into the gap becomes current, or the new last one: deleting row 2 of
    // rows 0 to 2 leaves two rows, and qMin(2, 1) selects row 1.
    if (m_lines->rowCount() > 0)
        m_grid->setCurrentRow(qMin(row, m_lines->rowCount() - 1));
}

void DocumentWindow::postClicked()
{
    if (m_doc.isPosted()) {
        ShowError(DocumentLines::postedMessage());
        return;
    }
    // Posting works from the stored document by its key, so header edits must be written first.
    if (!saveHeader())
        return;
    try {
        // The check above sees only the copy held by this window; another seat may have posted the
        // document since it was read, and this result reports that.
        if (PostIfUnposted(m_doc.key()) == PostOutcome::AlreadyPosted)
            ShowError(DocumentLines::postedMessage());
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    // Read before the reload, which moves the grid to its first row.
    const int sor = currentLine();
    try {
        // Done whatever the outcome, because the posted state that updateState() relies on comes
        // from this copy.
        m_doc.reload();
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    showHeader();
    reloadLines();
    selectLine(sor);
    updateState();
}

void DocumentWindow::printClicked()
{
    if (m_doc.isPosted() && canPrint())
        print(true);
}

void DocumentWindow::previewClicked()
{
    if (m_doc.isPosted() && canPrint())
        print(false);
}

// Runs when the field is left and again from done(). The comparison with the header's remark
// avoids a write when the text has not changed.
void DocumentWindow::remarkEdited()
{
    // A posted document's remark, where the settings allow changing it, is
    // written as soon as it is left: "Mentés" is gone once it is posted.
    if (!m_doc.isPosted() || !m_remarkAfterPosting || m_remark->text() == m_doc.header().megjegyzes)
        return;
    try {
        m_doc.saveRemark(m_remark->text());
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

// QDialog's accept and reject both end here, so this one place covers each way of closing.
void DocumentWindow::done(int result)
{
    // Catches a remark still being typed when the window closes. It must come before
    // cancelEdits(), while the document is still as the user left it.
    remarkEdited();
    // A header still being edited is dropped; a new document never saved
    // does not come into being.
    m_doc.cancelEdits();
    QDialog::done(result);
}
