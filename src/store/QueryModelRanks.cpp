// A windowed list ordered by a field of a joined table: the documents of
// each joining value counted and read through that value's index, placed
// by the rank of its name.
#include "store/QueryModel.h"
#include "store/QueryModelParts.h"
#include "store/QueryModelSql.h"

#include <algorithm>

using namespace QueryModelSql;

namespace {

// The condition on the joining field for the values of one rank; a
// missing value (NULL) among them is asked for apart.
QString rankCondition(const QString& field, const QVariantList& values)
{
    QStringList marks;
    bool null = false;
    for (const QVariant& v : values) {
        if (v.isNull())
            null = true;
        else
            marks << QStringLiteral("?%1").arg(marks.size() + 1);
    }
    QStringList parts;
    if (!marks.isEmpty())
        parts << field + (marks.size() == 1 ? QStringLiteral(" = ") + marks.first() : QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    if (null)
        parts << field + QStringLiteral(" IS NULL");
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void bindRank(sqlite3_stmt* st, const QVariantList& values)
{
    int index = 1;
    for (const QVariant& v : values)
        if (!v.isNull())
            bindValue(st, index++, v);
}

}

qint64 QueryModel::openRanked(sqlite3* db, Window& w, const QString& body)
{
    // Ranks of the joining values (few rows), then how many documents
    // each value has, counted through the joining field's index. The rows
    // of a rank are read only when a window needs them.
    const KeyOrder& order = w.order;
    QHash<qint64, int> numberRanks;
    QHash<QString, int> textRanks;
    int ranks = 0;
    {
        Statement st(db, order.rankSql);
        w.rankNameField = QString::fromUtf8(sqlite3_column_name(st.get(), 2));
        w.rankNames = {QString()};
        while (st.step()) {
            const int rank = int(sqlite3_column_int64(st.get(), 1));
            const QVariant value = columnValue(st.get(), 0);
            if (value.typeId() == QMetaType::LongLong)
                numberRanks.insert(value.toLongLong(), rank);
            else
                textRanks.insert(value.toString(), rank);
            ranks = qMax(ranks, rank);
            if (w.rankNames.size() <= rank)
                w.rankNames.resize(rank + 1);
            if (w.rankNames.at(rank).isNull())
                w.rankNames[rank] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2)),
                                                      sqlite3_column_bytes(st.get(), 2));
        }
    }
    w.rankNames.resize(ranks + 1);
    w.rankValues = QVector<QVariantList>(ranks + 1);
    QVector<qint64> counts(ranks + 1, 0);
    Statement st(db, QStringLiteral("SELECT ") + order.rankedBy + QStringLiteral(", COUNT(*)\n") + body
                         + QStringLiteral("\nGROUP BY ") + order.rankedBy);
    while (st.step()) {
        const QVariant value = columnValue(st.get(), 0);
        int rank = 0; // no joined row, or no value: first
        if (value.typeId() == QMetaType::LongLong)
            rank = numberRanks.value(value.toLongLong(), 0);
        else if (!value.isNull())
            rank = textRanks.value(value.toString(), 0);
        counts[rank] += sqlite3_column_int64(st.get(), 1);
        w.rankValues[rank].append(value);
    }
    w.rankStart = QVector<qint64>(ranks + 2, 0);
    for (int r = 0; r <= ranks; ++r)
        w.rankStart[r + 1] = w.rankStart[r] + counts[r];
    return w.rankStart.constLast();
}

QVector<qint64> QueryModel::rankKeys(int rank, qint64 offset, int count) const
{
    Window& w = *m_window;
    const QVariantList& values = w.rankValues.at(rank);
    const QString body = w.keyFromLines.join(QLatin1Char('\n')) + QStringLiteral("\nWHERE (") + w.where
        + QStringLiteral(") AND ") + rankCondition(w.order.rankedBy, values);
    QVector<qint64> keys;
    if (values.size() == 1) {
        // One value: its documents in key order straight from its index.
        Statement st(handle(), QStringLiteral("SELECT ") + w.order.keyField + QLatin1Char('\n') + body
                                   + QStringLiteral("\nORDER BY ") + w.order.keyField + QStringLiteral("\nLIMIT ")
                                   + QString::number(count) + QStringLiteral(" OFFSET ") + QString::number(offset));
        bindRank(st.get(), values);
        while (st.step())
            keys.append(sqlite3_column_int64(st.get(), 0));
        return keys;
    }
    // Several values share the rank: their documents merged once, kept.
    auto it = w.mixedKeys.find(rank);
    if (it == w.mixedKeys.end()) {
        QVector<qint64> all;
        Statement st(handle(), QStringLiteral("SELECT ") + w.order.keyField + QLatin1Char('\n') + body);
        bindRank(st.get(), values);
        while (st.step())
            all.append(sqlite3_column_int64(st.get(), 0));
        std::sort(all.begin(), all.end());
        it = w.mixedKeys.insert(rank, all);
    }
    return it->mid(offset, qBound(qint64(0), qint64(it->size() - offset), qint64(count)));
}

int QueryModel::rankOfRow(qint64 row) const
{
    const QVector<qint64>& start = m_window->rankStart;
    // The last rank whose first row is not after the row.
    const auto it = std::upper_bound(start.constBegin(), start.constEnd(), row);
    return int(it - start.constBegin()) - 1;
}

int QueryModel::rankedPosition(qint64 key) const
{
    const Window& w = *m_window;
    sqlite3* db = handle();
    const QString body = w.keyFromLines.join(QLatin1Char('\n')) + QStringLiteral("\nWHERE (") + w.where
        + QStringLiteral(")");
    Statement v(db, QStringLiteral("SELECT ") + w.order.rankedBy + QLatin1Char('\n') + body + QStringLiteral(" AND ")
                        + w.order.keyField + QStringLiteral("=?1"));
    sqlite3_bind_int64(v.get(), 1, key);
    if (!v.step())
        return -1;
    const QVariant value = columnValue(v.get(), 0);
    int rank = -1;
    for (int r = 0; r < w.rankValues.size() && rank < 0; ++r)
        for (const QVariant& x : w.rankValues.at(r))
            if (x.isNull() == value.isNull() && (x.isNull() || x == value))
                rank = r;
    if (rank < 0)
        return -1;
    const QVariantList& values = w.rankValues.at(rank);
    if (values.size() > 1) {
        rankKeys(rank, 0, 0); // merges the rank's keys and keeps them
        const qsizetype i = w.mixedKeys.value(rank).indexOf(key);
        return i < 0 ? -1 : int(w.rankStart.at(rank) + i);
    }
    Statement c(db, QStringLiteral("SELECT COUNT(*)\n") + body + QStringLiteral(" AND ")
                        + rankCondition(w.order.rankedBy, values) + QStringLiteral(" AND ") + w.order.keyField
                        + QStringLiteral(" < ?") + QString::number(values.first().isNull() ? 1 : 2));
    bindRank(c.get(), values);
    sqlite3_bind_int64(c.get(), values.first().isNull() ? 1 : 2, key);
    return c.step() ? int(w.rankStart.at(rank) + sqlite3_column_int64(c.get(), 0)) : -1;
}
