/*
 * Lets the user pick one row of a small code table and returns its integer key. select() finds the
 * table's description, builds the dialog, whose constructor runs the query, and turns the outcome
 * into a key or -1. Each list item carries its key in Qt::UserRole, so the current item alone is
 * enough to know the choice. An event filter on the list handles the keys before the list does.
 */
#include "store/ui/Tfrm_Valaszt.h"

#include "base/Prompter.h"
#include "store/SqlHelpers.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

const Tfrm_Valaszt::CodeTable* Tfrm_Valaszt::codeTable(const QString& table)
{
    // The array is static because the returned pointer goes into it and must outlive the call.
    static const CodeTable tables[] = {
        {QStringLiteral("uzem"), QStringLiteral("Üzem/munkahely választás"), QStringLiteral("uzem_nev"), QStringLiteral("uzem")},
        {QStringLiteral("beosztas"), QStringLiteral("Beosztás választás"), QStringLiteral("beosztas_nev"), QStringLiteral("beosztas")},
        {QStringLiteral("muszak"), QStringLiteral("Műszak választás"), QStringLiteral("muszak_nev"), QStringLiteral("muszak")},
        {QStringLiteral("okok"), QStringLiteral("Ok választás"), QStringLiteral("okok_nev"), QStringLiteral("okok")},
    };
    for (const CodeTable& t : tables)
        if (t.table == table)
            return &t;
    return nullptr;
}

Tfrm_Valaszt::Tfrm_Valaszt(const CodeTable& table, int key, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frm_Valaszt"));
    setWindowTitle(table.caption);
    m_list->setObjectName(QStringLiteral("DBGrid1"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list has the focus and would consume the keys itself, so they are intercepted before
    // they reach it.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    resize(260, 300);

    // The names come only from the fixed table list above.
    QSqlQuery q = RunSql(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2 COLLATE HU_CI, %1")
                             .arg(table.keyField, table.nameField, table.table));
    // The first row is current unless the given key turns up below, so an unknown key still leaves
    // a usable selection.
    int current = 0;
    while (q.next()) {
        auto* item = new QListWidgetItem(q.value(1).toString(), m_list);
        const int k = q.value(0).toInt();
        item->setData(Qt::UserRole, k);
        // -1 stands for "no key" throughout this class and therefore never selects a row. The item
        // has already been added to the list, so its row is the count minus one.
        if (k == key && key != -1)
            current = m_list->count() - 1;
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(current);

    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

int Tfrm_Valaszt::currentKey() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

bool Tfrm_Valaszt::searchFirstChar(QChar ch)
{
    const QString prefix(ch);
    // The search starts from the top each time: with Alma, Béla and Bence, "b" goes to Béla, and
    // pressing it again stays there.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            m_list->setCurrentRow(i);
            return true;
        }
    return false;
}

bool Tfrm_Valaszt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        break;
    }
    const QString text = key->text();
    // Arrows and similar keys carry no printable text and fall through to the list, which moves
    // the cursor. Combinations with Ctrl or Alt are also left to it.
    if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        searchFirstChar(text.at(0));
        return true; // no accumulation: the list's own type-ahead never sees it
    }
    return false;
}

int Tfrm_Valaszt::select(const QString& table, int key, QWidget* parent)
{
    const CodeTable* t = codeTable(table);
    if (!t)
        return -1;
    // The constructor queries the database and may throw before the dialog is ever shown; the
    // error is displayed here and the caller sees the same -1 as on cancel.
    try {
        Tfrm_Valaszt dlg(*t, key, parent);
        return dlg.exec() == QDialog::Accepted ? dlg.currentKey() : -1;
    } catch (const SqlError& e) {
        ShowError(e.message());
        return -1;
    }
}
