// A long list in an order no index keeps (KeyOrder::sortedHere): a value
// computed from fields of the row, such as the total stock, whose index
// every posting would rewrite for each item it touches. The fields of
// every row the orders' indexes lead with are read once through their own
// indexes (each is a sort column of the list), the value worked out here
// by the engine's own rules of arithmetic, the rows sorted here, and all
// of it kept until the data changes.
#include "store/QueryModel.h"
#include "store/QueryModelParts.h"
#include "store/QueryModelSql.h"

#include "base/HuFormat.h"
#include "base/ValueHelpers.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace QueryModelSql;

namespace {

// An expression of fields joined by + and *, with parentheses, as the
// list's orders write them; anything else is left to the engine.
struct Node {
    enum Kind { Field, Add, Multiply } kind = Field;
    int field = -1; // index into the fields read
    std::unique_ptr<Node> left, right;
};

class Parser
{
public:
    explicit Parser(const QString& text)
        : m_text(text)
    {
    }
    std::unique_ptr<Node> parse(QStringList& fields)
    {
        m_fields = &fields;
        auto n = sum();
        skip();
        return n && m_at == m_text.size() ? std::move(n) : nullptr;
    }

private:
    void skip()
    {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }
    bool take(QChar c)
    {
        skip();
        if (m_at < m_text.size() && m_text.at(m_at) == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    std::unique_ptr<Node> sum() { return chain(QLatin1Char('+'), Node::Add, [this] { return product(); }); }
    std::unique_ptr<Node> product() { return chain(QLatin1Char('*'), Node::Multiply, [this] { return factor(); }); }
    template <typename Next>
    std::unique_ptr<Node> chain(QChar op, Node::Kind kind, Next next)
    {
        auto n = next();
        while (n && take(op)) {
            auto r = next();
            if (!r)
                return nullptr;
            auto joined = std::make_unique<Node>();
            joined->kind = kind;
            joined->left = std::move(n);
            joined->right = std::move(r);
            n = std::move(joined);
        }
        return n;
    }
    std::unique_ptr<Node> factor()
    {
        if (take(QLatin1Char('('))) {
            auto n = sum();
            return n && take(QLatin1Char(')')) ? std::move(n) : nullptr;
        }
        skip();
        const qsizetype start = m_at;
        while (m_at < m_text.size()
               && (m_text.at(m_at).isLetterOrNumber() || m_text.at(m_at) == QLatin1Char('_') || m_text.at(m_at) == QLatin1Char('.')))
            ++m_at;
        if (m_at == start || !m_text.at(start).isLetter())
            return nullptr;
        const QString name = m_text.mid(start, m_at - start);
        auto n = std::make_unique<Node>();
        n->field = int(m_fields->indexOf(name));
        if (n->field < 0) {
            n->field = int(m_fields->size());
            m_fields->append(name);
        }
        return n;
    }
    const QString& m_text;
    qsizetype m_at = 0;
    QStringList* m_fields = nullptr;
};

// A number as the engine holds it: NULL, integer or real.
struct Number {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    double asReal() const { return type == SQLITE_INTEGER ? double(integer) : real; }
};

Number realResult(double r)
{
    // The engine gives NULL where the arithmetic gives no number.
    return std::isnan(r) ? Number{} : Number{SQLITE_FLOAT, 0, r};
}

// The engine's + and *: integers stay integers unless they overflow,
// anything with a real is real, NULL with anything is NULL.
Number evaluate(const Node& n, const Number* row)
{
    if (n.kind == Node::Field)
        return row[n.field];
    const Number a = evaluate(*n.left, row);
    const Number b = evaluate(*n.right, row);
    if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER) {
        qint64 r = 0;
        const bool overflow = n.kind == Node::Add ? __builtin_add_overflow(a.integer, b.integer, &r)
                                                  : __builtin_mul_overflow(a.integer, b.integer, &r);
        if (!overflow)
            return Number{SQLITE_INTEGER, r, 0};
    } else if (a.type == SQLITE_NULL || b.type == SQLITE_NULL) {
        return Number{};
    }
    return realResult(n.kind == Node::Add ? a.asReal() + b.asReal() : a.asReal() * b.asReal());
}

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

// The fields of every row, each through its own index, in one statement
// (one view of the data); false when a field holds a text, which the
// engine would turn into a number by rules not repeated here.
bool readFields(sqlite3* db, const QString& keyField, const QString& from, const QString& where, const QStringList& fields,
                QVector<qint64>& keys, std::vector<Number>& values)
{
    QStringList arms;
    for (int f = 0; f < fields.size(); ++f)
        arms << QStringLiteral("SELECT %1, %2, %3\n%4\nWHERE %5").arg(QString::number(f), keyField, fields.at(f), from, where);
    Statement st(db, arms.join(QStringLiteral("\nUNION ALL\n")));
    std::vector<std::vector<std::pair<qint64, Number>>> read(size_t(fields.size()));
    while (st.step()) {
        const int f = sqlite3_column_int(st.get(), 0);
        Number v;
        v.type = sqlite3_column_type(st.get(), 2);
        if (v.type == SQLITE_INTEGER)
            v.integer = sqlite3_column_int64(st.get(), 2);
        else if (v.type == SQLITE_FLOAT)
            v.real = sqlite3_column_double(st.get(), 2);
        else if (v.type != SQLITE_NULL)
            return false;
        if (f < 0 || f >= fields.size())
            return false;
        read[size_t(f)].push_back({sqlite3_column_int64(st.get(), 1), v});
    }
    for (auto& r : read)
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t rows = read.front().size();
    keys.resize(qsizetype(rows));
    values.assign(rows * size_t(fields.size()), Number{});
    for (size_t f = 0; f < read.size(); ++f) {
        if (read[f].size() != rows)
            return false;
        for (size_t i = 0; i < rows; ++i) {
            if (f == 0)
                keys[qsizetype(i)] = read[f][i].first;
            else if (read[f][i].first != keys.at(qsizetype(i)))
                return false;
            values[i * read.size() + f] = read[f][i].second;
        }
    }
    return true;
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
    QStringList names;
    QVector<qint64> keys;
    std::vector<Number> values; // names.size() a row, rows by key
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
        std::vector<Entry> entries;
        QStringList names;
        const std::unique_ptr<Node> tree = Parser(expression).parse(names);
        bool computed = false;
        if (tree) {
            // The fields' values are shared by every order computed from
            // the same fields (a title click from one to the other).
            const QString fieldsName = QStringLiteral("fields\n") + names.join(QLatin1Char(',')) + QLatin1Char('\n')
                + w.keyFrom + QStringLiteral("\nWHERE ") + where;
            std::shared_ptr<const Sorted> base = m_sorted.value(fieldsName);
            if (!base) {
                auto fields = std::make_shared<Sorted::Fields>();
                fields->names = names;
                if (readFields(db, k, w.keyFrom, where, names, fields->keys, fields->values)) {
                    auto made = std::make_shared<Sorted>();
                    made->stamp = stamp;
                    made->fields = std::move(fields);
                    m_sorted.insert(fieldsName, made);
                    base = std::move(made);
                }
            }
            if (base) {
                const Sorted::Fields& f = *base->fields;
                entries.reserve(size_t(f.keys.size()));
                const size_t width = size_t(f.names.size());
                for (qsizetype i = 0; i < f.keys.size(); ++i)
                    entries.push_back({evaluate(*tree, f.values.data() + size_t(i) * width), f.keys.at(i)});
                computed = true;
            }
        }
        if (!computed) {
            // The engine works the values out itself.
            entries.clear();
            Statement st(db, QStringLiteral("SELECT ") + k + QStringLiteral(", ") + expression + QLatin1Char('\n') + w.keyFrom
                                 + QStringLiteral("\nWHERE ") + where);
            while (st.step()) {
                const SortValue v = ReadSortValue(st.get(), 1);
                if (v.type != SQLITE_NULL && v.type != SQLITE_INTEGER && v.type != SQLITE_FLOAT)
                    throw SqlError(QStringLiteral("A sorrend értéke nem szám: ") + expression, QString());
                entries.push_back({Number{v.type, v.integer, v.real}, sqlite3_column_int64(st.get(), 0)});
            }
        }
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
    w.sortedDescending = descending;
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
