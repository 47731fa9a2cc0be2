/*
 * Lists the items with their label counts and sends the labels to a Dymo or Zebra printer, an A4
 * sheet or a text file. Counts are edited in the grid and saved through the model, whose
 * countSaved signal makes recount read the total again. The print commands first bring the
 * settings panel's values into m_settings, which the print jobs and the A4 window share. The
 * constructor loads these settings and done saves them. open must run before the window is shown,
 * since it fills the list.
 */
#include "labels/ui/Tfrm_Dymo.h"

#include "labels/LabelCounts.h"
#include "labels/LabelItemModel.h"
#include "labels/LabelJobs.h"
#include "labels/ui/CountDelegate.h"
#include "labels/ui/DymoSettingsPanel.h"
#include "labels/ui/Tfrm_CimkeNyom.h"
#include "masterdata/ui/Tfrm_TorzsCikkszam.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "base/ValueHelpers.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"
#include "reports/ReportOutput.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the controls, the commands and their connections, then loads the settings. The list
// itself stays unfilled until open runs, so a database error there can be caught by the caller.
Tfrm_Dymo::Tfrm_Dymo(QWidget* parent)
    : QDialog(parent)
    , m_model(new LabelItemModel(this))
    , m_grid(new DataGrid(this))
    , m_search(new QLineEdit(this))
    , m_toolBar(new QToolBar(this))
    , m_popup(new QMenu(this))
    , m_printMenu(new QMenu(this))
    , m_rowStatus(new QLabel(this))
    , m_countStatus(new QLabel(this))
    , m_fileStatus(new QLabel(this))
{
    setObjectName(QStringLiteral("frm_Dymo"));
    setWindowTitle(QStringLiteral("DYMO vonalkód nyomtatás"));
    setSizeGripEnabled(true);

    auto* searchLabel = new QLabel(QStringLiteral("Keresés"), this);
    searchLabel->setObjectName(QStringLiteral("lblKeres"));
    searchLabel->setBuddy(m_search);
    m_search->setObjectName(QStringLiteral("edKeres"));
    // Both the search field and the grid send their keys through eventFilter, which handles Enter
    // in the first and digits in the second.
    m_search->installEventFilter(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->installEventFilter(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_printMenu->setObjectName(QStringLiteral("pmNyomtat"));
    m_rowStatus->setObjectName(QStringLiteral("lblSorok"));
    m_countStatus->setObjectName(QStringLiteral("lblCimkek"));
    m_fileStatus->setObjectName(QStringLiteral("lblFile"));

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(m_rowStatus);
    status->addWidget(m_countStatus);
    status->addWidget(m_fileStatus, 1);

    QAction* edit = addCommand(QStringLiteral("aCikkSzerkeszt"), QStringLiteral("Cikk szerkeszt"), Qt::Key_F2);
    QAction* reset = addCommand(QStringLiteral("aAlaphelyzet"), QStringLiteral("Alaphelyzet"), QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* print = addCommand(QStringLiteral("aNyomtat"), QStringLiteral("Nyomtat"), QKeySequence());
    QAction* dymo = addCommand(QStringLiteral("aNyomtatDymo"), QStringLiteral("Nyomtat (Dymo)"), QKeySequence());
    QAction* zebra = addCommand(QStringLiteral("aNyomtatZebra"), QStringLiteral("Nyomtat (Zebra)"), QKeySequence());
    QAction* a4 = addCommand(QStringLiteral("aA4Cimke"), QStringLiteral("A4 címke"), QKeySequence());
    QAction* panel = addCommand(QStringLiteral("aBeallitasok"), QStringLiteral("Beállítások"), QKeySequence(Qt::ALT | Qt::Key_Return));
    QAction* close = addCommand(QStringLiteral("aBezar"), QStringLiteral("Bezár"), Qt::Key_Escape);
    QAction* csv = addCommand(QStringLiteral("aCsvMentes"), QStringLiteral("CSV mentés"), QKeySequence(Qt::CTRL | Qt::Key_E));
    // The same action objects serve the toolbar, the print menu and the context menu, so one
    // connection each covers them all.
    m_printMenu->addActions({dymo, zebra, a4});
    print->setMenu(m_printMenu);
    m_toolBar->addActions({edit, reset, print, panel, close});
    // The arrow beside the button opens the menu; a click on the button itself triggers the
    // action, whose slot below opens the same menu under the button.
    if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(print)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    m_popup->addActions({edit, reset});
    m_popup->addSeparator();
    m_popup->addActions({dymo, zebra, a4, csv});
    connect(edit, &QAction::triggered, this, &Tfrm_Dymo::editItem);
    connect(reset, &QAction::triggered, this, &Tfrm_Dymo::resetCounts);
    connect(print, &QAction::triggered, this, [this] {
        m_printMenu->popup(m_toolBar->mapToGlobal(m_toolBar->widgetForAction(action(QStringLiteral("aNyomtat")))->geometry().bottomLeft()));
    });
    connect(dymo, &QAction::triggered, this, &Tfrm_Dymo::printDymo);
    connect(zebra, &QAction::triggered, this, &Tfrm_Dymo::printZebra);
    connect(a4, &QAction::triggered, this, &Tfrm_Dymo::printA4);
    connect(panel, &QAction::triggered, this, [this] { showSettingsPanel(); });
    connect(close, &QAction::triggered, this, &QDialog::reject);
    connect(csv, &QAction::triggered, this, &Tfrm_Dymo::saveCsv);

    m_grid->setQueryModel(m_model);
    auto* delegate = new CountDelegate(m_grid);
    m_grid->setItemDelegateForColumn(m_model->countColumn(), delegate);
    // Of the view's own triggers only a double click opens an editor. Digits typed on the grid get
    // there through eventFilter and editCount.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked);
    // Shares of the width for the five columns; they add up to 1.
    m_grid->setColumnShares({0.2, 0.4, 0.14, 0.13, 0.13});
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });
    // A character typed on the grid starts a new search: it replaces the old text, and the cursor
    // goes behind it so that typing can go on. Changing the text also runs searchChanged.
    connect(m_grid, &DataGrid::typeAhead, this, [this](const QString& ch) {
        m_search->setFocus();
        m_search->setText(ch);
        m_search->setCursorPosition(int(ch.size()));
    });
    connect(m_grid, &DataGrid::rowActivated, this, &Tfrm_Dymo::goToSearch);
    // Queued so that the editor can commit its count and close before the focus moves; a direct
    // call would take the focus away in the middle of the key press.
    connect(delegate, &CountDelegate::enterPressed, this, &Tfrm_Dymo::goToSearch, Qt::QueuedConnection);
    connect(m_grid, &DataGrid::titleClicked, this, &Tfrm_Dymo::titleClicked);
    connect(m_grid, &DataGrid::currentRowChanged, this, &Tfrm_Dymo::updateStatus);
    connect(m_model, &LabelItemModel::countSaved, this, &Tfrm_Dymo::recount);
    connect(m_search, &QLineEdit::textChanged, this, &Tfrm_Dymo::searchChanged);

    m_panel = new DymoSettingsPanel(CurrentReportOutput()->printerNames(), this);
    m_panel->hide();
    connect(m_panel, &DymoSettingsPanel::fileChanged, m_fileStatus, &QLabel::setText);

    auto* top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    middle->addWidget(m_panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(m_toolBar);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(status);
    resize(760, 480);
    KeepWindowBounds(this);
    DialogBehaviour::applyFontSize(this);

    // The settings must be loaded before the controls are filled from them.
    m_settings.load(AppPaths::ini(), AppPaths::rootFolder());
    loadSettingsIntoControls();
}

QAction* Tfrm_Dymo::addCommand(const QString& name, const QString& caption, const QKeySequence& key)
{
    return AddWindowAction(this, name, caption, key);
}

QAction* Tfrm_Dymo::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void Tfrm_Dymo::loadSettingsIntoControls()
{
    m_panel->load(m_settings);
    // Set here directly, so that the status bar shows the file from the start; later changes
    // arrive through fileChanged.
    m_fileStatus->setText(m_panel->fileEdit()->text());
}

void Tfrm_Dymo::takeSettingsFromControls()
{
    m_panel->take(m_settings);
}

bool Tfrm_Dymo::settingsPanelVisible() const
{
    // isHidden looks at the panel's own state, whereas isVisible would also be false while the
    // whole window is not yet shown.
    return !m_panel->isHidden();
}

// Without a given widget the printer box gets the focus. checkFor passes the control whose value
// is missing.
void Tfrm_Dymo::showSettingsPanel(QWidget* focus)
{
    m_panel->show();
    (focus ? focus : m_panel->printerBox())->setFocus();
}

// Lets a database error from opening the list pass to the caller, while recount reports its own.
void Tfrm_Dymo::open(const QString& cikkszam)
{
    m_model->openOrdered(m_model->orderColumn());
    HighlightColumn(m_grid, m_model->orderColumn());
    // The first row is chosen before the search, so there is a current row even when no item
    // number was given.
    m_grid->setCurrentRow(0);
    if (!cikkszam.isEmpty())
        m_grid->locate(QStringLiteral("cikkszam"), cikkszam);
    recount();
}

// Reads the list again in the same order after its data changed, and tries to stay on the given
// item.
void Tfrm_Dymo::reopen(const QString& cikkszam)
{
    // Taken before the query is opened again, while the grid still has its old position.
    const int row = m_grid->currentRow();
    m_model->openOrdered(m_model->orderColumn());
    // If the item is gone, the same row number is used, limited to the last row: row 9 of a list
    // now 8 rows long becomes row 7, counted from 0.
    if (cikkszam.isEmpty() || !m_grid->locate(QStringLiteral("cikkszam"), cikkszam))
        m_grid->setCurrentRow(qMin(row, m_model->rowCount() - 1));
    recount();
}

QString Tfrm_Dymo::currentItem() const
{
    return ValueToText(m_grid->currentValue(QStringLiteral("cikkszam")));
}

// Reads the total from the database instead of adding up rows. If that fails, the error is shown
// and the previous total stays.
void Tfrm_Dymo::recount()
{
    try {
        m_labelCount = LabelCounts::total();
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    updateStatus();
}

void Tfrm_Dymo::updateStatus()
{
    m_rowStatus->setText(m_grid->rowCounterText());
    m_countStatus->setText(QStringLiteral("Nyomtatandó cimkék száma: %1").arg(m_labelCount));
}

void Tfrm_Dymo::searchChanged(const QString& text)
{
    // Clearing the search field leaves the current row where it is.
    if (text.isEmpty())
        return;
    // The search looks in the column the list is ordered by, so a click on a column title also
    // changes what is searched. A negative result means no match, and the row stays.
    const int row = m_model->locatePrefix(m_model->columns().at(m_model->orderColumn()).field, text);
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

void Tfrm_Dymo::titleClicked(int column)
{
    // Remembered before the list is ordered anew, because the row number will belong to another
    // item afterwards.
    const QString item = currentItem();
    try {
        m_model->openOrdered(column);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    // Asks the model for its order column again instead of relying on the clicked one.
    HighlightColumn(m_grid, m_model->orderColumn());
    if (item.isEmpty() || !m_grid->locate(QStringLiteral("cikkszam"), item))
        m_grid->setCurrentRow(0);
    updateStatus();
    m_search->setFocus();
    m_search->selectAll();
}

void Tfrm_Dymo::goToSearch()
{
    m_search->setFocus();
    m_search->selectAll();
}

// Opens the count editor of the current row with the typed digit in place of the stored count.
void Tfrm_Dymo::editCount(const QString& firstDigit)
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, m_model->countColumn());
    // The cast relies on the constructor having set a CountDelegate for this column; another
    // delegate there would make it invalid.
    auto* delegate = static_cast<CountDelegate*>(m_grid->itemDelegateForColumn(m_model->countColumn()));
    // Must come before edit, which creates the editor and has setEditorData use up this text.
    delegate->setStartText(firstDigit);
    m_grid->setCurrentIndex(index);
    m_grid->edit(index);
    // The view selects a new editor's text; the first digit must stay with
    // the cursor after it.
    if (auto* editor = qobject_cast<QLineEdit*>(focusWidget()); editor && editor->objectName() == QStringLiteral("edCimkeDb")) {
        editor->deselect();
        editor->end(false);
    }
}

bool Tfrm_Dymo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the search field moves to the grid. Returning true ends the event here, so that
        // it does not also press a default button of the dialog.
        if (watched == m_search && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_grid->setFocus();
            return true;
        }
        // Digits typed on the grid are the row's label count; letters
        // still search.
        if (watched == m_grid && QApplication::focusWidget() == m_grid
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && key->text().size() == 1
            && key->text().at(0).isDigit()) {
            editCount(key->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Decides whether a job may start, using the values now in the panel. With needPrinterFile false
// only a missing label count refuses it. After a refusal for a missing printer or file, the panel
// opens with the focus on that field.
bool Tfrm_Dymo::checkFor(bool needPrinterFile, LabelJobs::Job job)
{
    // LabelJobs::check reads m_settings, so the panel's values have to be there first.
    takeSettingsFromControls();
    const LabelJobs::Check check = LabelJobs::check(m_settings, m_labelCount, job);
    if (check == LabelJobs::Check::Ok || (!needPrinterFile && check != LabelJobs::Check::NoLabels))
        return true;
    ShowError(LabelJobs::checkMessage(check));
    if (check == LabelJobs::Check::NoPrinter)
        showSettingsPanel(m_panel->printerBox());
    else if (check == LabelJobs::Check::NoFile)
        showSettingsPanel(m_panel->fileEdit());
    return false;
}

void Tfrm_Dymo::editItem()
{
    const QString item = currentItem();
    if (item.isEmpty())
        return;
    EditCikkszam(item);
    try {
        // The item may have been changed in its own window, so the list is read again and the item
        // looked up by its number.
        reopen(item);
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void Tfrm_Dymo::resetCounts()
{
    try {
        LabelCounts::resetAll();
        // The counts on screen are old after the reset, so the list is read again; the current
        // item keeps its place and recount renews the total.
        reopen(currentItem());
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void Tfrm_Dymo::printDymo()
{
    // checkFor judges by m_labelCount, so the total is read afresh first.
    recount();
    if (!checkFor(true, LabelJobs::Job::Dymo))
        return;
    const QString item = currentItem();
    try {
        QString error;
        // With the Dymo command line present the job goes through a batch file; otherwise the
        // labels are printed from here.
        if (LabelJobs::hasDymoCommandLine()) {
            if (!LabelJobs::runDymoBatch(m_settings, AppPaths::rootFolder(), &error))
                ShowError(QStringLiteral("A dymo.bat nem írható: ") + error);
        } else {
            const QPrinterInfo info = QPrinterInfo::printerInfo(m_settings.printer);
            // The printer's default page, in millimetres, is passed on as the label size. A
            // printer name the system does not know gives an empty size.
            const QSizeF page = info.isNull() ? QSizeF() : info.defaultPageSize().size(QPageSize::Millimeter);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The destructor restores the cursor on a normal end and also when an SqlError leaves
            // the block, in both cases before a message is shown.
            struct Restore {
                ~Restore() { QApplication::restoreOverrideCursor(); }
            } restore;
            LabelJobs::printDymoLabels(m_settings, page);
        }
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    // Printing must not cost the user their place, so the item noted before the job is looked up
    // again.
    if (!item.isEmpty())
        m_grid->locate(QStringLiteral("cikkszam"), item);
}

void Tfrm_Dymo::printZebra()
{
    recount();
    if (!checkFor(true))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    int jobs = 0;
    try {
        jobs = LabelJobs::printZebra(m_settings, {}, &error);
    } catch (const SqlError& e) {
        error = e.message();
    }
    QApplication::restoreOverrideCursor();
    // A negative job count means the template file could not be read. A database error leaves jobs
    // at 0 and is shown by the second branch with its own text.
    if (jobs < 0)
        ShowError(QStringLiteral("A címke file nem olvasható: ") + error);
    else if (!error.isEmpty())
        ShowError(error);
}

void Tfrm_Dymo::printA4()
{
    // The A4 window works on m_settings itself, so what it changes is still there when done saves
    // the settings.
    takeSettingsFromControls();
    ShowCimkeNyom(m_settings, this);
}

void Tfrm_Dymo::saveCsv()
{
    recount();
    // The export needs labels but neither a printer nor a template, so the count is tested here
    // directly and not through checkFor.
    if (m_labelCount <= 0) {
        ShowError(LabelJobs::checkMessage(LabelJobs::Check::NoLabels));
        return;
    }
    takeSettingsFromControls();
    QFileDialog dlg(this, QStringLiteral("Tikett file mentése"), m_lastCsv,
                    QStringLiteral("Szöveges állományok (*.txt)"));
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    if (!m_lastCsv.isEmpty())
        dlg.selectFile(m_lastCsv);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    // Kept as the suggested name for the next export from this window.
    m_lastCsv = dlg.selectedFiles().first();
    const QString item = currentItem();
    try {
        QString error;
        if (!LabelJobs::saveCsv(m_settings, m_lastCsv, &error))
            ShowError(QStringLiteral("A file mentése nem sikerült: ") + error);
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    if (!item.isEmpty())
        m_grid->locate(QStringLiteral("cikkszam"), item);
}

// Runs however the dialog is closed. The panel's values are taken before saving, or the last
// changes to printer, file and ticks would be lost.
void Tfrm_Dymo::done(int result)
{
    takeSettingsFromControls();
    m_model->close();
    m_settings.save(AppPaths::ini());
    QDialog::done(result);
}

void ShowLabelWindow(const QString& cikkszam)
{
    Tfrm_Dymo window(QApplication::activeWindow());
    try {
        window.open(cikkszam);
    } catch (const SqlError& e) {
        ShowError(e.message());
        // If the list cannot be opened, the window is never shown. done does not run then, so the
        // settings file is not written.
        return;
    }
    window.exec();
}
