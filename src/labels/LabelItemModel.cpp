/*
 * Lists the items and saves a label count the moment its cell is edited. setData writes through
 * LabelCounts::setCount and remembers the value in m_changed; count and data look there before
 * they use the fetched row, so the view stays right without a new query. m_changed is keyed by row
 * number and holds only for the current order, so openOrdered empties it before it reopens.
 */
#include "labels/LabelItemModel.h"

#include "labels/LabelCounts.h"
#include "base/ValueHelpers.h"
#include "store/Schema.h"

#include <QColor>

namespace {
// In the same order as the columns set in the constructor: openOrdered uses the grid column as an
// index here, so both lists must change together.
const char* const kFields[] = {"cikkszam", "cikkszam_nev", "kategoria", "nyilv_ar", "vkod"};
}

LabelItemModel::LabelItemModel(QObject* parent)
    : QueryModel(parent)
{
    setColumns({
        {QStringLiteral("cikkszam"), QStringLiteral("cikkszám"), QString(), 120},
        {QStringLiteral("cikkszam_nev"), QStringLiteral("megnevezés"), QString(), 260},
        {QStringLiteral("kategoria"), QStringLiteral("kategória"), QString(), 90},
        {QStringLiteral("nyilv_ar"), QStringLiteral("nyilv.ár"), QStringLiteral("### ### ##0"), 80,
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("vkod"), QStringLiteral("címke db"), QString(), 70, Qt::AlignRight | Qt::AlignVCenter},
    });
    // Asks count, not the fetched vkod, so a row changes colour as soon as its edited count is
    // stored.
    setCellStyler([this](const QueryModel&, int row, int, QVariant& background, QVariant&) {
        if (count(row) > 0)
            background = pendingColour();
    });
}

void LabelItemModel::openOrdered(int column)
{
    // A column out of range is clamped: -1 orders by cikkszam, 7 by vkod.
    m_orderColumn = qBound(0, column, 4);
    const QString field = QString::fromLatin1(kFields[m_orderColumn]);
    // The first three columns are text and need the Hungarian collation; price and count sort as
    // numbers. The item number is added as a second key, so rows with equal names or prices keep a
    // fixed order.
    const bool text = m_orderColumn <= 2;
    setSqlLines({QStringLiteral("SELECT cikkszam, cikkszam_nev, kategoria, nyilv_ar, vkod FROM cikkszam"),
                 QStringLiteral("WHERE torolve=False"),
                 QStringLiteral("ORDER BY ") + field
                     + (text ? QStringLiteral(" COLLATE ") + Schema::huCollation() : QString())
                     + (m_orderColumn == 0 ? QString() : QStringLiteral(", cikkszam"))});
    m_changed.clear();
    open();
}

int LabelItemModel::countColumn() const
{
    return columnOfField(QStringLiteral("vkod"));
}

int LabelItemModel::count(int row) const
{
    auto it = m_changed.constFind(row);
    return it != m_changed.constEnd() ? *it : ValueToInt(value(row, QStringLiteral("vkod")));
}

Qt::ItemFlags LabelItemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QueryModel::flags(index);
    if (index.isValid() && index.column() == countColumn())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant LabelItemModel::data(const QModelIndex& index, int role) const
{
    // An edited cell gives text for display but an integer for the editor.
    if (index.isValid() && index.column() == countColumn() && m_changed.contains(index.row())
        && (role == Qt::DisplayRole || role == Qt::EditRole))
        return role == Qt::DisplayRole ? QVariant(QString::number(m_changed.value(index.row())))
                                       : QVariant(m_changed.value(index.row()));
    if (index.isValid() && role == Qt::EditRole && index.column() == countColumn())
        return count(index.row());
    return QueryModel::data(index, role);
}

bool LabelItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != countColumn() || role != Qt::EditRole)
        return false;
    bool ok = false;
    // An emptied cell means 0, while text such as "abc" is refused and the old count stays.
    // Numbers are clamped: 12000 becomes 9999 and -5 becomes 0.
    const int n = value.toString().trimmed().isEmpty() ? 0 : value.toString().trimmed().toInt(&ok);
    if (!ok && !value.toString().trimmed().isEmpty())
        return false;
    const int countValue = qBound(0, n, kMaxCount);
    // The class name is needed because the parameter value hides the method of that name.
    const QString cikkszam = ValueToText(QueryModel::value(index.row(), QStringLiteral("cikkszam")));
    // Written before anything is remembered: if this throws, m_changed and the view still show the
    // old count.
    LabelCounts::setCount(cikkszam, countValue);
    m_changed.insert(index.row(), countValue);
    // The whole row is announced, not just the count cell, because the background of every cell
    // depends on the count.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    Q_EMIT countSaved(cikkszam, countValue);
    return true;
}
