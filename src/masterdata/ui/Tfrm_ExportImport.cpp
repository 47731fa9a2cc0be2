/*
 * Shows workers and groups in a grid above a sample of the exchange file, and starts the import,
 * export and printing of that data. ShowWorkerInterface() opens the list first and runs the dialog
 * only if that succeeded. The toolbar actions and the grid's title clicks then work on one shared
 * query model: an import closes it and opens it again, a sort rewrites its ordering and reopens
 * it, and done() closes it for the last time.
 */
#include "masterdata/ui/Tfrm_ExportImport.h"

#include "base/Prompter.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"
#include "export/ui/ExportEntries.h"
#include "masterdata/WorkerImport.h"
#include "reports/ui/PrintGrid.h"
#include "store/QueryModel.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
GridColumn column(const char* field, const QString& title)
{
    GridColumn c;
    c.field = QString::fromLatin1(field);
    c.title = title;
    return c;
}
} // namespace

Tfrm_ExportImport::Tfrm_ExportImport(QWidget* parent)
    : QDialog(parent)
    , m_model(new QueryModel(this))
    , m_grid(new DataGrid(this))
    , m_sample(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frm_ExportImport"));
    setWindowTitle(QStringLiteral("Dolgozói adatok interface"));
    setSizeGripEnabled(true);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_sample->setObjectName(QStringLiteral("Memo1"));
    m_sample->setReadOnly(true);
    // The sample is a marker line, the header line and the sample lines, joined by line breaks.
    // The header and rows come from functions, so this window holds no file layout of its own.
    m_sample->setPlainText(QStringLiteral("--- *** MINTA ÁLLOMÁNY *** ---\n") + WorkerFileHeader() + QLatin1Char('\n')
                           + WorkerFileSample().join(QLatin1Char('\n')));

    // The statement is stored as separate lines, the form in which sortBy() later hands it to
    // SetOrderByClause().
    m_model->setSqlLines(WorkerInterfaceSql().split(QLatin1Char('\n')));
    m_model->setColumns({column("dolgozo_nev", QStringLiteral("dolgozó")), column("dolgozo_azon", QStringLiteral("azonosító")),
                         column("uzem", QStringLiteral("üzem")), column("muszak", QStringLiteral("műszak")),
                         column("telefon", QStringLiteral("telefon")), column("beosztas", QStringLiteral("beosztás")),
                         column("csoport", QStringLiteral("csoport")), column("ktgh", QStringLiteral("ktgh")),
                         column("felelos", QStringLiteral("felelős")), column("emil", QStringLiteral("emil"))});
    m_grid->setQueryModel(m_model);
    connect(m_grid, &DataGrid::titleClicked, this, &Tfrm_ExportImport::sortBy);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_grid, 3);
    pageLayout->addWidget(m_sample, 1);
    pages->addTab(page, QStringLiteral("Dolgozók/csoportok"));

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates an action on this window and on the toolbar. The lambda captures locals by
    // reference, so it may be used only inside this constructor; the slots connected below capture
    // just this.
    auto add = [&](const char* name, const QString& caption, const QKeySequence& key) {
        return AddWindowAction(this, QString::fromLatin1(name), caption, key, toolBar);
    };
    connect(add("aImport", QStringLiteral("Adatok betöltése"), QKeySequence(Qt::CTRL | Qt::Key_B)),
            &QAction::triggered, this, &Tfrm_ExportImport::importChosenFile);
    connect(add("aExport", QStringLiteral("Adatok exportja"), QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, &Tfrm_ExportImport::exportData);
    connect(add("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered,
            this, [this] { printGrid(false); });
    connect(add("aNyomtatKep", QStringLiteral("Nyomtatási kép"), QKeySequence(Qt::CTRL | Qt::Key_K)),
            &QAction::triggered, this, [this] { printGrid(true); });
    connect(add("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape)), &QAction::triggered, this,
            &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(toolBar);
    layout->addWidget(pages, 1);
    resize(760, 520);
    DialogBehaviour::install(this);
    KeepWindowBounds(this);
}

// Lets an SqlError through to the caller, unlike reopen(), so that a failed first opening can stop
// the window from being shown. The highlight and the column widths are set here once; later
// reopenings leave the widths alone.
void Tfrm_ExportImport::openList()
{
    m_model->open();
    HighlightColumnByField(m_grid, QStringLiteral("dolgozo_nev"));
    m_grid->fitColumns();
    m_grid->setCurrentRow(0);
}

// Runs the query again while the window is in use. An SqlError is shown and not passed on, so
// sortBy() and importFile() carry on after a failure. The selection goes back to the first row,
// whichever row was current before.
void Tfrm_ExportImport::reopen()
{
    try {
        m_model->open();
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    m_grid->setCurrentRow(0);
}

void Tfrm_ExportImport::sortBy(int column)
{
    if (column < 0 || column >= m_model->columns().size())
        return;
    const QString field = m_model->columns().at(column).field;
    // Fields with a width in the dolgozo table are sorted by the Hungarian collation, others by
    // their bare name. For felelos, a width of 30 would give "felelos COLLATE " followed by the
    // collation's name, and a width of 0 just "felelos".
    SetOrderByClause(m_model->sqlLines(), Schema::fieldWidth(QStringLiteral("dolgozo"), field) > 0
                                              ? field + QStringLiteral(" COLLATE ") + Schema::huCollation()
                                              : field);
    reopen();
    HighlightColumn(m_grid, column);
}

void Tfrm_ExportImport::importChosenFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Adatok betöltése"), QString(),
                                                      QStringLiteral("CSV file-ok (*.csv)"));
    // The file name is empty when the user cancels; the list then stays open and untouched.
    if (!file.isEmpty())
        importFile(file);
}

void Tfrm_ExportImport::importFile(const QString& fileName)
{
    // The grid's query is closed while the import runs and is opened again below, after a success
    // as well as after a reported error.
    m_model->close();
    bool done = false;
    try {
        ImportWorkerFile(fileName);
        done = true;
    } catch (const ImportError& e) {
        ShowError(e.message());
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    reopen();
    // The success message waits until the list has been reopened, so the user reads it with the
    // new rows already behind it. After an error only the error message appears.
    if (done)
        ShowInfo(QStringLiteral("File betöltés kész: ") + fileName);
}

void Tfrm_ExportImport::exportData()
{
    ExportGridDelimited(*m_model, m_grid, this);
}

void Tfrm_ExportImport::printGrid(bool preview)
{
    // The second argument is the reverse of preview: Nyomtat calls with false and passes true,
    // Nyomtatási kép calls with true and passes false.
    PrintGrid(m_grid, !preview, false, QString(), 8, QStringLiteral("Dolgozók/Csoportok"));
}

void Tfrm_ExportImport::done(int result)
{
    // Every way of closing a QDialog by accept or reject ends here. The flag makes sure that the
    // model is closed once, even if done() is called again.
    if (!m_closed) {
        m_closed = true;
        m_model->close();
    }
    QDialog::done(result);
}

void ShowWorkerInterface(QWidget* parent)
{
    Tfrm_ExportImport w(parent);
    try {
        w.openList();
    } catch (const SqlError& e) {
        ShowError(e.message());
        // Leaves before exec(), so after a failed opening the user sees the error message and no
        // empty window.
        return;
    }
    w.exec();
}
