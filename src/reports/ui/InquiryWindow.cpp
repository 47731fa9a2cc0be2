/*
 * Provides the common window of the inquiries: a grid over a query, a header, a toolbar and a row
 * counter. reopen() runs the model's statement but fetches just the first rows, so the window
 * fills quickly; a timer then fetches the rest in short bursts between events. The timer and the
 * model's reading state belong together: reopen() and readAllRows() stop the timer before they
 * touch the query. The model's SQL and columns must be set before the first reopen().
 */
#include "reports/ui/InquiryWindow.h"

#include "base/Prompter.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"
#include "reports/InquiryQueries.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

GridColumn InquiryColumn(const QString& field, const QString& title, const QString& format, Qt::Alignment alignment)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.format = format;
    c.alignment = alignment;
    return c;
}

// The child objects get this window as their parent, so Qt deletes them with it.
InquiryWindow::InquiryWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , m_model(new QueryModel(this))
    , m_grid(new DataGrid(this))
    , m_caption(new QLabel(this))
    , m_header(new QLabel(this))
    , m_toolBar(new QToolBar(this))
    , m_status(new QStatusBar(this))
    , m_counter(new QLabel(this))
    , m_reader(new QTimer(this))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    m_caption->setObjectName(QStringLiteral("Label1"));
    m_caption->hide();
    m_header->setObjectName(QStringLiteral("Panel1"));
    // The item or worker shown, no designed text (the language file keeps
    // off it, as off the status bar's counter).
    m_header->setProperty("languageSkip", true);
    QFont big = m_header->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    for (QLabel* l : {m_caption, m_header}) {
        l->setMargin(4);
        l->setFont(big);
    }
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_counter->setObjectName(QStringLiteral("StatusPanel0"));
    m_counter->setProperty("languageSkip", true);
    m_status->addWidget(m_counter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(m_caption);
    header->addWidget(m_header, 1);
    layout->addLayout(header);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);

    m_grid->setQueryModel(m_model);
    // The counter depends on the current row and on the number of rows read, so it is refreshed
    // when the row changes, when the model is reset and each time background reading adds rows.
    connect(m_grid, &DataGrid::currentRowChanged, this, &InquiryWindow::updateStatus);
    connect(m_model, &QAbstractItemModel::modelReset, this, &InquiryWindow::updateStatus);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &InquiryWindow::updateStatus);
    connect(m_model, &QueryModel::readFailed, this, [this](const QString& message) {
        // Stopped before the message appears, so the timer does not go on reading while the
        // message is shown.
        m_reader->stop();
        ShowError(message);
    });
    // A Qt timer with interval 0 fires whenever the event loop has nothing else waiting, so
    // reading gives way to keys and the mouse.
    m_reader->setInterval(0);
    connect(m_reader, &QTimer::timeout, this, &InquiryWindow::readOn);
    resize(720, 460);
    KeepWindowBounds(this);
}

void InquiryWindow::setHeaderCaption(const QString& caption)
{
    m_caption->setText(caption);
    // An empty caption hides its label, which leaves the whole line to the header.
    m_caption->setVisible(!caption.isEmpty());
}

QAction* InquiryWindow::addInquiryAction(const QString& name, const QString& caption, const QKeySequence& key,
                                         const QString& hint)
{
    QAction* a = AddWindowAction(this, name, caption, key, m_toolBar);
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    return a;
}

// Looks the action up among the window's children by object name; the result is null if there is
// none of that name.
QAction* InquiryWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QString InquiryWindow::rowCounterText() const
{
    return m_grid->rowCounterText();
}

// Replaces the ORDER BY of the model's statement with what orderOf returns for the column's field,
// then runs it again. A column outside the list is ignored, and the highlight moves just when the
// reopening worked. No key is passed, so the first row becomes the current one.
void InquiryWindow::sortByTitle(int column, QString (*orderOf)(const QString& field))
{
    const QList<GridColumn>& cols = m_model->columns();
    if (column < 0 || column >= cols.size())
        return;
    SetOrderByClause(m_model->sqlLines(), orderOf(cols.at(column).field));
    if (reopen())
        HighlightColumn(m_grid, column);
}

// An invalid key means that no row is looked for. Returns false if the statement could not be
// opened; a key that is not found is no failure.
bool InquiryWindow::reopen(const QString& keyField, const QVariant& key)
{
    m_reader->stop();
    try {
        m_model->openIncremental(InquiryQueries::kFirstScreenRows);
    } catch (const SqlError& e) {
        ShowError(e.message());
        updateStatus();
        return false;
    }
    // The key is first sought among the rows already fetched. Only if it is missing there and more
    // rows are waiting are all of them read, so the usual case stays fast.
    bool found = key.isValid() && m_grid->locate(keyField, key);
    if (key.isValid() && !found && m_model->isReading() && readAllRows())
        found = m_grid->locate(keyField, key);
    // Without a key, or when its row is gone, the first row becomes the current one.
    if (!found)
        m_grid->setCurrentRow(0);
    // Until its last row is read the statement holds a read lock that keeps
    // the other seats from posting, so the rest is read on at once.
    if (m_model->isReading())
        m_reader->start();
    updateStatus();
    return true;
}

// Reads batches of 500 rows until 40 ms have passed, then returns with the timer still running, so
// that waiting events get their turn. If a batch takes 15 ms, the checks come at 15, 30 and 45 ms
// and the call ends after three batches, or 1500 rows. The timer is stopped once there is nothing
// more to read.
void InquiryWindow::readOn()
{
    QElapsedTimer clock;
    clock.start();
    try {
        while (m_model->readMore(500))
            if (clock.elapsed() >= 40)
                return;
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    m_reader->stop();
}

// Fetches the remaining rows in one go, for callers that need the full result. True means that
// nothing is left to read, also when that was so before the call; after false the grid may hold
// just part of the rows.
bool InquiryWindow::readAllRows()
{
    m_reader->stop();
    if (!m_model->isReading())
        return true;
    try {
        m_model->readAll();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
    return true;
}

void InquiryWindow::updateStatus()
{
    m_counter->setText(rowCounterText());
}

void InquiryWindow::showEvent(QShowEvent* event)
{
    // Applied at each showing, before the base class handles the event, so the font size is in
    // place by then.
    DialogBehaviour::applyFontSize(this);
    QDialog::showEvent(event);
}
