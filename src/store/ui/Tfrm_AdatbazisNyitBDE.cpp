/*
 * Lets the user pick one database from a list and reports the choice as an index. The names shown
 * and the entries behind them are parallel lists, so a row number in the list box is also the
 * position of its entry. choose() runs the dialog and turns a cancel into -1; "OK" first checks
 * that a folder entry really exists.
 */
#include "store/ui/Tfrm_AdatbazisNyitBDE.h"

#include "base/ui/DialogBehaviour.h"
#include "store/Database.h"
#include "store/DatabaseList.h"
#include "base/Prompter.h"
#include "base/ui/WindowState.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_AdatbazisNyitBDE::Tfrm_AdatbazisNyitBDE(const QStringList& names, const QStringList& entries,
                                             const QString& caption, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_entries(entries)
{
    setObjectName(QStringLiteral("frm_AdatbazisNyitBDE"));
    setWindowTitle(caption);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->addItems(names);
    // With a first row preselected, "OK" works at once; an empty list leaves no current row.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);

    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this, [this] { okClicked(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        m_chosen = m_list->currentRow();
        QDialog::accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(420, 260);
    KeepWindowPos(this);
}

void Tfrm_AdatbazisNyitBDE::okClicked()
{
    // Without a selected name "OK" does nothing.
    const int row = m_list->currentRow();
    const QListWidgetItem* item = m_list->currentItem();
    // The last test covers a name without an entry: with three names and two entries, row 2 is
    // ignored instead of reading past the list.
    if (!item || !item->isSelected() || row < 0 || row >= m_entries.size())
        return;
    // A server is not looked for here: opening it tells what is wrong.
    const QString folder = DatabaseList::folderOf(m_entries.at(row));
    // The order matters: for a server the folder test is skipped, as its entry need not name a
    // local directory.
    if (!Database::isServer(folder) && !QFileInfo(folder).isDir()) {
        ShowError(QStringLiteral("Nem létező adatbázis mappa"));
        return;
    }
    // Set before accepting, because choose() reads the index as soon as exec() returns.
    m_chosen = row;
    QDialog::accept();
}

// The index refers to the lists as passed in, so the caller must not reorder them before using it.
int Tfrm_AdatbazisNyitBDE::choose(const QStringList& names, const QStringList& entries, const QString& caption,
                                  QWidget* parent)
{
    Tfrm_AdatbazisNyitBDE dlg(names, entries, caption, parent);
    return dlg.exec() == QDialog::Accepted ? dlg.chosenIndex() : -1;
}
