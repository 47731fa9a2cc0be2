/*
 * Builds and drives a window that shows a query in a grid, lets the user search it and, for a
 * table described by a Config, edits, deletes or picks its rows. The grid's signals drive it:
 * titles change the order, typed letters go to the search box, and an activated row is edited or
 * accepted. A stored or deleted row is followed by a fresh read of the list, which then looks for
 * a row by key because row numbers may have changed. A non-empty m_config.table marks a table
 * list; several methods behave differently without it. Derived windows hook in through the virtual
 * methods.
 */
#include "store/ui/ListWindow.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "base/TBeall.h"
#include "base/ValueHelpers.h"
#include "base/WindowPlacement.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "store/RowWriter.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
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

#include <memory>

namespace {
// Text fields are ordered the Hungarian way without regard to case, as
// their case-insensitive indexes do.
QString orderExpression(const QString& table, const QString& field)
{
    // Unknown tables or fields fall through to the bare name, so they are sorted by the column's
    // own collation. An Alpha field F becomes "F COLLATE " plus the Hungarian collation's name.
    if (const Schema::Table* t = Schema::table(table))
        if (const Schema::Field* f = t->field(field))
            if (f->type == Schema::FieldType::Alpha)
                return field + QStringLiteral(" COLLATE ") + Schema::huCollation();
    return field;
}
}

// m_config keeps its defaults here, so isTableList() is false: title clicks only move the focus,
// and done() leaves the model open.
ListWindow::ListWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    buildFrame(objectName, caption);
}

ListWindow::ListWindow(const Config& config, bool pickMode, QWidget* parent)
    : QDialog(parent)
    , m_config(config)
    , m_pickMode(pickMode)
    , m_orderField(config.orderField)
    , m_searchColumn(config.orderField)
{
    // This has to come first: the search box and the actions below are put into the layout, tool
    // bar and menu it creates.
    buildFrame(config.objectName, config.caption);
    m_panelLabel->setText(config.panelCaption);
    addSearchBox();

    addListAction(QStringLiteral("aUj"), QStringLiteral("Új sor"), QKeySequence(Qt::Key_Insert));
    addListAction(QStringLiteral("aSzerkeszt"), QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2));
    addListAction(QStringLiteral("aTorol"), QStringLiteral("Sor törlése"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QAction* elfogad = addListAction(QStringLiteral("aElfogad"), QStringLiteral("Elfogad"), QKeySequence());
    addListAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    if (config.searchAction)
        addListAction(QStringLiteral("aKeres"), QStringLiteral("Kereső"), QKeySequence(Qt::CTRL | Qt::Key_F));
    // Disabling goes with hiding so that the command is off altogether outside pick mode;
    // acceptRow() checks the mode again for its other callers.
    elfogad->setEnabled(pickMode);
    elfogad->setVisible(pickMode);

    connect(action(QStringLiteral("aUj")), &QAction::triggered, this, &ListWindow::newRow);
    connect(action(QStringLiteral("aSzerkeszt")), &QAction::triggered, this, &ListWindow::editRow);
    connect(action(QStringLiteral("aTorol")), &QAction::triggered, this, &ListWindow::deleteRow);
    connect(elfogad, &QAction::triggered, this, &ListWindow::acceptRow);
    connect(action(QStringLiteral("aBezar")), &QAction::triggered, this, &QDialog::reject);

    m_model->setColumns(config.columns);
    if (!config.shares.isEmpty())
        m_grid->setColumnShares(config.shares);
    // The activated row's number is dropped, since both branches work on the grid's current row.
    connect(m_grid, &DataGrid::rowActivated, this, [this] {
        if (m_pickMode)
            acceptRow();
        else
            editRow();
    });
    resize(560, 420);
}

void ListWindow::buildFrame(const QString& objectName, const QString& caption)
{
    m_model = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_panelLabel = new QLabel(this);
    m_toolBar = new QToolBar(this);
    m_menu = new QMenu(this);
    m_status = new QStatusBar(this);
    // Made without a parent; addLayout() below hands it over to the window's layout, which then
    // owns it.
    m_headerLayout = new QHBoxLayout;

    setObjectName(objectName);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    m_panelLabel->setObjectName(QStringLiteral("Panel1"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_headerLayout->addWidget(m_panelLabel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(m_headerLayout);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);

    m_grid->setQueryModel(m_model);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so it is mapped through the
    // viewport. Mapping it through the grid would shift the menu by the size of the headers.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) {
                // A window whose commands are all on the tool bar has no menu to show.
                if (!m_menu->isEmpty())
                    m_menu->popup(m_grid->viewport()->mapToGlobal(pos));
            });
    // titleClicked() is virtual, so a derived window's override is called although the connection
    // is made in the base constructor.
    connect(m_grid, &DataGrid::titleClicked, this, &ListWindow::titleClicked);
    connect(m_grid, &DataGrid::currentRowChanged, this, &ListWindow::updateStatus);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ListWindow::updateStatus);
    DialogBehaviour::install(this);
    resize(600, 420);
}

void ListWindow::addSearchBox()
{
    // A second call must not add another box or connect typeAhead twice.
    if (m_search)
        return;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->installEventFilter(this);
    m_headerLayout->addWidget(m_search, 1);
    connect(m_search, &QLineEdit::textChanged, this, &ListWindow::searchChanged);
    connect(m_grid, &DataGrid::typeAhead, this, [this](const QString& ch) {
        // Focus gained by typing keeps the typed letter unselected, or the
        // next letter would replace it.
        m_search->setProperty("typingAhead", true);
        m_search->setFocus();
        // In an active window setFocus() delivers FocusIn before it returns, so the mark is needed
        // only around that call. Left on, it would stop later focus changes from selecting the
        // text.
        m_search->setProperty("typingAhead", false);
        // Replaces what an earlier search left and, through textChanged, starts the search with
        // this one letter.
        m_search->setText(ch);
        m_search->setCursorPosition(int(ch.size()));
    });
}

void ListWindow::addModeButtons()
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
        // Buttons with the same parent exclude each other, which is why checking one is enough
        // here and in chooseMode().
        b->setAutoExclusive(true);
        m_headerLayout->addWidget(b);
    }
    // "I" is search mode and also the default when nothing is stored; any other value means filter
    // mode. done() writes "I" or "N" back.
    m_filterMode = ReadWindowKey(objectName(), QStringLiteral("k1"), QStringLiteral("I")) != QLatin1String("I");
    (m_filterMode ? m_filterModeButton : m_searchModeButton)->setChecked(true);
    // Connected to clicked, which setChecked() does not emit, so chooseMode() can check a button
    // without calling itself again.
    connect(m_searchModeButton, &QToolButton::clicked, this, [this] { chooseMode(false); });
    connect(m_filterModeButton, &QToolButton::clicked, this, [this] { chooseMode(true); });
}

void ListWindow::chooseMode(bool filter)
{
    // Set before the box is touched: clearing it calls searchChanged() at once, and that reads the
    // mode.
    m_filterMode = filter;
    if (m_searchModeButton)
        (filter ? m_filterModeButton : m_searchModeButton)->setChecked(true);
    if (!m_search)
        return;
    // Clearing an already empty box emits no textChanged, so filter() is then called directly. The
    // parameter hides the method's name, hence "this->".
    if (filter) {
        // Emptying the box reopens the list without a text condition.
        if (m_search->text().isEmpty())
            this->filter(QString());
        else
            m_search->clear();
    } else {
        // Without the block, clearing would run searchChanged() with empty text and move a table
        // list to its first row. The block lasts until searchModeChosen() has returned.
        const QSignalBlocker block(m_search);
        m_search->clear();
        searchModeChosen();
    }
    m_search->setFocus();
}

QAction* ListWindow::addListAction(const QString& name, const QString& caption, const QKeySequence& key,
                                   bool toolBar, bool menu)
{
    QAction* a = AddWindowAction(this, name, caption, key, toolBar ? m_toolBar : nullptr);
    // The menu shares the tool bar's action object, so enabling or hiding it takes effect in both
    // places.
    if (menu)
        m_menu->addAction(a);
    return a;
}

QAction* ListWindow::action(const QString& name) const
{
    // Null when the window has no such action, as with "aKeres" when the Config leaves it out.
    return findChild<QAction*>(name);
}

void ListWindow::open(const QVariant& key)
{
    const QString select = m_config.select.isEmpty() ? QStringLiteral("SELECT *\nFROM ") + m_config.table
                                                     : m_config.select;
    // The order clause and the semicolon are appended here, so Config::select must contain
    // neither. For table T and a non-text field F the default statement reads SELECT * FROM T
    // ORDER BY F;
    m_model->setSql(select + QStringLiteral("\nORDER BY ") + orderExpression(m_config.table, m_orderField)
                    + QLatin1Char(';'));
    m_model->open();
    HighlightColumnByField(m_grid, m_orderField);
    // An order field that is not among the grid's columns would leave nothing marked, so the first
    // column takes the colour.
    if (m_model->columnOfField(m_orderField) < 0)
        HighlightColumn(m_grid, 0);
    m_grid->setCurrentRow(0);
    // A numeric -1 means no key, but the text "-1" is looked up like any other. The first row was
    // made current beforehand, so it stays when the lookup is skipped.
    if (!IsNullValue(key) && !(key.typeId() != QMetaType::QString && key.toInt() == -1))
        m_grid->locate(m_config.keyField, key);
    updateStatus();
}

QVariant ListWindow::run(const QVariant& key)
{
    try {
        open(key);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return {};
    }
    // The dialog result is not needed: m_chosen is filled by acceptRow() alone and stays invalid
    // however else the window closes.
    exec();
    return m_chosen;
}

void ListWindow::reload(const QVariant& keyToShow)
{
    // Read before reopening, which may lose the position. Without a key to find, the same row
    // number is kept, limited to the last row: after deleting row 4 of rows 0 to 4, min(4, 3)
    // gives row 3. An empty list gives -1.
    const int row = m_grid->currentRow();
    m_model->open();
    if (IsNullValue(keyToShow) || !m_grid->locate(m_config.keyField, keyToShow))
        m_grid->setCurrentRow(qMin(row, m_model->rowCount() - 1));
    updateStatus();
}

// Of the methods here only reopen() comes through this one; open(), reload() and applyOrder() call
// the model directly, so an override does not affect them.
void ListWindow::openModel()
{
    m_model->open();
}

bool ListWindow::reopen(const QString& keyField, const QVariant& key)
{
    try {
        openModel();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
    // The key is sought in the field the caller names, not in the Config's key field, so windows
    // without a Config can use this too.
    if (!key.isValid() || !m_grid->locate(keyField, key))
        m_grid->setCurrentRow(0);
    updateStatus();
    return true;
}

QVariant ListWindow::currentKey() const
{
    return m_grid->currentValue(m_config.keyField);
}

QString ListWindow::statusText() const
{
    return m_grid->rowCounterText();
}

void ListWindow::updateStatus()
{
    m_status->showMessage(statusText());
}

bool ListWindow::checkRight()
{
    if (Beall().iras)
        return true;
    ShowError(QStringLiteral("Nincs jogosultság a művelethez!"));
    return false;
}

bool ListWindow::editRecord(bool isNew, QVariantMap& values)
{
    // The dialog has this window as parent but is deleted on return; a destroyed child leaves its
    // parent's list, so it is not deleted twice.
    std::unique_ptr<RecordEditDialog> dlg(
        m_config.makeEditor ? m_config.makeEditor(values, this)
                            : new RecordEditDialog(m_config.editorObjectName, m_config.editorCaption, m_config.table,
                                                   m_config.editorFields, values, this));
    QVariant key;
    // The lambda fills key by reference when the dialog saves. A new row's number may come from
    // the database, so it is put into values afterwards rather than taken from the dialog.
    dlg->setSaveFunction([&](const QVariantMap& v) { key = storeRecord(isNew, v); });
    if (dlg->exec() != QDialog::Accepted)
        return false;
    values = dlg->values();
    values.insert(m_config.keyField, key);
    return true;
}

QVariant ListWindow::storeRecord(bool isNew, const QVariantMap& values)
{
    // An auto-increment key is left to the database and never written from the form.
    const QStringList skip = m_config.keyIsAutoIncrement ? QStringList{m_config.keyField} : QStringList();
    if (isNew) {
        const QVariant id = InsertRow(m_config.table, values, skip);
        return m_config.keyIsAutoIncrement ? id : values.value(m_config.keyField);
    }
    QStringList fields;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (!skip.contains(it.key()))
            fields << it.key();
    // The row is found by the key it had before editing, which editRow() puts under "__key". With
    // a key that is not auto-increment, changing A1 to B2 updates the row where the key is A1 and
    // returns B2, so the list can find it again.
    const QVariant oldKey = values.value(QStringLiteral("__key"), values.value(m_config.keyField));
    UpdateRow(m_config.table, values, fields, {m_config.keyField}, {oldKey});
    return values.value(m_config.keyField, oldKey);
}

void ListWindow::deleteRecord(const QVariant& key)
{
    RunSql(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(m_config.table, m_config.keyField), {key});
}

void ListWindow::newRow()
{
    if (!checkRight())
        return;
    QVariantMap values;
    if (!editRecord(true, values))
        return;
    try {
        // editRecord() has finished by now, so an error caught here concerns only reading the list
        // again.
        reload(values.value(m_config.keyField));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void ListWindow::editRow()
{
    if (!checkRight())
        return;
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    QVariantMap values;
    // Takes every field of the query, including those without a grid column, so the editor gets
    // the full row.
    for (int f = 0; f < m_model->fieldCount(); ++f)
        values.insert(m_model->fieldName(f), m_model->value(row, f));
    values.insert(QStringLiteral("__key"), currentKey());
    if (!editRecord(false, values))
        return;
    try {
        reload(values.value(m_config.keyField));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void ListWindow::deleteRow()
{
    if (!checkRight())
        return;
    if (m_grid->currentRow() < 0)
        return;
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés")))
        return;
    try {
        deleteRecord(currentKey());
        // An empty key makes reload() stay at the same row number, now held by the next row. If
        // the deletion throws, this is skipped and the list stays as it was.
        reload(QVariant());
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void ListWindow::acceptRow()
{
    if (!m_pickMode || m_grid->currentRow() < 0)
        return;
    // Key and fields are copied before accept(), because closing a table list also closes its
    // model.
    m_chosen = currentKey();
    const int row = m_grid->currentRow();
    for (int f = 0; f < m_model->fieldCount(); ++f)
        m_chosenRecord.insert(m_model->fieldName(f), m_model->value(row, f));
    accept();
}

void ListWindow::titleClicked(int column)
{
    if (!isTableList()) {
        if (m_search)
            m_search->setFocus();
        return;
    }
    if (column < 0 || column >= m_config.columns.size())
        return;
    const QString field = m_config.columns.at(column).field;
    // A refused field gives only the message: neither the order nor the focus changes, whatever
    // titleClick says.
    if (m_config.unsortable.contains(field)) {
        ShowError(QStringLiteral("Erre a mezőre nem lehet sorbarendezni."));
        return;
    }
    // Clicking the column already sorted by does not reverse the order; it just moves the focus.
    if (m_config.titleClick == TitleClick::ChangeOrder && field != m_orderField)
        applyOrder(field);
    // No null test is needed: only the Config constructor makes a table list, and it always adds
    // the box.
    m_search->setFocus();
}

void ListWindow::applyOrder(const QString& field)
{
    // Remembered before reopening so that the same record can be made current at its new place in
    // the order.
    const QVariant key = currentKey();
    m_orderField = field;
    m_searchColumn = field;
    // Only the order clause is replaced; the rest of the statement stays as open() built it.
    SetOrderByClause(m_model->sqlLines(), orderExpression(m_config.table, field));
    try {
        m_model->open();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    HighlightColumnByField(m_grid, field);
    if (!m_grid->locate(m_config.keyField, key))
        m_grid->setCurrentRow(0);
    updateStatus();
}

void ListWindow::searchChanged(const QString& text)
{
    if (m_filterMode) {
        filter(text);
        return;
    }
    // A table's list returns to its first row when the box is emptied.
    if (text.isEmpty() && !isTableList())
        return;
    // A list read a window at a time in its column's Hungarian order is
    // searched from the engine's lower bound.
    int row = m_model->isWindowed() ? m_model->locateSorted(m_searchColumn, text) : QueryModel::kNotHere;
    // kNotHere hands the search to the prefix lookup, as happens for every list that is not
    // windowed. Any other negative result is final and leaves the current row alone.
    if (row == QueryModel::kNotHere)
        row = m_model->locatePrefix(m_searchColumn, text);
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

// Does nothing by itself; a window offering filter mode must override it to rebuild its list from
// the text.
void ListWindow::filter(const QString&)
{
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search) {
        // Selecting is put off until the event loop runs again, because a mouse press that gives
        // the focus goes on to place the cursor and would undo the selection.
        if (event->type() == QEvent::FocusIn && !m_search->property("typingAhead").toBool())
            QTimer::singleShot(0, m_search, &QLineEdit::selectAll);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                m_grid->setFocus();
                // The key is consumed, so Enter does not go on to the dialog's own Enter handling.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ListWindow::showEvent(QShowEvent* event)
{
    // The settings are looked up by object name, so that must be set before showing. The current
    // size is passed along, which makes the constructor's resize() count.
    setGeometry(RestoreWindowBounds(objectName(), width(), height()));
    QDialog::showEvent(event);
}

void ListWindow::done(int result)
{
    // Accepting, rejecting and closing a visible window all end here, so the state is saved in
    // this one place, and once only.
    if (!m_closed) {
        m_closed = true;
        // Must be tested before QDialog::done(), which hides the window.
        if (isVisible())
            SaveWindowBounds(objectName(), x(), y(), width(), height());
        if (m_hasModes)
            WriteWindowKey(objectName(), QStringLiteral("k1"), m_filterMode ? QStringLiteral("N") : QStringLiteral("I"));
        if (isTableList())
            m_model->close();
    }
    QDialog::done(result);
}
