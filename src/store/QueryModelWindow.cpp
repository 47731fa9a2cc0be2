// A long list read a window at a time: the keys of every row in the list's
// order, and the rows themselves only where a view or a search looks.
#include "store/QueryModel.h"
#include "store/QueryModelParts.h"
#include "store/QueryModelSql.h"

#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"
#include "base/HuFormat.h"
#include "base/ValueHelpers.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <algorithm>


using namespace QueryModelSql;

namespace {

bool startsWithWord(const QString& line, const char* word)
{
    return line.trimmed().startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// The statement's clauses, one a line as the list statements keep them.
void split(const QStringList& lines, QueryModel::KeyOrder order, QStringList& select, QStringList& from,
           QString& where, QString& terms, QString& sortExpression, bool& keyDescending, bool& keyAscending)
{
    enum { Select, From, Rest } part = Select;
    for (const QString& line : lines) {
        if (startsWithWord(line, "FROM"))
            part = From;
        if (startsWithWord(line, "WHERE")) {
            where = line.trimmed().mid(5).trimmed();
            part = Rest;
            continue;
        }
        if (startsWithWord(line, "ORDER BY")) {
            terms = line.trimmed().mid(8).trimmed();
            while (terms.endsWith(QLatin1Char(';')))
                terms.chop(1);
            part = Rest;
            continue;
        }
        if (part == Select)
            select << line;
        else if (part == From)
            from << line;
    }
    if (where.isEmpty())
        where = QStringLiteral("1=1");
    // Rows of equal value follow one another by their key, so that every
    // window of the list sees the same order.
    const QString simple = terms.simplified();
    keyDescending = simple.compare(order.keyField + QStringLiteral(" DESC"), Qt::CaseInsensitive) == 0;
    keyAscending = simple.isEmpty() || simple.compare(order.keyField, Qt::CaseInsensitive) == 0
        || simple.compare(order.keyField + QStringLiteral(" ASC"), Qt::CaseInsensitive) == 0;
    if (!simple.contains(QLatin1Char(',')) && !simple.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive)
        && !keyAscending)
        sortExpression = simple.endsWith(QStringLiteral(" ASC"), Qt::CaseInsensitive) ? simple.chopped(4) : simple;
    if (simple.isEmpty())
        terms = order.keyField;
    else if (!keyAscending && !keyDescending)
        terms += QStringLiteral(", ") + order.keyField;
}

// An expression as written in a statement, for telling whether two name
// the same value: no blanks, no table names, no outer parentheses.
QString bareExpression(QString e)
{
    static const QRegularExpression qualifier(QStringLiteral("\\b[A-Za-z_][A-Za-z0-9_]*\\.(?=[A-Za-z_])"));
    e.remove(QLatin1Char(' '));
    e.remove(qualifier);
    e = e.toLower();
    while (e.startsWith(QLatin1Char('(')) && e.endsWith(QLatin1Char(')'))) {
        int depth = 0;
        bool encloses = true;
        for (qsizetype i = 0; i < e.size() - 1 && encloses; ++i) {
            depth += e.at(i) == QLatin1Char('(') ? 1 : e.at(i) == QLatin1Char(')') ? -1 : 0;
            encloses = depth > 0;
        }
        if (!encloses)
            break;
        e = e.mid(1, e.size() - 2);
    }
    return e;
}

bool sameExpression(const QString& a, const QString& b)
{
    return bareExpression(a) == bareExpression(b);
}

// A field's own expression: a computed one's from its "AS" in the select
// list, else the name found in the order.
QString shownExpression(const QStringList& selectLines, const QString& field, const QString& named)
{
    const QString alias = QStringLiteral(" AS ") + field;
    for (const QString& line : selectLines) {
        QString l = line.trimmed();
        if (l.endsWith(QLatin1Char(',')))
            l.chop(1);
        if (l.endsWith(alias, Qt::CaseInsensitive))
            return l.chopped(alias.size());
    }
    return named;
}

}

void SplitListStatement(const QStringList& lines, const QueryModel::KeyOrder& order, QStringList& select,
                        QStringList& from, QString& where, QString& terms, QString& sortExpression,
                        bool& keyDescending, bool& keyAscending)
{
    split(lines, order, select, from, where, terms, sortExpression, keyDescending, keyAscending);
}

qint64 QueryModel::countRows(sqlite3* db, const Window& w, const QString& condition, qint64 key)
{
    // The list's rows meeting the condition (all when empty; ?2 is the key).
    const QString from = QStringLiteral("SELECT COUNT(*)\n") + w.keyFrom;
    const KeyOrder& o = w.order;
    const bool bindKey = condition.contains(QStringLiteral("?2"));
    if (!o.leftOut.isEmpty() && !from.contains(QStringLiteral(" JOIN "), Qt::CaseInsensitive)
        && w.where.simplified().compare(o.listWhere.simplified(), Qt::CaseInsensitive) == 0) {
        // The rows left out are found through an index; the rest are
        // counted without looking at each row.
        const QString met = condition.isEmpty() ? QString() : QStringLiteral("\nWHERE ") + condition;
        return countOf(db, from + met, nullptr, key, bindKey)
            - countOf(db, from + (met.isEmpty() ? QStringLiteral("\nWHERE ") : met + QStringLiteral(" AND ")) + o.leftOut,
                      nullptr, key, bindKey);
    }
    if (condition.isEmpty())
        return countOf(db, from + QStringLiteral("\nWHERE ") + w.where);
    // Only the condition may choose the rows to visit: the engine takes
    // one lower bound of a column, and the list's own ("mozgas.mozgas>0")
    // would have it count every row.
    return countOf(db, from + QStringLiteral("\nWHERE ") + condition + QStringLiteral(" AND +(") + w.where + QLatin1Char(')'),
                   nullptr, key, bindKey);
}

int QueryModel::locateSortedNumber(const QString& field, const QString& format, const HuFormat::NumberStretches& wanted,
                                   bool real, const QString& prefix) const
{
    // The list runs by the number: the first member of the lowest stretch
    // that has one is the first row. A fraction is shown rounded, so a
    // stretch of a real column reaches half a unit further each way and
    // what it finds is checked against the shown text.
    const Window& w = *m_window;
    HuFormat::NumberStretches stretches;
    for (const auto& [low, high] : wanted) {
        if (real && !stretches.isEmpty() && double(stretches.last().second) + 0.5 >= double(low) - 0.5)
            stretches.last().second = high;
        else
            stretches.append({low, high});
    }
    const QString upper = prefix.toUpper();
    Statement st(handle(), QStringLiteral("SELECT ") + w.order.keyField + QStringLiteral(", ") + w.sortExpression
                               + QLatin1Char('\n') + w.keyFrom + QStringLiteral("\nWHERE (") + w.scanWhere
                               + QStringLiteral(") AND (") + w.sortExpression + QStringLiteral(" BETWEEN ?1 AND ?2)")
                               + QStringLiteral("\nORDER BY ") + w.orderTerms);
    for (const auto& [low, high] : std::as_const(stretches)) {
        sqlite3_reset(st.get());
        if (real) {
            sqlite3_bind_double(st.get(), 1, double(low) - 0.5);
            sqlite3_bind_double(st.get(), 2, double(high) + 0.5);
        } else {
            sqlite3_bind_int64(st.get(), 1, low);
            sqlite3_bind_int64(st.get(), 2, high);
        }
        while (st.step()) {
            const qint64 key = sqlite3_column_int64(st.get(), 0);
            if (!w.passes(key))
                continue;
            QVariant v;
            switch (sqlite3_column_type(st.get(), 1)) {
            case SQLITE_INTEGER:
                v = real ? QVariant(sqlite3_column_double(st.get(), 1)) : QVariant(qint64(sqlite3_column_int64(st.get(), 1)));
                break;
            case SQLITE_FLOAT:
                v = sqlite3_column_double(st.get(), 1);
                break;
            default:
                v = columnValue(st.get(), 1);
            }
            if (!format.isEmpty() || real ? HuFormat::value(v, format).toUpper().startsWith(upper)
                                          : ValueToText(v).startsWith(upper))
                return keyPosition(key);
        }
    }
    Q_UNUSED(field);
    return -1;
}

int QueryModel::locateKeyStretches(const HuFormat::NumberStretches& wanted) const
{
    // The numbers whose text begins with the digits lie in stretches
    // (P*10^k .. P*10^k+10^k-1); the first row of the list among them is
    // the largest key of the longest stretch that has one (newest first),
    // or the smallest of the shortest, each found through the key's order.
    const Window& w = *m_window;
    HuFormat::NumberStretches stretches = wanted;
    if (w.keyDescending)
        std::reverse(stretches.begin(), stretches.end());
    const QString k = w.order.keyField;
    Statement st(handle(), QStringLiteral("SELECT ") + k + QLatin1Char('\n') + w.keyFrom
                               + QStringLiteral("\nWHERE ") + k + QStringLiteral(" BETWEEN ?1 AND ?2 AND +(") + w.where
                               + QStringLiteral(")\nORDER BY ") + k + (w.keyDescending ? QStringLiteral(" DESC") : QString())
                               + QStringLiteral("\nLIMIT 1"));
    for (const auto& [low, high] : std::as_const(stretches)) {
        sqlite3_reset(st.get());
        sqlite3_bind_int64(st.get(), 1, low);
        sqlite3_bind_int64(st.get(), 2, high);
        if (st.step())
            return keyPosition(sqlite3_column_int64(st.get(), 0));
    }
    return -1;
}

void QueryModel::clearWindow()
{
    m_window.reset();
}

void QueryModel::readMembers(sqlite3* db, Window& w, const QString& body, qint64 version, qint64 changes)
{
    // Through the filter's own index where it has one (the same for every
    // order: kept until the data changes).
    const QString memberSql = w.order.memberSql.isEmpty()
        ? QStringLiteral("SELECT ") + w.order.keyField + QLatin1Char('\n') + body
        : w.order.memberSql;
    if (!m_members || m_memberBody != memberSql || m_memberVersion != version || m_memberChanges != changes) {
        auto members = std::make_shared<QSet<qint64>>();
        Statement st(db, memberSql);
        while (st.step())
            members->insert(sqlite3_column_int64(st.get(), 0));
        m_members = std::move(members);
        m_memberBody = memberSql;
        m_memberVersion = version;
        m_memberChanges = changes;
    }
    w.members = m_members;
    w.scanWhere = w.order.indexedWhere;
}

void QueryModel::readFilteredKeys(sqlite3* db, Window& w, const QString& body, qint64 version, qint64 changes)
{
    // The rows the filter passes, then the whole list's order through the
    // order's index alone, keeping the members. Neither statement visits
    // a row of the table by its key.
    readMembers(db, w, body, version, changes);
    Statement st(db, QStringLiteral("SELECT ") + w.order.keyField + QLatin1Char('\n') + w.keyFrom
                         + QStringLiteral("\nWHERE ") + w.scanWhere + QStringLiteral("\nORDER BY ") + w.orderTerms);
    w.allKeys.reserve(m_members->size());
    while (st.step()) {
        const qint64 key = sqlite3_column_int64(st.get(), 0);
        if (m_members->contains(key))
            w.allKeys.append(key);
    }
    w.positionOf.reserve(w.allKeys.size());
    for (int i = 0; i < w.allKeys.size(); ++i)
        w.positionOf.insert(w.allKeys.at(i), i);
}

void QueryModel::openWindowed(const KeyOrder& order)
{
    // The windows are read through SQLite itself; a server store's
    // through the driver, in QueryModelServer.cpp.
    if (SqlDialect::isServer(Database::connection())) {
        openServerWindowed(order);
        return;
    }
    if (!beginRead(signature(&order), true))
        return;
    try {
        const DataStamp stamp = CurrentDataStamp();
        m_readVersion = stamp.version;
        m_readChanges = stamp.changes;
        auto w = std::make_unique<Window>();
        w->order = order;
        split(m_lines, order, w->selectLines, w->fromLines, w->where, w->orderTerms, w->sortExpression,
              w->keyDescending, w->keyAscending);
        w->keyFrom = order.keyFrom.isEmpty() ? w->fromLines.join(QLatin1Char('\n')) : order.keyFrom;
        sqlite3* db = handle();
        const QString body = w->keyFrom + QStringLiteral("\nWHERE ") + w->where;
        w->scanWhere = w->where;
        const bool filtered = !order.indexedWhere.isEmpty() && order.rankedBy.isEmpty()
            && w->where.simplified().compare(order.indexedWhere.simplified(), Qt::CaseInsensitive) != 0
            && w->where.simplified().compare(QStringLiteral("(") + order.indexedWhere.simplified() + QLatin1Char(')'),
                                             Qt::CaseInsensitive) != 0;
        // An order no index keeps: sorted here.
        QString hereExpression;
        bool hereDescending = false;
        if (!order.indexedWhere.isEmpty() && order.rankedBy.isEmpty()) {
            const QString terms = w->orderTerms.simplified();
            for (const QString& e : order.sortedHere) {
                const QString tie = QStringLiteral(", ") + order.keyField;
                if (terms.compare(e.simplified() + tie, Qt::CaseInsensitive) == 0
                    || terms.compare(e.simplified() + QStringLiteral(" ASC") + tie, Qt::CaseInsensitive) == 0) {
                    hereExpression = e;
                } else if (terms.compare(e.simplified() + QStringLiteral(" DESC") + tie, Qt::CaseInsensitive) == 0) {
                    hereExpression = e;
                    hereDescending = true;
                }
            }
        }
        // Only the count: each window reads its keys when looked at.
        int rows = 0;
        if (!hereExpression.isEmpty()) {
            if (filtered)
                readMembers(db, *w, body, stamp.version, stamp.changes);
            readSortedHere(db, *w, hereExpression, hereDescending);
            rows = int(w->allKeys.size());
        } else if (filtered) {
            readFilteredKeys(db, *w, body, stamp.version, stamp.changes);
            rows = int(w->allKeys.size());
        } else if (m_countedBody == body && m_countedVersion == stamp.version && m_countedChanges == stamp.changes) {
            rows = m_countedRows;
        } else {
            rows = int(countRows(db, *w, QString()));
            m_countedBody = body;
            m_countedVersion = stamp.version;
            m_countedChanges = stamp.changes;
            m_countedRows = rows;
        }
        if (!order.rankedBy.isEmpty())
            openRanked(db, *w);
        // The marks of an order outlive the list's closing: a title click
        // back on unchanged data finds them again (the marks forget
        // themselves when the data changed; forgetKept() drops them).
        const QString marked = w->keyFrom + QLatin1Char('\n') + w->where + QStringLiteral("\nORDER BY ") + w->orderTerms;
        if (!m_marks.contains(marked)) {
            if (m_marks.size() >= kMarkedOrdersKept)
                m_marks.clear();
            m_marks.insert(marked, std::make_shared<Marks>());
        }
        w->marks = m_marks.value(marked);
        // The fields, from the row statement itself.
        prepareStatement(w->selectLines.join(QLatin1Char('\n')) + QLatin1Char('\n') + w->fromLines.join(QLatin1Char('\n'))
                         + QStringLiteral("\nWHERE 0"));
        finishStatement();
        m_rowCount = rows;
        m_window = std::move(w);
        mapColumnFields();
        m_open = true;
    } catch (...) {
        finishStatement();
        clearWindow();
        m_rowCount = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

const QueryModel::Page& QueryModel::page(int number) const
{
    Window& w = *m_window;
    const auto found = w.pages.constFind(number);
    if (found != w.pages.constEnd()) {
        if (w.recent.isEmpty() || w.recent.constLast() != number) {
            w.recent.removeOne(number);
            w.recent.append(number);
        }
        return *found;
    }
    auto* self = const_cast<QueryModel*>(this);
    // Reading a window's rows infers the computed fields' types anew: those
    // known already stay.
    const QVector<QMetaType::Type> types = m_fieldTypes;
    Page p = w.server ? serverPage(number) : folderPage(number);
    self->m_cells.clear();
    self->m_text.clear();
    for (int i = 0; i < int(m_fieldNames.size()) && i < types.size(); ++i)
        if (types.at(i) != QMetaType::UnknownType && types.at(i) != QMetaType::QString)
            self->m_fieldTypes[i] = types.at(i);
    while (w.recent.size() >= kWindowsKept)
        w.pages.remove(w.recent.takeFirst());
    w.recent.append(number);
    return *w.pages.insert(number, std::move(p));
}

void QueryModel::placeRows(Page& p, const QHash<qint64, int>& rowOfKey, int count)
{
    const int fields = int(m_fieldNames.size());
    p.cells.resize(qsizetype(count) * fields);
    for (int i = 0; i < count && i < p.keys.size(); ++i) {
        const int r = rowOfKey.value(p.keys.at(i), -1);
        if (r >= 0)
            std::copy_n(m_cells.constBegin() + qsizetype(r) * fields, fields, p.cells.begin() + qsizetype(i) * fields);
    }
    p.text = std::move(m_text);
}

void QueryModel::failPage(Page& p, const QString& message, int count)
{
    finishStatement();
    p.keys.clear();
    p.cells.fill(Cell{}, qsizetype(count) * int(m_fieldNames.size()));
    Q_EMIT readFailed(message);
}

QueryModel::Page QueryModel::folderPage(int number) const
{
    Window& w = *m_window;
    auto* self = const_cast<QueryModel*>(this);
    const int fields = int(m_fieldNames.size());
    const int count = qBound(0, m_rowCount - number * kWindowRows, kWindowRows);
    const QString keyName = lastPart(w.order.keyField);
    Page p;
    // A view asks for cells while painting: a failed read leaves the
    // window's rows blank and is reported once, not thrown.
    try {
        p.keys = pageKeys(number);
        QStringList keys;
        for (const qint64 k : std::as_const(p.keys))
            keys << QString::number(k);
        // A key that is no field of the rows (the engine's row number):
        // the engine gives the window's rows in the list's order itself.
        const int keyField = fieldIndex(keyName);
        self->prepareStatement(w.selectLines.join(QLatin1Char('\n')) + QLatin1Char('\n')
                               + w.fromLines.join(QLatin1Char('\n')) + QStringLiteral("\nWHERE ") + w.order.keyField
                               + QStringLiteral(" IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')')
                               + (keyField < 0 ? QStringLiteral("\nORDER BY ") + w.orderTerms : QString()));
        const int read = self->stepRows(-1);
        self->inferComputedTypes(read);
        // Rows come back in the engine's order: put them in the list's.
        QHash<qint64, int> rowOfKey;
        for (int r = 0; r < read; ++r) {
            if (keyField < 0) {
                rowOfKey.insert(p.keys.value(r), r);
                continue;
            }
            const Cell& c = m_cells.at(qsizetype(r) * fields + keyField);
            rowOfKey.insert(c.kind == Cell::Integer ? c.integer : qint64(c.real), r);
        }
        self->placeRows(p, rowOfKey, count);
    } catch (const SqlError& e) {
        self->failPage(p, e.message(), count);
    }
    return p;
}

int QueryModel::windowLocate(const QString& field, const QVariant& key) const
{
    if (!m_window || IsNullValue(key))
        return -1;
    if (m_window->server)
        return serverLocate(field, key);
    const Window& w = *m_window;
    if (lastPart(field).compare(lastPart(w.order.keyField), Qt::CaseInsensitive) == 0)
        return keyPosition(key.toLongLong());
    if (!w.order.rowField.isEmpty() && lastPart(field).compare(lastPart(w.order.rowField), Qt::CaseInsensitive) == 0) {
        try {
            Statement st(handle(), QStringLiteral("SELECT ") + w.order.keyField + QLatin1Char('\n')
                                       + w.keyFrom + QStringLiteral("\nWHERE (") + w.where
                                       + QStringLiteral(") AND ") + w.order.rowField + QStringLiteral("=?1"));
            bindValue(st.get(), 1, ValueToText(key));
            return st.step() ? keyPosition(sqlite3_column_int64(st.get(), 0)) : -1;
        } catch (const SqlError&) {
            return -1;
        }
    }
    // Any other field: window after window, as a full list would be read.
    const int f = fieldIndex(field);
    const QString wanted = ValueToText(key);
    for (int r = 0; f >= 0 && r < m_rowCount; ++r)
        if (ValueToText(value(r, f)) == wanted)
            return r;
    return -1;
}

int QueryModel::windowLocatePrefix(const QString& field, const QString& prefix) const
{
    // The first row in the list's order whose shown text begins with the
    // prefix, found by the engine in that order: numbers and dates as
    // they are shown. A list ordered here (by rank) is not searched so.
    if (m_window && m_window->server)
        return serverLocatePrefix(field, prefix);
    if (!m_window || !m_window->order.rankedBy.isEmpty() || prefix.isEmpty())
        return -1;
    const Window& w = *m_window;
    const int f = fieldIndex(field);
    if (f < 0)
        return -1;
    QString expression = field;
    for (const QString& term : w.orderTerms.split(QLatin1Char(','))) {
        const QString name = term.simplified().section(QLatin1Char(' '), 0, 0);
        if (lastPart(name).compare(field, Qt::CaseInsensitive) == 0)
            expression = name;
    }
    const int column = columnOfField(field);
    const QString format = column >= 0 && !m_columns.isEmpty() ? m_columns.at(column).format : QString();
    const QMetaType::Type type = fieldType(f);
    const Schema::Table* table = Schema::table(expression.section(QLatin1Char('.'), 0, 0));
    const Schema::Field* declared = table && expression.contains(QLatin1Char('.')) ? table->field(field) : nullptr;
    // A date column in its own order: the shown text's beginning is a
    // stretch of the stored one, found through the index.
    const QString firstTerm = w.orderTerms.section(QLatin1Char(','), 0, 0).simplified();
    const bool dateColumn = type == QMetaType::QDate || (declared
                                 && (declared->type == Schema::FieldType::Date
                                     || declared->type == Schema::FieldType::DateTime));
    if (dateColumn && firstTerm.compare(expression, Qt::CaseInsensitive) == 0) {
        QString stored = prefix;
        stored.replace(QLatin1Char('.'), QLatin1Char('-'));
        try {
            Statement st(handle(), QStringLiteral("SELECT ") + w.order.keyField + QStringLiteral(", ") + expression
                                       + QLatin1Char('\n') + w.keyFrom + QStringLiteral("\nWHERE (")
                                       + w.scanWhere + QStringLiteral(") AND (") + expression + QStringLiteral(" >= ?1)")
                                       + QStringLiteral("\nORDER BY ") + w.orderTerms
                                       + (w.keysInMemory() ? QString() : QStringLiteral("\nLIMIT 1")));
            const QByteArray bound = stored.toUtf8();
            sqlite3_bind_text(st.get(), 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
            while (st.step()) {
                const QByteArray found(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)),
                                       sqlite3_column_bytes(st.get(), 1));
                if (!found.startsWith(bound))
                    return -1;
                const qint64 key = sqlite3_column_int64(st.get(), 0);
                if (w.passes(key))
                    return keyPosition(key);
            }
            return -1;
        } catch (const SqlError&) {
            return -1;
        }
    }
    // A number shown whole: the values whose text begins with the prefix
    // are a few stretches of numbers, each found through an index.
    const bool integral = type == QMetaType::Int || type == QMetaType::LongLong;
    std::optional<HuFormat::NumberStretches> stretches;
    if (integral || (type == QMetaType::Double && !format.isEmpty()))
        stretches = HuFormat::numbersShownWith(prefix, format);
    // A minus sign: the negative numbers whose magnitude is shown with the
    // rest (all of them after the sign alone), lowest first.
    if (!stretches && prefix.startsWith(QLatin1Char('-')) && !format.contains(QLatin1Char('.'))
        && (integral || (type == QMetaType::Double && !format.isEmpty()))) {
        const QString rest = prefix.mid(1);
        const std::optional<HuFormat::NumberStretches> magnitudes = rest.isEmpty()
            ? std::optional<HuFormat::NumberStretches>(HuFormat::NumberStretches{{1, 999999999999999999LL}})
            : HuFormat::numbersShownWith(rest, format);
        if (magnitudes) {
            stretches.emplace();
            for (auto it = magnitudes->crbegin(); it != magnitudes->crend(); ++it)
                stretches->append({-it->second, -it->first});
        }
    }
    if (stretches && stretches->isEmpty())
        return -1;
    // The list's own values, sorted here: searched where they are kept.
    if (w.sortedHere && (integral || type == QMetaType::Double)
        && sameExpression(w.sortedExpression, shownExpression(w.selectLines, field, expression))
        && (stretches || (!format.isEmpty() && format.count(QLatin1Char('0')) != format.size()) || type == QMetaType::Double))
        return locateSortedHere(format, stretches ? &*stretches : nullptr, stretches ? !integral : type == QMetaType::Double,
                                prefix);
    if (stretches && (w.keyDescending || w.keyAscending) && format.isEmpty()
        && lastPart(field).compare(lastPart(w.order.keyField), Qt::CaseInsensitive) == 0) {
        try {
            return locateKeyStretches(*stretches);
        } catch (const SqlError&) {
            return -1;
        }
    }
    if (stretches && !w.sortExpression.isEmpty()
        && sameExpression(w.sortExpression, shownExpression(w.selectLines, field, expression))) {
        try {
            return locateSortedNumber(field, format, *stretches, !integral, prefix);
        } catch (const SqlError&) {
            return -1;
        }
    }
    const bool zeroPadded = !format.isEmpty() && format.count(QLatin1Char('0')) == format.size();
    if ((!format.isEmpty() && !zeroPadded) || type == QMetaType::Double)
        return scanShownText(field, expression, format, prefix);
    if (zeroPadded)
        expression = QStringLiteral("printf('%0") + QString::number(format.size()) + QStringLiteral("d', ") + expression
            + QLatin1Char(')');
    else if (dateColumn)
        expression = QStringLiteral("replace(substr(%1, 1, 10), '-', '.')").arg(expression);
    else if (type == QMetaType::Int || type == QMetaType::LongLong)
        expression = QStringLiteral("CAST(%1 AS TEXT)").arg(expression);
    QString pattern = prefix;
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    pattern += QLatin1Char('%');
    try {
        // The match is a column, not a condition: the engine keeps to the
        // order's index and stops at the first match instead of sorting
        // every match first.
        Statement st(handle(), QStringLiteral("SELECT ") + w.order.keyField + QStringLiteral(", ") + expression
                                   + QStringLiteral(" LIKE ?1 ESCAPE '\\'\n") + w.keyFrom
                                   + QStringLiteral("\nWHERE ") + w.scanWhere + QStringLiteral("\nORDER BY ") + w.orderTerms);
        const QByteArray bound = pattern.toUtf8();
        sqlite3_bind_text(st.get(), 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
        int row = 0;
        while (st.step()) {
            if (!w.passes(sqlite3_column_int64(st.get(), 0)))
                continue;
            if (sqlite3_column_int(st.get(), 1))
                return row;
            ++row;
        }
        return -1;
    } catch (const SqlError&) {
        return -1;
    }
}

int QueryModel::scanShownText(const QString& field, QString expression, const QString& format,
                              const QString& prefix) const
{
    // Shown with Hungarian grouping or decimals, which no stored text
    // matches: each value in the list's order is written as the list shows
    // it. A computed field is read by its own expression.
    const Window& w = *m_window;
    if (expression.compare(field, Qt::CaseInsensitive) == 0) {
        const QString alias = QStringLiteral(" AS ") + field;
        for (const QString& line : w.selectLines) {
            QString l = line.trimmed();
            if (l.endsWith(QLatin1Char(',')))
                l.chop(1);
            if (l.endsWith(alias, Qt::CaseInsensitive))
                expression = l.chopped(alias.size());
        }
    }
    const bool real = fieldType(fieldIndex(field)) == QMetaType::Double;
    const QString wanted = prefix.toUpper();
    try {
        Statement st(handle(), QStringLiteral("SELECT ") + expression + QStringLiteral(", ") + w.order.keyField
                                   + QLatin1Char('\n') + w.keyFrom + QStringLiteral("\nWHERE ") + w.scanWhere
                                   + QStringLiteral("\nORDER BY ") + w.orderTerms);
        int row = 0;
        while (st.step()) {
            if (!w.passes(sqlite3_column_int64(st.get(), 1)))
                continue;
            QVariant v;
            switch (sqlite3_column_type(st.get(), 0)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                v = real ? QVariant(sqlite3_column_double(st.get(), 0)) : QVariant(qint64(sqlite3_column_int64(st.get(), 0)));
                break;
            case SQLITE_FLOAT:
                v = sqlite3_column_double(st.get(), 0);
                break;
            default:
                v = columnValue(st.get(), 0);
            }
            if (HuFormat::value(v, format).toUpper().startsWith(wanted))
                return row;
            ++row;
        }
    } catch (const SqlError&) {
    }
    return -1;
}

void QueryModel::refreshRow(qint64 key)
{
    if (!m_window)
        return;
    const int row = keyPosition(key);
    if (row < 0)
        return;
    const int number = row / kWindowRows;
    m_window->pages.remove(number);
    m_window->recent.removeOne(number);
    const int first = number * kWindowRows;
    const int last = qMin(m_rowCount, first + kWindowRows) - 1;
    Q_EMIT dataChanged(index(first, 0), index(last, qMax(0, columnCount() - 1)));
}

QVector<qint64> QueryModel::pageKeys(int number) const
{
    Window& w = *m_window;
    const auto ahead = w.aheadKeys.constFind(number);
    if (ahead != w.aheadKeys.constEnd()) {
        QVector<qint64> keys = *ahead;
        w.aheadKeys.erase(ahead);
        w.lastKeysPage = number;
        return keys;
    }
    // Read window after window (an export, a print of every row), the
    // keys of many windows come in one go: skipping to each window alone
    // would step over all rows before it every time.
    const bool onward = number == w.lastKeysPage + 1;
    const int pages = onward ? kWindowsAhead : 1;
    const QVector<qint64> keys = rowKeys(qint64(number) * kWindowRows, qint64(pages) * kWindowRows);
    w.aheadKeys.clear();
    for (int p = 1; p < pages && qsizetype(p) * kWindowRows < keys.size(); ++p)
        w.aheadKeys.insert(number + p, keys.mid(qsizetype(p) * kWindowRows, kWindowRows));
    w.lastKeysPage = number;
    return keys.mid(0, kWindowRows);
}

QVector<qint64> QueryModel::rowKeys(qint64 first, qint64 count) const
{
    const Window& w = *m_window;
    const qint64 end = qMin<qint64>(m_rowCount, first + count);
    QVector<qint64> keys;
    if (!w.order.rankedBy.isEmpty()) {
        qint64 row = first;
        while (row < end) {
            const int rank = rankOfRow(row);
            if (rank < 0 || rank + 1 >= w.rankStart.size())
                break;
            const qint64 offset = row - w.rankStart.at(rank);
            const int wanted = int(qMin(end, w.rankStart.at(rank + 1)) - row);
            const QVector<qint64> part = rankKeys(rank, offset, wanted);
            keys += part;
            row += wanted;
            if (part.size() < wanted)
                break; // rows gone meanwhile: the rest of the window stays blank
        }
        return keys;
    }
    if (w.keysInMemory())
        return w.allKeys.mid(first, qMax<qint64>(0, end - first));
    // From the mark before the window; the marks passed are kept.
    if (m_window->marks->usable(w))
        return m_window->marks->keys(w, first, qMax<qint64>(0, end - first));
    // The engine skips to the window through the order's index.
    Statement st(handle(), QStringLiteral("SELECT ") + w.order.keyField + QLatin1Char('\n')
                               + w.keyFrom + QStringLiteral("\nWHERE ") + w.where
                               + QStringLiteral("\nORDER BY ") + w.orderTerms + QStringLiteral("\nLIMIT ")
                               + QString::number(qMax<qint64>(0, end - first)) + QStringLiteral(" OFFSET ")
                               + QString::number(first));
    while (st.step())
        keys.append(sqlite3_column_int64(st.get(), 0));
    return keys;
}

int QueryModel::keyPosition(qint64 key) const
{
    if (!m_window)
        return -1;
    if (m_window->server)
        return serverKeyPosition(key);
    const Window& w = *m_window;
    for (auto it = w.pages.constBegin(); it != w.pages.constEnd(); ++it) {
        const qsizetype i = it->keys.indexOf(key);
        if (i >= 0)
            return it.key() * kWindowRows + int(i);
    }
    if (w.keysInMemory())
        return w.positionOf.value(key, -1);
    if (!w.order.rankedBy.isEmpty()) {
        try {
            return rankedPosition(key);
        } catch (const SqlError&) {
            return -1;
        }
    }
    // Rows before it counted through the order's index: those of a
    // smaller value (missing values first), then its equals of a
    // smaller key.
    try {
        sqlite3* db = handle();
        const QString body = w.keyFrom + QStringLiteral("\nWHERE (") + w.where
            + QStringLiteral(")");
        const QString count = QStringLiteral("SELECT COUNT(*)\n") + body;
        const QString k = w.order.keyField;
        if (countOf(db, count + QStringLiteral(" AND ") + k + QStringLiteral("=?2"), nullptr, key, true) == 0)
            return -1;
        Marks& marks = *m_window->marks;
        if ((w.keyDescending || w.keyAscending) && marks.usable(w))
            return int(marks.position(w, key, SortValue{}));
        if (w.keyDescending || w.keyAscending)
            return int(countRows(db, w, k + (w.keyDescending ? QStringLiteral(">?2") : QStringLiteral("<?2")), key));
        if (!w.sortExpression.isEmpty()) {
            const QString e = w.sortExpression;
            Statement v(db, QStringLiteral("SELECT ") + e + QLatin1Char('\n') + body + QStringLiteral(" AND ") + k
                                + QStringLiteral("=?1"));
            sqlite3_bind_int64(v.get(), 1, key);
            if (!v.step())
                return -1;
            if (marks.usable(w)) {
                return int(marks.position(w, key, ReadSortValue(v.get(), 0)));
            }
            sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(v.get(), 0));
            qint64 before = 0;
            if (sqlite3_value_type(value) == SQLITE_NULL) {
                before = countOf(db, count + QStringLiteral(" AND ") + e + QStringLiteral(" IS NULL AND ") + k
                                     + QStringLiteral("<?2"),
                                 nullptr, key, true);
            } else {
                before = countOf(db, count + QStringLiteral(" AND ") + e + QStringLiteral(" IS NULL"))
                    + countOf(db, count + QStringLiteral(" AND ") + e + QStringLiteral(" < ?1"), value)
                    + countOf(db, count + QStringLiteral(" AND ") + e + QStringLiteral(" = ?1 AND ") + k + QStringLiteral("<?2"),
                              value, key, true);
            }
            sqlite3_value_free(value);
            return int(before);
        }
    } catch (const SqlError&) {
        return -1;
    }
    // Any other order: window after window.
    for (int number = 0; number * kWindowRows < m_rowCount; ++number) {
        const qsizetype i = page(number).keys.indexOf(key);
        if (i >= 0)
            return number * kWindowRows + int(i);
    }
    return -1;
}

int QueryModel::locateSorted(const QString& field, const QString& prefix) const
{
    if (!m_window)
        return kNotHere;
    if (m_window->server)
        return serverLocateSorted(field, prefix);
    const Window& w = *m_window;
    if (!w.order.rankedBy.isEmpty()) {
        // The names of the ranks are the list's order: the first rank with
        // documents whose name begins with the prefix starts the rows.
        if (w.rankNameField.compare(field, Qt::CaseInsensitive) != 0)
            return kNotHere;
        if (prefix.isEmpty())
            return -1;
        const QString wanted = prefix.toUpper();
        bool inStretch = false;
        for (int r = 1; r < w.rankNames.size(); ++r) {
            if (w.rankValues.at(r).isEmpty())
                continue;
            const int c = SqliteExtensions::compareHungarianPrefix(w.rankNames.at(r), prefix);
            if (c < 0 && !inStretch)
                continue;
            if (c != 0)
                return -1;
            inStretch = true;
            if (w.rankNames.at(r).toUpper().startsWith(wanted)) {
                try {
                    return knowRankStart(r) ? int(w.rankStart.at(r)) : -1;
                } catch (const SqlError&) {
                    return -1;
                }
            }
        }
        return -1;
    }
    if (w.sortExpression.isEmpty())
        return kNotHere;
    const QString column = w.sortExpression.section(QLatin1Char(' '), 0, 0);
    if (lastPart(column).compare(field, Qt::CaseInsensitive) != 0
        || !w.sortExpression.contains(QStringLiteral(" COLLATE "), Qt::CaseInsensitive))
        return kNotHere;
    if (prefix.isEmpty())
        return -1;
    // From the first value not before the prefix, in the list's order:
    // those that begin with it under the collation follow one another.
    const QString wanted = prefix.toUpper();
    try {
        Statement st(handle(), QStringLiteral("SELECT ") + w.order.keyField + QStringLiteral(", ") + column
                                   + QLatin1Char('\n') + w.keyFrom + QStringLiteral("\nWHERE (")
                                   + w.scanWhere + QStringLiteral(") AND (") + w.sortExpression + QStringLiteral(" >= ?1)")
                                   + QStringLiteral("\nORDER BY ") + w.orderTerms);
        const QByteArray bound = prefix.toUtf8();
        sqlite3_bind_text(st.get(), 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
        while (st.step()) {
            const QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)),
                                                sqlite3_column_bytes(st.get(), 1));
            // Values after the prefix as a whole may still come before it
            // by their first letters (accents weigh only on a tie).
            const int c = SqliteExtensions::compareHungarianPrefix(v, prefix);
            if (c < 0)
                continue;
            if (c > 0)
                return -1;
            if (v.toUpper().startsWith(wanted) && w.passes(sqlite3_column_int64(st.get(), 0)))
                return keyPosition(sqlite3_column_int64(st.get(), 0));
        }
    } catch (const SqlError&) {
        return -1;
    }
    return -1;
}
