// A windowed list ordered by a field of a joined table: the documents of
// each joining value counted and read through that value's index, placed
// by the rank of its name.
#include "store/QueryModel.h"
#include "store/QueryModelParts.h"
#include "store/QueryModelSql.h"

#include <algorithm>
#include <memory>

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

void QueryModel::openRanked(sqlite3* db, Window& w)
{
    // Ranks of the joining values (few rows), then which values the list's
    // documents have, found by stepping from value to value through the
    // joining field's index. How many documents each rank has is counted
    // only when a window, a search or a jump needs to know where the rank
    // starts: after a title click that is the first few ranks, not every
    // document ever made.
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
    const auto place = [&](const QVariant& value) {
        int rank = 0; // no joined row, or no value: first
        if (value.typeId() == QMetaType::LongLong)
            rank = numberRanks.value(value.toLongLong(), 0);
        else if (!value.isNull())
            rank = textRanks.value(value.toString(), 0);
        w.rankValues[rank].append(value);
    };
    // The list's own condition is kept out of the choice of index (+):
    // the steps must follow the joining field's.
    const QString from = w.keyFrom;
    const QString kept = QStringLiteral(" AND +(") + w.where + QLatin1Char(')');
    {
        Statement none(db, QStringLiteral("SELECT 1\n") + from + QStringLiteral("\nWHERE ") + order.rankedBy
                               + QStringLiteral(" IS NULL") + kept + QStringLiteral("\nLIMIT 1"));
        if (none.step())
            place(QVariant());
    }
    const QString next = QStringLiteral("SELECT ") + order.rankedBy + QLatin1Char('\n') + from + QStringLiteral("\nWHERE ")
        + order.rankedBy + QStringLiteral(" %1") + kept + QStringLiteral("\nORDER BY ") + order.rankedBy
        + QStringLiteral("\nLIMIT 1");
    Statement first(db, next.arg(QStringLiteral("IS NOT NULL")));
    if (first.step()) {
        place(columnValue(first.get(), 0));
        Statement after(db, next.arg(QStringLiteral("> ?1")));
        sqlite3_value* previous = sqlite3_value_dup(sqlite3_column_value(first.get(), 0));
        for (;;) {
            sqlite3_reset(after.get());
            sqlite3_bind_value(after.get(), 1, previous);
            sqlite3_value_free(previous);
            if (!after.step())
                break;
            place(columnValue(after.get(), 0));
            previous = sqlite3_value_dup(sqlite3_column_value(after.get(), 0));
        }
    }
    w.rankStart = {0};
}

bool QueryModel::knowRankStart(int rank) const
{
    // Ranks are counted in order, each through its values' index; a search
    // for a name late in the order counts thousands of them, so the
    // statement for a rank of one value is made once.
    Window& w = *m_window;
    const int ranks = int(w.rankValues.size());
    const QString count = QStringLiteral("SELECT COUNT(*)\n") + w.keyFrom
        + QStringLiteral("\nWHERE (") + w.where + QStringLiteral(") AND ");
    std::unique_ptr<Statement> single;
    while (w.rankStart.size() <= rank && w.rankStart.size() <= ranks) {
        const int r = int(w.rankStart.size()) - 1;
        const QVariantList& values = w.rankValues.at(r);
        qint64 rows = 0;
        if (values.size() == 1 && !values.first().isNull()) {
            if (!single)
                single = std::make_unique<Statement>(handle(), count + w.order.rankedBy + QStringLiteral(" = ?1"));
            sqlite3_reset(single->get());
            bindRank(single->get(), values);
            rows = single->step() ? sqlite3_column_int64(single->get(), 0) : 0;
        } else if (!values.isEmpty()) {
            Statement st(handle(), count + rankCondition(w.order.rankedBy, values));
            bindRank(st.get(), values);
            rows = st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
        }
        w.rankStart.append(w.rankStart.constLast() + rows);
    }
    return rank < w.rankStart.size();
}

QVector<qint64> QueryModel::rankKeys(int rank, qint64 offset, int count) const
{
    Window& w = *m_window;
    const QVariantList& values = w.rankValues.at(rank);
    const QString body = w.keyFrom + QStringLiteral("\nWHERE (") + w.where
        + QStringLiteral(") AND ") + rankCondition(w.order.rankedBy, values);
    QVector<qint64> keys;
    if (values.size() == 1) {
        // One value: its documents in key order straight from its index,
        // the second half of a long rank stepped to from its end.
        const qint64 size = rank + 1 < w.rankStart.size() ? w.rankStart.at(rank + 1) - w.rankStart.at(rank) : -1;
        const bool fromEnd = size > 0 && offset > size / 2 && offset + count <= size;
        Statement st(handle(), QStringLiteral("SELECT ") + w.order.keyField + QLatin1Char('\n') + body
                                   + QStringLiteral("\nORDER BY ") + w.order.keyField
                                   + (fromEnd ? QStringLiteral(" DESC") : QString()) + QStringLiteral("\nLIMIT ")
                                   + QString::number(count) + QStringLiteral(" OFFSET ")
                                   + QString::number(fromEnd ? size - offset - count : offset));
        bindRank(st.get(), values);
        while (st.step())
            keys.append(sqlite3_column_int64(st.get(), 0));
        if (fromEnd)
            std::reverse(keys.begin(), keys.end());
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
    while (start.constLast() <= row && knowRankStart(int(start.size())))
        ;
    // The last rank whose first row is not after the row.
    const auto it = std::upper_bound(start.constBegin(), start.constEnd(), row);
    return int(it - start.constBegin()) - 1;
}

int QueryModel::rankedPosition(qint64 key) const
{
    const Window& w = *m_window;
    sqlite3* db = handle();
    const QString body = w.keyFrom + QStringLiteral("\nWHERE (") + w.where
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
    if (rank < 0 || !knowRankStart(rank + 1))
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
