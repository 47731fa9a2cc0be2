// Where a row stands in a long list, without counting every row before it:
// the list's order marked every so many rows, each mark found from the one
// before through the order's index (the engine skips the rows between
// without handing them over), and a row placed by the mark before it.
#include "store/QueryModel.h"
#include "store/QueryModelParts.h"
#include "store/QueryModelSql.h"

#include "store/Schema.h"
#include "store/SqliteExtensions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

using namespace QueryModelSql;

namespace {

int g_stride = 2048;

}

SortValue ReadSortValue(sqlite3_stmt* st, int column)
{
    SortValue v;
    v.type = sqlite3_column_type(st, column);
    switch (v.type) {
    case SQLITE_INTEGER:
        v.integer = sqlite3_column_int64(st, column);
        break;
    case SQLITE_FLOAT:
        v.real = sqlite3_column_double(st, column);
        break;
    case SQLITE_TEXT:
        v.bytes = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, column)), sqlite3_column_bytes(st, column));
        break;
    case SQLITE_BLOB:
        v.bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, column)), sqlite3_column_bytes(st, column));
        break;
    default:
        break;
    }
    return v;
}

namespace {

void bindSortValue(sqlite3_stmt* st, int index, const SortValue& v)
{
    switch (v.type) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(st, index, v.integer);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(st, index, v.real);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(st, index, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(st, index, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_null(st, index);
    }
}

// The engine's order of storage classes: NULL, numbers, text, blobs.
int classRank(int type)
{
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

int compareBytes(const QByteArray& a, const QByteArray& b)
{
    const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int compareNumbers(const SortValue& a, const SortValue& b)
{
    if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
        return a.integer == b.integer ? 0 : a.integer < b.integer ? -1 : 1;
    const long double x = a.type == SQLITE_INTEGER ? static_cast<long double>(a.integer) : a.real;
    const long double y = b.type == SQLITE_INTEGER ? static_cast<long double>(b.integer) : b.real;
    return x == y ? 0 : x < y ? -1 : 1;
}

}

void QueryModel::setMarkStride(int rows)
{
    g_stride = qMax(1, rows);
}

int QueryModel::markStride()
{
    return g_stride;
}

bool QueryModel::Marks::usable(const Window& w)
{
    if (kind != Kind::Unknown && stride != g_stride) {
        kind = Kind::Unknown; // marked at another stride (tests)
        marks.clear();
        complete = false;
    }
    if (kind == Kind::Unknown) {
        kind = Kind::None;
        stride = g_stride;
        descending = w.keyDescending;
        if (w.keyDescending || w.keyAscending) {
            kind = Kind::Key;
        } else if (!w.sortExpression.isEmpty()) {
            // Texts are compared here as the engine compares them: bytes,
            // or the Hungarian collation; another collation is not marked.
            const qsizetype at = w.sortExpression.indexOf(QStringLiteral(" COLLATE "), 0, Qt::CaseInsensitive);
            const QString collation = at < 0 ? QString() : w.sortExpression.mid(at + 9).trimmed();
            hungarian = collation.compare(Schema::huCollation(), Qt::CaseInsensitive) == 0;
            if (collation.isEmpty() || hungarian)
                kind = Kind::Value;
        }
    }
    return kind != Kind::None;
}

int QueryModel::Marks::compareValues(const SortValue& a, const SortValue& b) const
{
    const int ra = classRank(a.type);
    const int rb = classRank(b.type);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1:
        return compareNumbers(a, b);
    case 2:
        if (hungarian) {
            const int c = SqliteExtensions::compareHungarianUtf8(a.bytes.constData(), int(a.bytes.size()), b.bytes.constData(),
                                                                  int(b.bytes.size()));
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        return compareBytes(a.bytes, b.bytes);
    default:
        return compareBytes(a.bytes, b.bytes);
    }
}

int QueryModel::Marks::compare(const Mark& a, const Mark& b) const
{
    // In the list's order: by value, ties by key; a key order by the key.
    if (kind == Kind::Value) {
        const int c = compareValues(a.value, b.value);
        if (c != 0)
            return c;
    }
    const int c = a.key == b.key ? 0 : a.key < b.key ? -1 : 1;
    return kind == Kind::Key && descending ? -c : c;
}

void QueryModel::Marks::follow(const Window& w)
{
    const DataStamp now = CurrentDataStamp();
    if (now == stamp)
        return;
    // Rows written since the marks were found may stand anywhere.
    marks.clear();
    complete = false;
    stamp = now;
    // Where the list leaves out only rows an index finds at once and there
    // are none, the rows passed between marks need no test of their own.
    const KeyOrder& o = w.order;
    allRows = false;
    if (!o.leftOut.isEmpty() && !w.keyFrom.contains(QStringLiteral(" JOIN "), Qt::CaseInsensitive)
        && w.where.simplified().compare(o.listWhere.simplified(), Qt::CaseInsensitive) == 0) {
        Statement st(handle(), QStringLiteral("SELECT 1\n") + w.keyFrom + QStringLiteral("\nWHERE ") + o.leftOut
                                   + QStringLiteral("\nLIMIT 1"));
        allRows = !st.step();
    }
}

QString QueryModel::Marks::listCondition(const Window& w) const
{
    return allRows ? QString() : QLatin1Char('(') + w.where + QStringLiteral(") AND ");
}

// The statements of one search or window, each prepared when first needed
// and run again with new bounds; none is left behind after it.
struct QueryModel::Marks::Prepared {
    std::unique_ptr<Statement> byKey;
    std::unique_ptr<Statement> run[2];   // the mark's value on; [1]: marks without a value
    std::unique_ptr<Statement> counted[2];
    std::unique_ptr<Statement> after[2];
    sqlite3_stmt* use(std::unique_ptr<Statement>& slot, const QString& sql)
    {
        if (!slot)
            slot = std::make_unique<Statement>(handle(), sql);
        sqlite3_reset(slot->get());
        sqlite3_clear_bindings(slot->get());
        return slot->get();
    }
};

QVector<qint64> QueryModel::Marks::rowsFrom(const Window& w, Prepared& p, const Mark* from, qint64 skip, qint64 limit,
                                            qint64 firstPosition)
{
    QVector<qint64> keys;
    if (limit <= 0)
        return keys;
    // Rows read here may be new marks: the mark read from is copied first.
    const Mark start = from ? *from : Mark{};
    const QString& k = w.order.keyField;
    qint64 position = firstPosition;
    const auto take = [&](Statement& st, bool withValue) {
        while (st.step()) {
            const qint64 key = sqlite3_column_int64(st.get(), 0);
            keys.append(key);
            if (position < 0)
                continue;
            if (position == qint64(marks.size()) * stride)
                marks.append({key, withValue ? ReadSortValue(st.get(), 1) : SortValue{}});
            ++position;
        }
    };
    if (kind == Kind::Key) {
        // From the mark's key on, in the key's own order. Newest first, the
        // list's own lower bound of the key ("mozgas.mozgas>0") closes the
        // range instead of being tested on every row passed.
        sqlite3_stmt* st = p.use(p.byKey, QStringLiteral("SELECT ") + k + QLatin1Char('\n') + w.keyFrom + QStringLiteral("\nWHERE ")
                                              + k + (descending ? QStringLiteral(" <= ?1 AND (") : QStringLiteral(" >= ?1 AND +("))
                                              + w.where + QStringLiteral(")\nORDER BY ") + k
                                              + (descending ? QStringLiteral(" DESC") : QString())
                                              + QStringLiteral("\nLIMIT ?2 OFFSET ?3"));
        sqlite3_bind_int64(st, 1,
                           from ? start.key
                                : descending ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min());
        sqlite3_bind_int64(st, 2, limit);
        sqlite3_bind_int64(st, 3, skip);
        take(*p.byKey, false);
        return keys;
    }
    // By value: first the mark's value from the mark's key on (its equals
    // follow by key), then every greater value. Without a mark: the rows
    // without a value, then all others.
    const QString& e = w.sortExpression;
    const int none = !from || start.value.type == SQLITE_NULL ? 1 : 0;
    const QString head = QStringLiteral("\n") + w.keyFrom + QStringLiteral("\nWHERE ") + listCondition(w) + QLatin1Char('(');
    const QString run = e + (none ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?1")) + QStringLiteral(" AND ") + k
        + QStringLiteral(" >= ?2)");
    const QString tail = QStringLiteral("\nORDER BY ") + w.orderTerms + QStringLiteral("\nLIMIT ?3 OFFSET ?4");
    const qint64 firstKey = from ? start.key : std::numeric_limits<qint64>::min();
    sqlite3_stmt* st = p.use(p.run[none], QStringLiteral("SELECT ") + k + QStringLiteral(", ") + e + head + run + tail);
    if (!none)
        bindSortValue(st, 1, start.value);
    sqlite3_bind_int64(st, 2, firstKey);
    sqlite3_bind_int64(st, 3, limit);
    sqlite3_bind_int64(st, 4, skip);
    take(*p.run[none], true);
    const qint64 got = keys.size();
    if (got == limit)
        return keys;
    // How many of the skipped rows were of the mark's value: all when a
    // row of it came, else counted (fewer than skip).
    qint64 skipped = skip;
    if (got == 0 && skip > 0) {
        sqlite3_stmt* c = p.use(p.counted[none], QStringLiteral("SELECT COUNT(*) FROM (SELECT 1") + head + run
                                                     + QStringLiteral(" LIMIT ?3)"));
        if (!none)
            bindSortValue(c, 1, start.value);
        sqlite3_bind_int64(c, 2, firstKey);
        sqlite3_bind_int64(c, 3, skip);
        skipped = p.counted[none]->step() ? sqlite3_column_int64(c, 0) : 0;
    }
    st = p.use(p.after[none], QStringLiteral("SELECT ") + k + QStringLiteral(", ") + e + head + e
                                  + (none ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" > ?1)")) + tail);
    if (!none)
        bindSortValue(st, 1, start.value);
    sqlite3_bind_int64(st, 3, limit - got);
    sqlite3_bind_int64(st, 4, skip - skipped);
    take(*p.after[none], true);
    return keys;
}

bool QueryModel::Marks::extend(const Window& w, Prepared& p)
{
    // The next mark: a stride's rows after the last one.
    if (complete)
        return false;
    const qsizetype before = marks.size();
    if (marks.isEmpty())
        rowsFrom(w, p, nullptr, 0, 1, 0);
    else
        rowsFrom(w, p, &marks.constLast(), stride, 1, qint64(before) * stride);
    complete = marks.size() == before;
    return !complete;
}

qint64 QueryModel::Marks::countBetween(const Window& w, const Mark& from, const Mark& to) const
{
    // The rows from the mark up to the row, all within one stride.
    sqlite3* db = handle();
    const QString& k = w.order.keyField;
    const QString head = QStringLiteral("SELECT COUNT(*)\n") + w.keyFrom + QStringLiteral("\nWHERE ");
    if (kind == Kind::Key) {
        Statement st(db, head + k + (w.keyDescending ? QStringLiteral(" <= ?1 AND ") : QStringLiteral(" >= ?1 AND ")) + k
                             + (w.keyDescending ? QStringLiteral(" > ?2") : QStringLiteral(" < ?2")) + QStringLiteral(" AND +(")
                             + w.where + QLatin1Char(')'));
        sqlite3_bind_int64(st.get(), 1, from.key);
        sqlite3_bind_int64(st.get(), 2, to.key);
        return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
    }
    const QString& e = w.sortExpression;
    const QString listed = head + listCondition(w) + QLatin1Char('(');
    const bool fromNone = from.value.type == SQLITE_NULL;
    const QString equal = fromNone ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?1");
    const auto count = [&](const QString& condition, const SortValue* a, const SortValue* b, bool keys) {
        Statement st(db, listed + condition + QLatin1Char(')'));
        if (a)
            bindSortValue(st.get(), 1, *a);
        if (b)
            bindSortValue(st.get(), 2, *b);
        if (keys) {
            sqlite3_bind_int64(st.get(), 3, from.key);
            sqlite3_bind_int64(st.get(), 4, to.key);
        }
        return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
    };
    if (compareValues(from.value, to.value) == 0)
        return count(e + equal + QStringLiteral(" AND ") + k + QStringLiteral(" >= ?3 AND ") + k + QStringLiteral(" < ?4"),
                     fromNone ? nullptr : &from.value, nullptr, true);
    // The rest of the mark's value, the values between, the row's equals
    // of a smaller key.
    Statement rest(db, listed + e + equal + QStringLiteral(" AND ") + k + QStringLiteral(" >= ?2)"));
    if (!fromNone)
        bindSortValue(rest.get(), 1, from.value);
    sqlite3_bind_int64(rest.get(), 2, from.key);
    qint64 rows = rest.step() ? sqlite3_column_int64(rest.get(), 0) : 0;
    rows += count(fromNone ? e + QStringLiteral(" < ?2") : e + QStringLiteral(" > ?1 AND ") + e + QStringLiteral(" < ?2"),
                  fromNone ? nullptr : &from.value, &to.value, false);
    Statement equals(db, listed + e + QStringLiteral(" = ?1 AND ") + k + QStringLiteral(" < ?2)"));
    bindSortValue(equals.get(), 1, to.value);
    sqlite3_bind_int64(equals.get(), 2, to.key);
    rows += equals.step() ? sqlite3_column_int64(equals.get(), 0) : 0;
    return rows;
}

qint64 QueryModel::Marks::position(const Window& w, qint64 key, const SortValue& value)
{
    follow(w);
    Prepared p;
    if (marks.isEmpty())
        extend(w, p);
    const Mark row{key, value};
    if (marks.isEmpty() || compare(row, marks.constFirst()) < 0)
        return -1;
    while (compare(row, marks.constLast()) > 0 && extend(w, p))
        ;
    // The last mark not after the row.
    const auto after = std::upper_bound(marks.constBegin(), marks.constEnd(), row,
                                        [this](const Mark& a, const Mark& b) { return compare(a, b) < 0; });
    const qsizetype j = (after - marks.constBegin()) - 1;
    return qint64(j) * stride + countBetween(w, marks.at(j), row);
}

QVector<qint64> QueryModel::Marks::keys(const Window& w, qint64 first, qint64 count)
{
    follow(w);
    Prepared p;
    const qint64 j = first / stride;
    while (qint64(marks.size()) <= j && extend(w, p))
        ;
    if (qint64(marks.size()) <= j)
        return {};
    // Read on from the last mark, the marks passed are kept.
    const bool last = j + 1 == qint64(marks.size());
    return rowsFrom(w, p, &marks.at(j), first - j * stride, count, last ? first : -1);
}
