/*
 * Builds the common list window and drives its search box, sort of filtering, row counter and
 * saved settings. Typed text reaches searchChanged, which either moves the current row or passes
 * the text to the virtual filter, depending on one mode flag. Model resets and row changes both
 * refresh the status bar, so the counter follows the grid without help from derived windows. The
 * object name is the settings section for placement and mode, and has to be set before either is
 * read.
 */
#include "masterdata/ui/BrowseDialog.h"

#include "base/TBeall.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "base/WindowPlacement.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

BrowseDialog::BrowseDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , m_model(new QueryModel(this))
    , m_grid(new DataGrid(this))
    , m_header(new QLabel(this))
    , m_toolBar(new QToolBar(this))
    , m_menu(new QMenu(this))
    , m_status(new QStatusBar(this))
    , m_headerLayout(new QHBoxLayout)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    m_header->setObjectName(QStringLiteral("Panel1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_headerLayout->addWidget(m_header);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(m_headerLayout);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);

    m_grid->setQueryModel(m_model);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });
    connect(m_grid, &DataGrid::titleClicked, this, &BrowseDialog::titleClicked);
    connect(m_grid, &DataGrid::currentRowChanged, this, &BrowseDialog::updateStatus);
    // A reopened list can change its row count without a change of current row, so the reset needs
    // its own connection.
    connect(m_model, &QAbstractItemModel::modelReset, this, &BrowseDialog::updateStatus);
    resize(600, 420);
}

void BrowseDialog::addSearchBox()
{
    // A second call is harmless to the layout: the existing box stays, and its signals are not
    // connected twice.
    if (m_search)
        return;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->installEventFilter(this);
    m_headerLayout->addWidget(m_search, 1);
    connect(m_search, &QLineEdit::textChanged, this, &BrowseDialog::searchChanged);
    connect(m_grid, &DataGrid::typeAhead, this, [this](const QString& ch) {
        // Focus gained by typing keeps the typed letter unselected, or the
        // next letter would replace it.
        m_search->setProperty("typingAhead", true);
        // The event filter reads the property while the focus event is delivered, so it has to be
        // set before this call and cleared after it.
        m_search->setFocus();
        m_search->setProperty("typingAhead", false);
        // Replaces whatever the box held, so typing in the grid starts a new search; the change
        // signal then runs it through searchChanged.
        m_search->setText(ch);
        m_search->setCursorPosition(int(ch.size()));
    });
}

void BrowseDialog::addModeButtons()
{
    m_hasModes = true;
    m_searchModeButton = new QToolButton(this);
    m_searchModeButton->setObjectName(QStringLiteral("sbKeres"));
    m_searchModeButton->setToolTip(QStringLiteral("Keresés mód"));
    m_searchModeButton->setText(QStringLiteral("K"));
    m_filterModeButton = new QToolButton(this);
    m_filterModeButton->setObjectName(QStringLiteral("sbSzur"));
    m_filterModeButton->setToolTip(QStringLiteral("Szűrés mód"));
    m_filterModeButton->setText(QStringLiteral("Sz"));
    for (QToolButton* b : {m_searchModeButton, m_filterModeButton}) {
        b->setCheckable(true);
        // Auto-exclusive buttons with the same parent release each other, so exactly one of the
        // two shows as pressed once one is checked.
        b->setAutoExclusive(true);
        m_headerLayout->addWidget(b);
    }
    // Under "k1" the value "I" means search mode, also when the key is absent; any other value
    // selects filter mode.
    m_filterMode = AppPaths::ini().readString(objectName(), QStringLiteral("k1"), QStringLiteral("I"))
        != QLatin1String("I");
    (m_filterMode ? m_filterModeButton : m_searchModeButton)->setChecked(true);
    connect(m_searchModeButton, &QToolButton::clicked, this, [this] { chooseMode(false); });
    connect(m_filterModeButton, &QToolButton::clicked, this, [this] { chooseMode(true); });
}

// Both directions end with an empty box and the focus in it. Checking a button from here does not
// emit clicked, so the button handlers do not call back into this method.
void BrowseDialog::chooseMode(bool filter)
{
    m_filterMode = filter;
    if (m_searchModeButton)
        (filter ? m_filterModeButton : m_searchModeButton)->setChecked(true);
    if (!m_search)
        return;
    if (filter) {
        // Emptying the box reopens the list without a text condition.
        if (m_search->text().isEmpty())
            this->filter(QString());
        else
            m_search->clear();
    } else {
        // The blocker keeps the clearing from reaching searchChanged, so the list is rebuilt only
        // by searchModeChosen. It lasts to the end of this branch.
        const QSignalBlocker block(m_search);
        m_search->clear();
        searchModeChosen();
    }
    m_search->setFocus();
}

QAction* BrowseDialog::addBrowseAction(const QString& name, const QString& caption, const QKeySequence& key,
                                       bool toolBar, bool menu)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // Belonging to the window itself keeps the shortcut working even for an action placed on
    // neither the tool bar nor the menu.
    addAction(a);
    if (toolBar)
        m_toolBar->addAction(a);
    if (menu)
        m_menu->addAction(a);
    return a;
}

QAction* BrowseDialog::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

// An invalid key skips the lookup and goes straight to the first row. When opening fails, the
// error is shown and false returned, with row and status left alone.
bool BrowseDialog::reopen(const QString& keyField, const QVariant& key)
{
    try {
        m_model->open();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
    if (!key.isValid() || !m_grid->locate(keyField, key))
        m_grid->setCurrentRow(0);
    updateStatus();
    return true;
}

QString BrowseDialog::statusText() const
{
    return m_grid->rowCounterText();
}

void BrowseDialog::updateStatus()
{
    m_status->showMessage(statusText());
}

void BrowseDialog::searchChanged(const QString& text)
{
    if (m_filterMode) {
        filter(text);
        return;
    }
    // An emptied box leaves the current row where it is, and so does text that no row begins with.
    if (text.isEmpty())
        return;
    const int row = m_model->locatePrefix(m_searchColumn, text);
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

// Does nothing by default; a window that offers filter mode overrides it to rebuild its statement.
void BrowseDialog::filter(const QString&)
{
}

void BrowseDialog::titleClicked(int)
{
    if (m_search)
        m_search->setFocus();
}

bool BrowseDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search) {
        // Selection is put off to the next event loop pass, because the mouse click that gave the
        // focus would otherwise place the cursor and undo it.
        if (event->type() == QEvent::FocusIn && !m_search->property("typingAhead").toBool())
            QTimer::singleShot(0, m_search, &QLineEdit::selectAll);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Swallowing the key after moving the focus keeps Enter from also pressing the
            // dialog's default button.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                m_grid->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BrowseDialog::showEvent(QShowEvent* event)
{
    // Font and placement are applied before the base class handles the event. The current width
    // and height serve as the fallback size for the restored bounds.
    QFont f = font();
    f.setPointSize(Beall().fontSize);
    setFont(f);
    setGeometry(RestoreWindowBounds(objectName(), width(), height()));
    QDialog::showEvent(event);
}

void BrowseDialog::done(int result)
{
    // The settings are written once, however often done() is called. This must precede
    // QDialog::done, which hides the window and would make the visibility test fail; a window that
    // was never shown keeps its stored bounds.
    if (!m_closed) {
        m_closed = true;
        if (isVisible())
            SaveWindowBounds(objectName(), x(), y(), width(), height());
        if (m_hasModes)
            AppPaths::ini().writeString(objectName(), QStringLiteral("k1"), m_filterMode ? QStringLiteral("N")
                                                                                         : QStringLiteral("I"));
    }
    QDialog::done(result);
}
