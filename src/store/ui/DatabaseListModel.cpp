/*
 * Holds the database entries as a table that is kept sorted by name or path. Each row carries a
 * position number that stays with it while rows move, and resort uses it to find rows again after
 * sorting. Loading, appending, changing and choosing a column all end in resort, whereas removing
 * a row cannot disturb the order. Callers should use the row numbers that append and change
 * return, since the old ones may no longer fit.
 */
#include "store/ui/DatabaseListModel.h"

#include "store/SqliteExtensions.h"

#include <algorithm>

DatabaseListModel::DatabaseListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void DatabaseListModel::load(const QList<DatabaseList::Entry>& entries)
{
    beginResetModel();
    m_rows.clear();
    for (const DatabaseList::Entry& e : entries)
        m_rows.append(Row{int(m_rows.size()), e.name, e.path});
    // Numbering goes on after the loaded entries, so an appended row never shares a position with
    // another, even after removals.
    m_nextPosition = int(m_rows.size());
    endResetModel();
    resort(-1);
}

QList<DatabaseList::Entry> DatabaseListModel::entries() const
{
    QList<DatabaseList::Entry> out;
    for (const Row& r : m_rows)
        out.append(DatabaseList::Entry{r.adatbazis_nev, r.utvonal});
    return out;
}

// Pass -1 when no particular row needs to be followed; the result is then -1 as well.
int DatabaseListModel::resort(int r)
{
    const int position = r >= 0 ? m_rows.at(r).adatbazis : -1;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> positions;
    // Persistent indexes hold the selection and current cell of a view. Their rows are noted by
    // position now, because row numbers mean something else after the sort.
    for (const QModelIndex& i : before)
        positions << m_rows.at(i.row()).adatbazis;
    const int col = m_sortColumn;
    std::stable_sort(m_rows.begin(), m_rows.end(), [col](const Row& a, const Row& b) {
        const int c = col == ColPath ? SqliteExtensions::compareHungarian(a.utvonal, b.utvonal)
                                     : SqliteExtensions::compareHungarian(a.adatbazis_nev, b.adatbazis_nev);
        // Equal texts fall back to the position, so two entries of the same name keep their
        // loading order.
        return c != 0 ? c < 0 : a.adatbazis < b.adatbazis;
    });
    auto rowOf = [this](int pos) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).adatbazis == pos)
                return i;
        return -1;
    };
    // Each index keeps its column and gets the new row of the same entry.
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after << index(rowOf(positions.at(i)), before.at(i).column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return position >= 0 ? rowOf(position) : -1;
}

int DatabaseListModel::append(const QString& name, const QString& path)
{
    const int r = int(m_rows.size());
    // The row is announced at the end and moved afterwards by resort. With two entries, a new one
    // enters as row 2 and may come back as row 0, 1 or 2.
    beginInsertRows(QModelIndex(), r, r);
    m_rows.append(Row{m_nextPosition++, name, path});
    endInsertRows();
    return resort(r);
}

int DatabaseListModel::change(int r, const QString& name, const QString& path)
{
    m_rows[r].adatbazis_nev = name;
    m_rows[r].utvonal = path;
    // Sent before sorting, while r is still the changed row.
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    return resort(r);
}

void DatabaseListModel::remove(int r)
{
    beginRemoveRows(QModelIndex(), r, r);
    m_rows.removeAt(r);
    endRemoveRows();
}

int DatabaseListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DatabaseListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DatabaseListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const Row& r = m_rows.at(index.row());
    return index.column() == ColPath ? r.utvonal : r.adatbazis_nev;
}

QVariant DatabaseListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == ColPath ? QStringLiteral("elérési útvonal") : QStringLiteral("adatbázis");
}

// The requested direction is not used: rows are put in ascending order in either case.
void DatabaseListModel::sort(int column, Qt::SortOrder)
{
    if (column != ColName && column != ColPath)
        return;
    m_sortColumn = column;
    resort(-1);
}
