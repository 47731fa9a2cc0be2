// A long list in an order no index keeps (KeyOrder::sortedHere): a value
// computed from fields of the row, such as the total stock, whose index
// every posting would rewrite for each item it touches. Every such value
// of every row the orders' indexes lead with is read in one pass over the
// table (the engine works them out; a pass reads the table's pages in
// their order, which is quicker than the fields' indexes and a look-up a
// row), the rows sorted here, and both kept until the data changes.
#include "store/QueryModel.h"
#include "store/QueryModelParts.h"
#include "store/QueryModelSql.h"

#include "base/HuFormat.h"
#include "base/ValueHelpers.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace QueryModelSql;

namespace {

// A number as the engine gave it: NULL, integer or real.
struct Number {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
};

struct Entry {
    Number value;
    qint64 key;
};

int compareNumbers(const Number& a, const Number& b)
{
    if (a.type == SQLITE_NULL || b.type == SQLITE_NULL)
        return (a.type == SQLITE_NULL ? 0 : 1) - (b.type == SQLITE_NULL ? 0 : 1);
    if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
        return a.integer == b.integer ? 0 : a.integer < b.integer ? -1 : 1;
    const long double x = a.type == SQLITE_INTEGER ? static_cast<long double>(a.integer) : a.real;
    const long double y = b.type == SQLITE_INTEGER ? static_cast<long double>(b.integer) : b.real;
    return x == y ? 0 : x < y ? -1 : 1;
}

SortValue toSortValue(const Number& n)
{
    SortValue v;
    v.type = n.type;
    v.integer = n.integer;
    v.real = n.real;
    return v;
}

}

struct QueryModel::Sorted::Fields {
    QVector<qint64> keys;
    std::vector<Number> values; // every expression's, a row after the other
};

void QueryModel::readSortedHere(sqlite3* db, Window& w, const QString& expression, bool descending)
{
    const DataStamp stamp{m_readVersion, m_readChanges};
    const QString& k = w.order.keyField;
    const QString where = w.order.indexedWhere;
    const QString name = expression + (descending ? QStringLiteral(" DESC\n") : QStringLiteral("\n")) + w.keyFrom
        + QStringLiteral("\nWHERE ") + where;
    for (auto it = m_sorted.begin(); it != m_sorted.end();)
        it = (*it)->stamp == stamp ? std::next(it) : m_sorted.erase(it);
    std::shared_ptr<const Sorted> sorted = m_sorted.value(name);
    if (!sorted) {
        // One pass for every order sorted here: a title click from one to
        // another only sorts.
        const QStringList& all = w.order.sortedHere;
        const QString passName = QStringLiteral("pass\n") + all.join(QLatin1Char('\n')) + QLatin1Char('\n') + w.keyFrom
            + QStringLiteral("\nWHERE ") + where;
        std::shared_ptr<const Sorted> pass = m_sorted.value(passName);
        if (!pass) {
            auto read = std::make_shared<Sorted::Fields>();
            // The condition kept from the indexes: a look-up a row through
            // one would cost more than the table's pages in their order.
            Statement st(db, QStringLiteral("SELECT ") + k + QStringLiteral(", ") + all.join(QStringLiteral(", "))
                                 + QLatin1Char('\n') + w.keyFrom + QStringLiteral("\nWHERE +(") + where + QLatin1Char(')'));
            while (st.step()) {
                read->keys.append(sqlite3_column_int64(st.get(), 0));
                for (int e = 0; e < all.size(); ++e) {
                    Number v;
                    v.type = sqlite3_column_type(st.get(), e + 1);
                    if (v.type == SQLITE_INTEGER)
                        v.integer = sqlite3_column_int64(st.get(), e + 1);
                    else if (v.type == SQLITE_FLOAT)
                        v.real = sqlite3_column_double(st.get(), e + 1);
                    else if (v.type != SQLITE_NULL)
                        throw SqlError(QStringLiteral("A lista sorrendjének értéke nem szám: ") + all.at(e), QString());
                    read->values.push_back(v);
                }
            }
            auto made = std::make_shared<Sorted>();
            made->stamp = stamp;
            made->fields = std::move(read);
            if (m_sorted.size() >= kMarkedOrdersKept)
                m_sorted.clear();
            m_sorted.insert(passName, made);
            pass = std::move(made);
        }
        const Sorted::Fields& f = *pass->fields;
        const qsizetype column = all.indexOf(expression);
        const size_t width = size_t(all.size());
        std::vector<Entry> entries;
        entries.reserve(size_t(f.keys.size()));
        for (qsizetype i = 0; i < f.keys.size(); ++i)
            entries.push_back({f.values[size_t(i) * width + size_t(column)], f.keys.at(i)});
        // Ties by key, as the statement's order breaks them.
        std::sort(entries.begin(), entries.end(), [descending](const Entry& a, const Entry& b) {
            const int c = compareNumbers(a.value, b.value);
            if (c != 0)
                return descending ? c > 0 : c < 0;
            return a.key < b.key;
        });
        auto made = std::make_shared<Sorted>();
        made->stamp = stamp;
        made->keys.reserve(qsizetype(entries.size()));
        made->values.reserve(qsizetype(entries.size()));
        for (const Entry& e : entries) {
            made->keys.append(e.key);
            made->values.append(toSortValue(e.value));
        }
        if (m_sorted.size() >= kMarkedOrdersKept)
            m_sorted.clear();
        m_sorted.insert(name, made);
        sorted = std::move(made);
    }
    w.sortedHere = true;
    w.sortedExpression = expression;
    w.scanWhere = where;
    if (w.members) {
        w.allKeys.reserve(w.members->size());
        w.values.reserve(w.members->size());
        for (qsizetype i = 0; i < sorted->keys.size(); ++i) {
            if (w.members->contains(sorted->keys.at(i))) {
                w.allKeys.append(sorted->keys.at(i));
                w.values.append(sorted->values.at(i));
            }
        }
    } else {
        w.allKeys = sorted->keys;
        w.values = sorted->values;
    }
    w.positionOf.reserve(w.allKeys.size());
    for (int i = 0; i < w.allKeys.size(); ++i)
        w.positionOf.insert(w.allKeys.at(i), i);
}

int QueryModel::locateSortedHere(const QString& format, const QList<std::pair<qint64, qint64>>* stretches, bool real,
                                 const QString& prefix) const
{
    // The values in the list's order, as the engine's searches would pass
    // them: within the stretches of numbers shown with the prefix (a
    // fraction half a unit further each way), checked against the shown
    // text; without stretches every value written as the list shows it.
    const Window& w = *m_window;
    const QString upper = prefix.toUpper();
    for (int i = 0; i < w.values.size(); ++i) {
        const SortValue& s = w.values.at(i);
        QVariant v;
        double x = 0;
        switch (s.type) {
        case SQLITE_INTEGER:
            v = real ? QVariant(double(s.integer)) : QVariant(s.integer);
            x = double(s.integer);
            break;
        case SQLITE_FLOAT:
            v = s.real;
            x = s.real;
            break;
        default:
            if (stretches)
                continue;
            break;
        }
        if (stretches) {
            bool within = false;
            for (const auto& [low, high] : *stretches) {
                within = real ? x >= double(low) - 0.5 && x <= double(high) + 0.5
                              : s.type == SQLITE_INTEGER ? s.integer >= low && s.integer <= high
                                                         : x >= double(low) && x <= double(high);
                if (within)
                    break;
            }
            if (!within)
                continue;
            if (!format.isEmpty() || real ? HuFormat::value(v, format).toUpper().startsWith(upper)
                                          : ValueToText(v).startsWith(upper))
                return i;
            continue;
        }
        if (HuFormat::value(v, format).toUpper().startsWith(upper))
            return i;
    }
    return -1;
}
