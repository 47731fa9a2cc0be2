#include "store/ui/ListWindow.h"

#include "base/TBeall.h"
#include "base/Prompter.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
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
#include <QVBoxLayout>

#include <memory>

namespace {
// Text fields are ordered the Hungarian way without regard to case, as
// their case-insensitive indexes do.
QString orderExpression(const QString& table, const QString& field)
{
    if (const Schema::Table* t = Schema::table(table))
        if (const Schema::Field* f = t->field(field))
            if (f->type == Schema::FieldType::Alpha)
                return field + QStringLiteral(" COLLATE ") + Schema::huCollation();
    return field;
}
}

ListWindow::ListWindow(const Config& config, bool pickMode, QWidget* parent)
    : QDialog(parent)
    , m_config(config)
    , m_pickMode(pickMode)
    , m_orderField(config.orderField)
    , m_model(new QueryModel(this))
    , m_grid(new DataGrid(this))
    , m_search(new QLineEdit(this))
    , m_panelLabel(new QLabel(config.panelCaption, this))
    , m_toolBar(new QToolBar(this))
    , m_menu(new QMenu(this))
    , m_status(new QStatusBar(this))
{
    setObjectName(config.objectName);
    setWindowTitle(config.caption);
    setSizeGripEnabled(true);

    m_panelLabel->setObjectName(QStringLiteral("Panel1"));
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_search->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(m_panelLabel);
    top->addWidget(m_search, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(top);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);

    addListAction(QStringLiteral("aUj"), QStringLiteral("Új sor"), QKeySequence(Qt::Key_Insert));
    addListAction(QStringLiteral("aSzerkeszt"), QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2));
    addListAction(QStringLiteral("aTorol"), QStringLiteral("Sor törlése"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QAction* elfogad = addListAction(QStringLiteral("aElfogad"), QStringLiteral("Elfogad"), QKeySequence());
    addListAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    if (config.searchAction)
        addListAction(QStringLiteral("aKeres"), QStringLiteral("Kereső"), QKeySequence(Qt::CTRL | Qt::Key_F));
    elfogad->setEnabled(pickMode);
    elfogad->setVisible(pickMode);

    connect(action(QStringLiteral("aUj")), &QAction::triggered, this, &ListWindow::newRow);
    connect(action(QStringLiteral("aSzerkeszt")), &QAction::triggered, this, &ListWindow::editRow);
    connect(action(QStringLiteral("aTorol")), &QAction::triggered, this, &ListWindow::deleteRow);
    connect(elfogad, &QAction::triggered, this, &ListWindow::acceptRow);
    connect(action(QStringLiteral("aBezar")), &QAction::triggered, this, &QDialog::reject);

    m_model->setColumns(config.columns);
    m_grid->setQueryModel(m_model);
    if (!config.shares.isEmpty())
        m_grid->setColumnShares(config.shares);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });
    connect(m_grid, &DataGrid::rowActivated, this, [this] {
        if (m_pickMode)
            acceptRow();
        else
            editRow();
    });
    connect(m_grid, &DataGrid::typeAhead, this, [this](const QString& ch) {
        // Focus gained by typing keeps the typed letter unselected, or the
        // next letter would replace it.
        m_search->setProperty("typingAhead", true);
        m_search->setFocus();
        m_search->setProperty("typingAhead", false);
        m_search->setText(ch);
        m_search->setCursorPosition(int(ch.size()));
    });
    connect(m_grid, &DataGrid::titleClicked, this, &ListWindow::titleClicked);
    connect(m_grid, &DataGrid::currentRowChanged, this, &ListWindow::updateStatus);
    connect(m_search, &QLineEdit::textChanged, this, &ListWindow::searchChanged);
    resize(560, 420);
}

QAction* ListWindow::addListAction(const QString& name, const QString& caption, const QKeySequence& key)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a);
    m_toolBar->addAction(a);
    m_menu->addAction(a);
    return a;
}

QAction* ListWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void ListWindow::open(const QVariant& key)
{
    const QString select = m_config.select.isEmpty() ? QStringLiteral("SELECT *\nFROM ") + m_config.table
                                                     : m_config.select;
    m_model->setSql(select + QStringLiteral("\nORDER BY ") + orderExpression(m_config.table, m_orderField)
                    + QLatin1Char(';'));
    m_model->open();
    HighlightColumnByField(m_grid, m_orderField);
    if (m_model->columnOfField(m_orderField) < 0)
        HighlightColumn(m_grid, 0);
    m_grid->setCurrentRow(0);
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
    exec();
    return m_chosen;
}

void ListWindow::reload(const QVariant& keyToShow)
{
    const int row = m_grid->currentRow();
    m_model->open();
    if (IsNullValue(keyToShow) || !m_grid->locate(m_config.keyField, keyToShow))
        m_grid->setCurrentRow(qMin(row, m_model->rowCount() - 1));
    updateStatus();
}

QVariant ListWindow::currentKey() const
{
    return m_grid->currentValue(m_config.keyField);
}

void ListWindow::updateStatus()
{
    m_status->showMessage(m_grid->rowCounterText());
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
    std::unique_ptr<RecordEditDialog> dlg(
        m_config.makeEditor ? m_config.makeEditor(values, this)
                            : new RecordEditDialog(m_config.editorObjectName, m_config.editorCaption, m_config.table,
                                                   m_config.editorFields, values, this));
    QVariant key;
    dlg->setSaveFunction([&](const QVariantMap& v) { key = storeRecord(isNew, v); });
    if (dlg->exec() != QDialog::Accepted)
        return false;
    values = dlg->values();
    values.insert(m_config.keyField, key);
    return true;
}

QVariant ListWindow::storeRecord(bool isNew, const QVariantMap& values)
{
    QStringList fields;
    QVariantList params;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (it.key() == m_config.keyField && m_config.keyIsAutoIncrement)
            continue;
        if (!Schema::table(m_config.table) || !Schema::table(m_config.table)->field(it.key()))
            continue;
        fields << it.key();
        params << it.value();
    }
    if (isNew) {
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q = RunSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(m_config.table, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             params);
        return m_config.keyIsAutoIncrement ? q.lastInsertId() : values.value(m_config.keyField);
    }
    QStringList sets;
    for (const QString& f : fields)
        sets << f + QStringLiteral("=?");
    const QVariant oldKey = values.value(QStringLiteral("__key"), values.value(m_config.keyField));
    params << oldKey;
    RunSql(QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(m_config.table, sets.join(QStringLiteral(", ")), m_config.keyField),
           params);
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
        reload(QVariant());
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void ListWindow::acceptRow()
{
    if (!m_pickMode || m_grid->currentRow() < 0)
        return;
    m_chosen = currentKey();
    const int row = m_grid->currentRow();
    for (int f = 0; f < m_model->fieldCount(); ++f)
        m_chosenRecord.insert(m_model->fieldName(f), m_model->value(row, f));
    accept();
}

void ListWindow::titleClicked(int column)
{
    if (column < 0 || column >= m_config.columns.size())
        return;
    const QString field = m_config.columns.at(column).field;
    if (m_config.unsortable.contains(field)) {
        ShowError(QStringLiteral("Erre a mezőre nem lehet sorbarendezni."));
        return;
    }
    if (m_config.titleClick == TitleClick::ChangeOrder && field != m_orderField)
        applyOrder(field);
    m_search->setFocus();
}

void ListWindow::applyOrder(const QString& field)
{
    const QVariant key = currentKey();
    m_orderField = field;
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
    const int row = m_model->locatePrefix(m_orderField, text);
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search) {
        if (event->type() == QEvent::FocusIn && !m_search->property("typingAhead").toBool())
            QTimer::singleShot(0, m_search, &QLineEdit::selectAll);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                m_grid->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ListWindow::showEvent(QShowEvent* event)
{
    const QRect r = RestoreWindowBounds(objectName(), width(), height());
    setGeometry(r);
    QDialog::showEvent(event);
}

void ListWindow::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        if (isVisible())
            SaveWindowBounds(objectName(), x(), y(), width(), height());
        m_model->close();
    }
    QDialog::done(result);
}
