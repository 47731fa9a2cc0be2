#pragma once

#include "store/QueryModel.h"

#include <QColor>
#include <QHash>

// The label printer window's item list: the items not deleted, with the
// label count (vkod) editable in place. A changed count is written at once
// and alone (LabelCounts::setCount), so nothing else of the row written by
// another seat meanwhile is overwritten; the list keeps the new value
// without reading every row again.
class LabelItemModel : public QueryModel
{
    Q_OBJECT
public:
    explicit LabelItemModel(QObject* parent = nullptr);

    // Orders by the grid column (0 to 4) and reopens; throws SqlError.
    void openOrdered(int column);
    int orderColumn() const { return m_orderColumn; }
    int countColumn() const;
    int count(int row) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Throws SqlError when the count cannot be written.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The pale blue of rows that have labels to print.
    static QColor pendingColour() { return QColor(0xE6, 0xF2, 0xFF); }
    static constexpr int kMaxCount = 9999;

Q_SIGNALS:
    void countSaved(const QString& cikkszam, int count);

private:
    QHash<int, int> m_changed; // row -> count written since the last open
    int m_orderColumn = 0;
};
