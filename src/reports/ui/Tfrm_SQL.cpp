/*
 * Runs SQL typed into an editor and shows the outcome in the same window. run() drops the previous
 * result and then chooses a path: a query opens in m_result and the m_reader timer reads the
 * remaining rows in slices, while a script runs statement by statement with a progress bar and an
 * error list. The script path pumps events, so m_running blocks a second run and the file actions
 * meanwhile, and a request to close is kept in m_closeAsked until the script has stopped. Closing
 * stops the reader and closes the result before it rolls back a transaction still open.
 */
#include "reports/ui/Tfrm_SQL.h"

#include "base/AppPaths.h"
#include "base/CodePage.h"
#include "base/Prompter.h"
#include "base/TBeall.h"
#include "base/ui/Artwork.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"
#include "reports/FreeQuery.h"
#include "reports/ReportCsvExport.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Rows the result grid shows at once; the rest are read in slices short
// enough to keep the window answering.
constexpr int kFirstRows = 200;
// A timer tick reads in batches of this many rows and stops after the batch that reaches kSliceMs.
// With batches of 15 ms the clock shows 15, 30 and 45, so the tick ends after three batches, 6000
// rows.
constexpr int kSliceRows = 2000;
constexpr int kSliceMs = 40;
constexpr int kColumnWidth = 64;
}

Tfrm_SQL::Tfrm_SQL(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_SQL"));
    setWindowTitle(QStringLiteral("SQL lekérdezés"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(820, 560);
    m_result = new QueryModel(this);
    m_reader = new QTimer(this);
    // A zero interval fires whenever the event loop has nothing else waiting, so reading goes on
    // as fast as the window allows while clicks and repaints still get their turn.
    m_reader->setInterval(0);
    connect(m_reader, &QTimer::timeout, this, &Tfrm_SQL::readOn);
    // The model can also report a failure by signal. The actions are refreshed because "Export"
    // depends on whether the result is still open.
    connect(m_result, &QueryModel::readFailed, this, [this](const QString& message) {
        addError(QStringLiteral("Hiba: ") + message);
        updateActions();
    });
    // The order matters: buildLayout() and updateActions() look the actions up by name, so
    // buildActions() has to come first.
    buildActions();
    buildLayout();
    updateActions();
    DialogBehaviour::applyFontSize(this);
    KeepWindowBounds(this);
}

Tfrm_SQL::~Tfrm_SQL()
{
    // The child objects are deleted only after this body, by the base classes, so the timer and
    // the model can still be used here.
    m_reader->stop();
    m_result->close();
    // No transaction of the free query outlives its window, however the
    // window goes.
    if (FreeQuery::InsideTransaction()) {
        // An exception leaving a destructor would end the program, so a failed rollback is
        // swallowed here. closeEvent() and reject() are the places that tell the user.
        try {
            FreeQuery::EndTransaction(false);
        } catch (const SqlError&) {
        }
    }
}

void Tfrm_SQL::buildActions()
{
    const auto add = [this](const char* name, const QString& caption, const QKeySequence& key, const char* icon) {
        QAction* a = AddWindowAction(this, QString::fromLatin1(name), caption, key);
        a->setIcon(Artwork::icon(QString::fromLatin1(icon)));
        return a;
    };
    connect(add("aUj", QStringLiteral("Új SQL file"), QKeySequence(Qt::CTRL | Qt::Key_N), "new"),
            &QAction::triggered, this, &Tfrm_SQL::newText);
    connect(add("aMegnyit", QStringLiteral("Megnyit"), QKeySequence(Qt::CTRL | Qt::Key_O), "edit"),
            &QAction::triggered, this, &Tfrm_SQL::open);
    connect(add("aMent", QStringLiteral("Mentés"), QKeySequence(Qt::CTRL | Qt::Key_S), "archive"),
            &QAction::triggered, this, &Tfrm_SQL::save);
    connect(add("aExport", QStringLiteral("Export"), QKeySequence(Qt::CTRL | Qt::Key_E), "excel"),
            &QAction::triggered, this, &Tfrm_SQL::exportResult);
    connect(add("aFuttat", QStringLiteral("Futtat"), QKeySequence(Qt::Key_F5), "sql"),
            &QAction::triggered, this, &Tfrm_SQL::run);
    connect(add("aBezar", QStringLiteral("Bezár"), QKeySequence(), "exit"), &QAction::triggered, this, &QDialog::close);
}

QAction* Tfrm_SQL::action(const QString& name) const
{
    // Gives null for a name that isn't there. A name used here or in updateActions() has to match
    // one passed to add() in buildActions().
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void Tfrm_SQL::buildLayout()
{
    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("mmSQL"));
    QMenu* file = menus->addMenu(QStringLiteral("Fájl"));
    file->setObjectName(QStringLiteral("mFajl"));
    file->addActions({action(QStringLiteral("aUj")), action(QStringLiteral("aMegnyit")), action(QStringLiteral("aMent")),
                      action(QStringLiteral("aExport"))});
    file->addSeparator();
    file->addAction(action(QStringLiteral("aBezar")));
    QMenu* sql = menus->addMenu(QStringLiteral("SQL"));
    sql->setObjectName(QStringLiteral("mSQL"));
    sql->addAction(action(QStringLiteral("aFuttat")));

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbSQL"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addActions({action(QStringLiteral("aUj")), action(QStringLiteral("aMegnyit")), action(QStringLiteral("aMent"))});
    tools->addSeparator();
    tools->addAction(action(QStringLiteral("aFuttat")));
    tools->addAction(action(QStringLiteral("aExport")));
    tools->addSeparator();
    tools->addAction(action(QStringLiteral("aBezar")));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcSQL"));
    m_editor = new QsciScintilla;
    m_editor->setObjectName(QStringLiteral("memSQL"));
    // setLexer() doesn't take ownership, so the lexer gets the editor as its parent and is deleted
    // with it.
    auto* lexer = new QsciLexerSQL(m_editor);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(10);
    lexer->setDefaultFont(mono);
    // Without a style number setFont() covers every style of the lexer, so keywords and comments
    // use the same font as plain text.
    lexer->setFont(mono);
    m_editor->setLexer(lexer);
    m_editor->setUtf8(true);
    m_editor->setMarginType(0, QsciScintilla::NumberMargin);
    // The margin is made as wide as this text, which leaves room for line numbers of five digits.
    m_editor->setMarginWidth(0, QStringLiteral("00000"));
    m_editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    m_editor->setAutoIndent(true);
    // With this policy the context menu consists of the widget's own actions, in the order they
    // are added below.
    m_editor->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_editor->addActions({action(QStringLiteral("aFuttat")), action(QStringLiteral("aUj")),
                          action(QStringLiteral("aMegnyit")), action(QStringLiteral("aMent"))});
    auto* sqlPage = new QWidget;
    sqlPage->setObjectName(QStringLiteral("tsSQL"));
    auto* sqlLayout = new QVBoxLayout(sqlPage);
    sqlLayout->setContentsMargins(0, 0, 0, 0);
    sqlLayout->addWidget(m_editor);
    m_pages->addTab(sqlPage, QStringLiteral("SQL"));

    m_resultPage = new QWidget;
    m_resultPage->setObjectName(QStringLiteral("tsEredmeny"));
    m_grid = new DataGrid(m_resultPage);
    m_grid->setObjectName(QStringLiteral("dbgEredmeny"));
    m_grid->setQueryModel(m_result);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addAction(action(QStringLiteral("aExport")));
    auto* resultLayout = new QVBoxLayout(m_resultPage);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->addWidget(m_grid);
    m_pages->addTab(m_resultPage, QStringLiteral("Eredmény"));

    m_errorPanel = new QWidget(this);
    m_errorPanel->setObjectName(QStringLiteral("pnlHibalista"));
    auto* head = new QLabel(QStringLiteral("hibalista"), m_errorPanel);
    head->setObjectName(QStringLiteral("lHibalista"));
    auto* closeList = new QToolButton(m_errorPanel);
    closeList->setObjectName(QStringLiteral("bHibalistaBezar"));
    closeList->setText(QStringLiteral("×"));
    closeList->setToolTip(QStringLiteral("Bezár"));
    closeList->setAutoRaise(true);
    // The button only hides the panel. The lines stay in the list until the next run() clears it,
    // and a further error brings the panel back with the earlier ones.
    connect(closeList, &QToolButton::clicked, m_errorPanel, &QWidget::hide);
    m_errorList = new QListWidget(m_errorPanel);
    m_errorList->setObjectName(QStringLiteral("lbHibalista"));
    m_errorList->setMaximumHeight(110);
    auto* headRow = new QHBoxLayout;
    headRow->addWidget(head);
    headRow->addStretch(1);
    headRow->addWidget(closeList);
    auto* errorLayout = new QVBoxLayout(m_errorPanel);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->addLayout(headRow);
    errorLayout->addWidget(m_errorList);
    m_errorPanel->hide();

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbFuttat"));
    m_progress->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setMenuBar(menus);
    layout->addWidget(tools);
    // The stretch factor gives the pages all the extra height, so the error list and the progress
    // bar take room only while they are shown.
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_errorPanel);
    layout->addWidget(m_progress);
    m_editor->setFocus();
}

QStringList Tfrm_SQL::errors() const
{
    QStringList out;
    for (int i = 0; i < m_errorList->count(); ++i)
        out << m_errorList->item(i)->text();
    return out;
}

bool Tfrm_SQL::errorListShown() const
{
    // isVisible() would also be false while the window itself isn't on screen; isHidden() tells
    // only whether the panel was hidden.
    return !m_errorPanel->isHidden();
}

void Tfrm_SQL::addError(const QString& line)
{
    m_errorList->addItem(line);
    m_errorList->scrollToBottom();
    m_errorPanel->show();
}

void Tfrm_SQL::updateActions()
{
    // "Export" needs an open result as well as an idle window. "Bezár" is not among the actions
    // switched here: it stays enabled during a script, so that the user can ask for it to stop.
    action(QStringLiteral("aExport"))->setEnabled(!m_running && m_result->isOpen());
    for (const char* name : {"aUj", "aMegnyit", "aMent", "aFuttat"})
        action(QString::fromLatin1(name))->setEnabled(!m_running);
}

void Tfrm_SQL::run()
{
    // runScript() processes events while it works, so a call can arrive here before the first one
    // has returned.
    if (m_running)
        return;
    m_errorList->clear();
    m_errorPanel->hide();
    // The timer stops before the result closes, so that no tick tries to read from a closed model.
    m_reader->stop();
    m_result->close();
    // The chosen text also decides the path: a single SELECT marked inside a longer script opens
    // in the grid, although the whole text would run as a script.
    const QString text = m_editor->hasSelectedText() ? m_editor->selectedText() : m_editor->text();
    if (FreeQuery::IsQuery(text))
        runQuery(text);
    else
        runScript(text);
    updateActions();
}

void Tfrm_SQL::runQuery(const QString& text)
{
    m_result->setSql(text.trimmed());
    QString refusal;
    try {
        // The sandbox exists only inside the outer try block. Its refusal text has to be copied in
        // the inner catch, because the outer one is reached after the sandbox has been destroyed.
        FreeQuery::Sandbox sandbox;
        try {
            m_result->openIncremental(kFirstRows);
        } catch (const SqlError&) {
            refusal = sandbox.refusal();
            throw;
        }
        // The timer is needed only when the first 200 rows weren't the whole result; a shorter one
        // is complete at this point.
        if (m_result->isReading())
            m_reader->start();
    } catch (const SqlError& e) {
        // A refusal by the sandbox takes precedence over the text made from the exception.
        addError(QStringLiteral("Hiba: ") + (refusal.isEmpty() ? FreeQuery::StatementErrorText(e) : refusal));
    }
    m_pages->setCurrentWidget(m_resultPage);
    for (int c = 0; c < m_result->columnCount(); ++c)
        m_grid->setColumnWidth(c, kColumnWidth);
}

// Each call is one tick of m_reader. The early return leaves the timer running, so the next tick
// reads on; the end of the rows and an error both fall through to stop().
void Tfrm_SQL::readOn()
{
    // A slice of rows at a time: the grid fills while the window answers,
    // and the statement's read lock goes as soon as the last row is in.
    QElapsedTimer clock;
    clock.start();
    try {
        while (m_result->readMore(kSliceRows))
            if (clock.elapsed() >= kSliceMs)
                return;
    } catch (const SqlError& e) {
        addError(QStringLiteral("Hiba: ") + FreeQuery::StatementErrorText(e));
    }
    m_reader->stop();
}

void Tfrm_SQL::runScript(const QString& text)
{
    const QStringList statements = FreeQuery::SplitForStore(text);
    m_running = true;
    updateActions();
    // A range of 0 to 0 would turn the bar into a busy indicator, so a text without statements
    // gets 0 to 1.
    m_progress->setRange(0, qMax(1, int(statements.size())));
    m_progress->setValue(0);
    m_progress->show();
    const FreeQuery::ScriptResult result = FreeQuery::RunScript(
        statements,
        [this](int done, int) {
            m_progress->setValue(done);
            // Lets the window repaint and a click on "Bezár" arrive between statements. The click
            // sets m_closeAsked, and the value returned next tells RunScript() to stop.
            QCoreApplication::processEvents();
            return !m_closeAsked;
        },
        [this](const QString& line) { addError(line); });
    // This has to be reset before the close() below, or closeEvent() would put the closing off
    // again.
    m_running = false;
    m_progress->hide();
    updateActions();
    // The close that was put off happens now. The commit question and the closing messages are
    // skipped, since closeEvent() rolls back whatever is still open.
    if (m_closeAsked) {
        close();
        return;
    }
    // A transaction left open would keep every other seat from writing and
    // take this seat's later changes down with it at exit.
    if (FreeQuery::InsideTransaction()) {
        // "No" rolls the transaction back, so after either answer the script's transaction is
        // ended unless EndTransaction() fails.
        const bool commit = AskYesNo(FreeQuery::OpenTransactionQuestion(), QStringLiteral("Megerősítés"));
        try {
            FreeQuery::EndTransaction(commit);
        } catch (const SqlError& e) {
            addError(QStringLiteral("SQL hiba: ") + e.message());
        }
    }
    // An empty list is told apart first, as it would otherwise count as a script without errors.
    // With five statements run and two errors the second message reads "5 utasításból 2 hibás".
    if (statements.isEmpty())
        ShowInfo(QStringLiteral("Nincs futtatható utasítás: a szöveg üres, vagy csak megjegyzés."));
    else if (!result.errors.isEmpty())
        ShowInfo(QStringLiteral("SQL futtatás kész: %1 utasításból %2 hibás, lásd a hibalistát.")
                     .arg(result.run)
                     .arg(result.errors.size()));
    else
        ShowInfo(QStringLiteral("SQL futtatás kész."));
}

// Called by closeEvent() and reject() after the result is closed. A failure is shown but doesn't
// hold up the closing, and nothing is said when no transaction is open.
void Tfrm_SQL::rollBackLeftOpen()
{
    if (!FreeQuery::InsideTransaction())
        return;
    try {
        FreeQuery::EndTransaction(false);
        ShowInfo(FreeQuery::RolledBackAtCloseText());
    } catch (const SqlError& e) {
        ShowError(QStringLiteral("A nyitva maradt tranzakció visszavonása nem sikerült.\r\n") + e.message());
    }
}

void Tfrm_SQL::newText()
{
    m_editor->clear();
}

QString Tfrm_SQL::sqlFolder()
{
    const QString folder = AppPaths::rootSubfolder(QStringLiteral("SQL"));
    // Creates the folder on first use, with any parents it lacks; an existing folder is left as it
    // is.
    QDir().mkpath(folder);
    return folder;
}

void Tfrm_SQL::open()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("SQL megnyitás"), sqlFolder(),
                                                      QStringLiteral("SQL állományok (*.sql)"));
    if (!file.isEmpty())
        loadFile(file);
}

void Tfrm_SQL::save()
{
    const QString proposed = m_fileName.isEmpty() ? sqlFolder() : QDir(sqlFolder()).filePath(QFileInfo(m_fileName).fileName());
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("SQL mentése"), proposed,
                                                      QStringLiteral("SQL file-ok (*.sql)"));
    if (!file.isEmpty())
        saveFile(file);
}

bool Tfrm_SQL::loadFile(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("A fájl nem nyitható meg: ") + QDir::toNativeSeparators(file));
        return false;
    }
    const QByteArray bytes = f.readAll();
    // Scripts saved on older Windows desks are in code page 1250.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // UTF-8 is tried first because text in code page 1250 with accented letters rarely forms valid
    // UTF-8. The byte E1 followed by a plain letter is an error there, for example, and is then
    // read as "á". Plain ASCII gives the same text either way.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = CodePage::fromCp1250(bytes);
    m_editor->setText(text);
    m_fileName = file;
    return true;
}

bool Tfrm_SQL::saveFile(const QString& file)
{
    QSaveFile f(file);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // at any of the three steps leaves the earlier file as it was. The text goes out as UTF-8,
    // which loadFile() tries first.
    if (!f.open(QIODevice::WriteOnly) || f.write(m_editor->text().toUtf8()) < 0 || !f.commit()) {
        ShowError(QStringLiteral("A fájl nem menthető: ") + QDir::toNativeSeparators(file));
        return false;
    }
    m_fileName = file;
    return true;
}

void Tfrm_SQL::exportResult()
{
    if (!m_result->isOpen())
        return;
    // readAll() fetches the remaining rows in one go, so the background reading has no more work
    // and must not run beside it.
    m_reader->stop();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_result->readAll();
        // Override cursors are stacked, so the one set above has to be taken off on both the
        // normal and the failing path.
        QApplication::restoreOverrideCursor();
    } catch (const SqlError& e) {
        QApplication::restoreOverrideCursor();
        addError(QStringLiteral("Hiba: ") + FreeQuery::StatementErrorText(e));
    }
    ExportReportDataset(*m_result, SuggestedReportCsvFile());
}

// QDialog::closeEvent() calls reject() on a visible dialog, so the steps below run a second time
// there. That does no harm: the timer is stopped, the result closed and normally no transaction is
// left.
void Tfrm_SQL::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        // The script stops after the statement under way; the window
        // closes then.
        m_closeAsked = true;
        event->ignore();
        return;
    }
    m_reader->stop();
    m_result->close();
    rollBackLeftOpen();
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the running check and the clean-up are needed here
// too. While a script runs the request is only noted, and runScript() closes the window
// afterwards.
void Tfrm_SQL::reject()
{
    if (m_running) {
        m_closeAsked = true;
        return;
    }
    m_reader->stop();
    m_result->close();
    rollBackLeftOpen();
    QDialog::reject();
}

void ShowFreeQuery(QWidget* parent)
{
    // The right is checked before the window is built, so a refused user gets the message and no
    // dialog.
    if (!Beall().rendszergazda) {
        ShowError(QStringLiteral("Nincs jogosultság a művelethez."));
        return;
    }
    Tfrm_SQL dlg(parent);
    dlg.exec();
}
