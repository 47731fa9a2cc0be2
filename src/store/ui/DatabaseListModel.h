#pragma once

#include "store/DatabaseList.h"

#include <QAbstractTableModel>
#include <QList>

// The database list while its window is open: one row per entry, with the
// position it was loaded at, shown sorted by a column of the user's choice.
class DatabaseListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Row {
        int adatbazis = 0;       // position when loaded, from 0
        QString adatbazis_nev;   // display name
        QString utvonal;         // folder path
    };
    enum Column { ColName = 0, ColPath = 1 };
    // The entry editor takes no longer texts; entries read from the
    // settings file are kept whole.
    static constexpr int kNameWidth = 50;
    static constexpr int kPathWidth = 255;

    explicit DatabaseListModel(QObject* parent = nullptr);

    void load(const QList<DatabaseList::Entry>& entries);
    // The entries in the order the list shows them.
    QList<DatabaseList::Entry> entries() const;

    const Row& row(int r) const { return m_rows.at(r); }
    // Appends an entry and puts it where the sort order wants it; returns its row.
    int append(const QString& name, const QString& path);
    // Changes an entry and sorts again; returns its new row.
    int change(int r, const QString& name, const QString& path);
    void remove(int r);
    int sortColumn() const { return m_sortColumn; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // Sorts and returns where the row that was at r went.
    int resort(int r);

    QList<Row> m_rows;
    int m_sortColumn = ColName;
    int m_nextPosition = 0;
};
