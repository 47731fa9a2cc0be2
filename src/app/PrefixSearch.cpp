#include "app/PrefixSearch.h"

#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlDialect.h"
#include "store/SqliteExtensions.h"

namespace PrefixSearch {
namespace {

using MainQueries::Collation;

template <typename Less>
int lowerBound(int count, Less rowIsBefore)
{
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (rowIsBefore(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Rows ordered by code point (the key's own order): every spelling of the
// text in upper and lower case lies between the smallest and the largest
// spelling, so only that stretch is looked at.
int searchBinary(const QueryModel& m, int field, const QString& text)
{
    QString low = text;
    QString high = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar u = text.at(i).toUpper();
        const QChar l = text.at(i).toLower();
        low[i] = qMin(u, l);
        high[i] = qMax(u, l);
    }
    const QString wanted = text.toUpper();
    const int count = m.rowCount();
    int r = lowerBound(count, [&](int row) { return m.value(row, field).toString().compare(low) < 0; });
    for (; r < count; ++r) {
        const QString v = m.value(r, field).toString();
        if (QStringView(v).left(high.size()).compare(high) > 0)
            break;
        if (v.toUpper().startsWith(wanted))
            return r;
    }
    return -1;
}

int searchHungarian(const QueryModel& m, int field, const QString& text)
{
    const QString wanted = text.toUpper();
    const int count = m.rowCount();
    int r = lowerBound(count, [&](int row) {
        return SqliteExtensions::compareHungarianPrefix(m.value(row, field).toString(), text) < 0;
    });
    for (; r < count; ++r) {
        const QString v = m.value(r, field).toString();
        if (SqliteExtensions::compareHungarianPrefix(v, text) != 0)
            break;
        if (v.toUpper().startsWith(wanted))
            return r;
    }
    return -1;
}

}

int firstRow(const QueryModel& model, const QString& field, const QString& text, Collation order)
{
    if (text.isEmpty() || field.isEmpty())
        return -1;
    const int f = model.fieldIndex(field);
    if (f < 0)
        return -1;
    // A list read a window at a time is searched by the engine in its order.
    if (model.isWindowed() && order == Collation::Hungarian) {
        const int row = model.locateSorted(field, text);
        if (row != QueryModel::kNotHere)
            return row;
    }
    switch (order) {
    case Collation::Binary:
        return searchBinary(model, f, text);
    case Collation::Hungarian:
        // A server orders the Hungarian double letters (cs, sz, zs) as
        // letters of their own, which halving by our letter-by-letter rule
        // would step over: a list it sent whole is looked through instead.
        if (SqlDialect::isServer(Database::connection()))
            return model.locatePrefix(field, text);
        return searchHungarian(model, f, text);
    default:
        return model.locatePrefix(field, text);
    }
}

}
