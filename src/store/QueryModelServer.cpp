// A long list on a server store read a window at a time, as on a folder:
// the count, each window's keys through the order's index (LIMIT/OFFSET,
// the far half of the list stepped to from its end), the rows by key, and
// a row's position counted through the same index. The server's indexes
// carry the table's key after their fields and place missing values first
// (Schema::serverCreateIndexSql), as a folder's index does, so that every
// such read is an index-only walk, never a sort of the table.
//
// A list whose key is text (the store list's item number: a server table
// has no row number) keeps its keys here instead, in the list's order: a
// hundred thousand items are read in one walk of the order's index; a
// window's rows are asked for by their item numbers, and a row a search
// finds is placed by its number.
#include "store/QueryModel.h"
#include "store/QueryModelParts.h"

#include "base/HuFormat.h"
#include "base/ValueHelpers.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

QString lastPart(const QString& name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

// Windows whose keys are read at once when the list is read in order.
constexpr int kAheadWindows = 256;
// Rows a search steps through per statement.
constexpr int kSearchBatch = 256;

// The key (never missing), by its name with or without its table.
bool isKeyTerm(const QString& term, const QString& key)
{
    const QStringList words = term.simplified().split(QLatin1Char(' '));
    return words.size() <= 2 && lastPart(words.first()).compare(lastPart(key), Qt::CaseInsensitive) == 0
        && (words.size() == 1 || words.at(1).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0
            || words.at(1).compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0);
}

bool descending(const QString& term)
{
    return term.simplified().endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive);
}

QString withoutDirection(QString term)
{
    term = term.simplified();
    if (term.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive) || term.endsWith(QStringLiteral(" ASC"), Qt::CaseInsensitive))
        term = term.section(QLatin1Char(' '), 0, -2);
    return term;
}

// The order's terms as the server must be told them to give a folder's
// order: a missing value is the smallest (first going up, last going
// down); reversed, the same order read from its end.
QString serverTerms(const QString& terms, const QString& key, bool reversed)
{
    QStringList out;
    for (const QString& term : terms.split(QLatin1Char(','))) {
        const bool down = descending(term) != reversed;
        const QString bare = withoutDirection(term);
        if (isKeyTerm(term, key))
            out << bare + (down ? QStringLiteral(" DESC") : QString());
        else
            out << bare + (down ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
    }
    return out.join(QStringLiteral(", "));
}

// A value read through the driver as the list's cells hold it: integers
// whole, dates as the folder's ISO text.
QVariant cellValue(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QVariant(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QDate:
        return QVariant(DateValue(v.toDate()));
    case QMetaType::QDateTime:
        return QVariant(MomentValue(v).toString());
    default:
        return QVariant(v.toString());
    }
}

// A computed field's expression from its "AS" in the select list, else
// the name given.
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

// The first day whose text (yyyy.mm.dd) is not before the typed
// beginning of one; invalid when the text is no such beginning.
QDate firstDayFrom(const QString& prefix)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,3}|\\d{4}(\\.(\\d?|\\d{2}(\\.\\d{0,2})?))?)$"));
    if (!shape.match(prefix).hasMatch())
        return {};
    const QString text = prefix + QStringLiteral("0000.00.00").mid(prefix.size());
    const int year = text.left(4).toInt();
    int month = text.mid(5, 2).toInt();
    const int day = text.mid(8, 2).toInt();
    if (month > 12)
        return QDate(year + 1, 1, 1);
    month = qMax(1, month);
    const QDate first(year, month, 1);
    if (day > first.daysInMonth())
        return first.addMonths(1);
    return QDate(year, month, qMax(1, day));
}

}

namespace {

QVector<qint64> keysOf(QSqlQuery q)
{
    QVector<qint64> keys;
    while (q.next())
        keys.append(q.value(0).toLongLong());
    return keys;
}

}

struct ServerList {
    QString key;   // the key's qualified name on the server
    bool textKeys = false;
    QString from;  // "FROM" and the joins that decide the rows
    QString where; // the condition, without "WHERE"
    QString terms; // the order, ties by key, missing values first
    QString reversed;
    QString sortExpression; // the one ascending term, or empty
    bool keyDescending = false;
    bool keyAscending = false;
    qint64 rows = 0;
    // Text keys: every key in the list's order, and the position of each.
    QStringList texts;
    QHash<QString, int> textPosition;
    // Integer keys read ahead (a print or an export reading every window),
    // and in key order the keys whose rows were counted (a search, a jump
    // to a document): their windows are read from them, not walked to.
    QHash<int, QVector<qint64>> ahead;
    QHash<qint64, qint64> anchors;
    int lastKeysPage = -2;
    // Ordered by rank: the values of each rank, the names, and where each
    // rank starts; the merged keys of a rank several values share.
    QString rankedBy;
    QVector<QVariantList> rankValues;
    QVector<QString> rankNames;
    QString rankNameField;
    QVector<qint64> rankStart;
    QHash<int, QVector<qint64>> mixed;
    QString rankedBody; // what the ranks were counted for, and when
    DataStamp rankedStamp;

    QString body() const { return from + QStringLiteral("\nWHERE (") + where + QLatin1Char(')'); }
    qint64 count(const QString& condition, const QVariantList& params) const
    {
        return QueryValue(QStringLiteral("SELECT COUNT(*)\n") + body() + QStringLiteral(" AND ") + condition, params).toLongLong();
    }
    QVector<qint64> keysAt(qint64 first, qint64 count) const;
    QVector<qint64> rankKeys(int rank, qint64 offset, int count);
    // A counted row within the window (its position), or -1.
    qint64 anchorIn(qint64 first, int count) const
    {
        if (!keyDescending && !keyAscending)
            return -1;
        for (auto it = anchors.constBegin(); it != anchors.constEnd(); ++it)
            if (it.key() >= first && it.key() < first + count)
                return it.key();
        return -1;
    }
    // The window's keys in key order from the counted row at position at:
    // those before it and the rest, each a step from it through the key.
    QVector<qint64> keysAround(qint64 first, int count, qint64 at) const
    {
        const qint64 k = anchors.value(at);
        const QString select = QStringLiteral("SELECT ") + key + QLatin1Char('\n') + body() + QStringLiteral(" AND ") + key;
        QVector<qint64> before = keysOf(RunSql(select + (keyDescending ? QStringLiteral(" > ?") : QStringLiteral(" < ?"))
                                                   + QStringLiteral("\nORDER BY ") + reversed
                                                   + QStringLiteral("\nLIMIT %1").arg(at - first),
                                               {k}));
        std::reverse(before.begin(), before.end());
        const QVector<qint64> rest = keysOf(RunSql(select + (keyDescending ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?"))
                                                       + QStringLiteral("\nORDER BY ") + terms
                                                       + QStringLiteral("\nLIMIT %1").arg(first + count - at),
                                                   {k}));
        return before + rest;
    }
    qint64 position(qint64 key);
    int rankOf(const QVariant& value) const;
    // The first row, in the list's order, of a key the statement gives
    // (key first, then the value it is tested by).
    int firstMatch(const QString& select, const QVariantList& params,
                   const std::function<int(const QVariant& value)>& test);
};

namespace {

QString rankCondition(const QString& field, const QVariantList& values, QVariantList& params)
{
    QStringList marks;
    bool null = false;
    for (const QVariant& v : values) {
        if (v.isNull()) {
            null = true;
        } else {
            marks << QStringLiteral("?");
            params << v;
        }
    }
    QStringList parts;
    if (!marks.isEmpty())
        parts << field + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    if (null)
        parts << field + QStringLiteral(" IS NULL");
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}


}

QVector<qint64> ServerList::keysAt(qint64 first, qint64 count) const
{
    const qint64 end = qMin(rows, first + count);
    const qint64 n = qMax<qint64>(0, end - first);
    // From whichever end is nearer: the index is walked up to the window.
    const bool fromEnd = first > rows - end;
    QVector<qint64> keys = keysOf(RunSql(QStringLiteral("SELECT ") + key + QLatin1Char('\n') + body()
                                         + QStringLiteral("\nORDER BY ") + (fromEnd ? reversed : terms)
                                         + QStringLiteral("\nLIMIT %1 OFFSET %2").arg(n).arg(fromEnd ? rows - end : first)));
    if (fromEnd)
        std::reverse(keys.begin(), keys.end());
    return keys;
}

QVector<qint64> ServerList::rankKeys(int rank, qint64 offset, int count)
{
    const QVariantList& values = rankValues.at(rank);
    QVariantList params;
    const QString chosen = body() + QStringLiteral(" AND ") + rankCondition(rankedBy, values, params);
    if (values.size() == 1) {
        const qint64 size = rankStart.at(rank + 1) - rankStart.at(rank);
        const bool fromEnd = offset > size / 2 && offset + count <= size;
        QVector<qint64> keys = keysOf(RunSql(QStringLiteral("SELECT ") + key + QLatin1Char('\n') + chosen
                                                 + QStringLiteral("\nORDER BY ") + key + (fromEnd ? QStringLiteral(" DESC") : QString())
                                                 + QStringLiteral("\nLIMIT %1 OFFSET %2").arg(count).arg(fromEnd ? size - offset - count : offset),
                                             params));
        if (fromEnd)
            std::reverse(keys.begin(), keys.end());
        return keys;
    }
    auto it = mixed.find(rank);
    if (it == mixed.end()) {
        QVector<qint64> all = keysOf(RunSql(QStringLiteral("SELECT ") + key + QLatin1Char('\n') + chosen, params));
        std::sort(all.begin(), all.end());
        it = mixed.insert(rank, all);
    }
    return it->mid(offset, qBound(qint64(0), qint64(it->size() - offset), qint64(count)));
}

int ServerList::rankOf(const QVariant& value) const
{
    for (int r = 0; r < rankValues.size(); ++r)
        for (const QVariant& x : rankValues.at(r))
            if (x.isNull() == value.isNull() && (x.isNull() || cellValue(x) == cellValue(value)))
                return r;
    return -1;
}

qint64 ServerList::position(qint64 k)
{
    // Rows before it, counted through the order's index: those of a
    // smaller value (missing values first), then its equals of a smaller
    // key.
    const QString tested = !rankedBy.isEmpty() ? rankedBy : !sortExpression.isEmpty() ? sortExpression : key;
    QSqlQuery v = RunSql(QStringLiteral("SELECT ") + tested + QLatin1Char('\n') + body() + QStringLiteral(" AND ") + key
                             + QStringLiteral("=?"),
                         {k});
    if (!v.next())
        return -1;
    const QVariant value = v.value(0);
    if (keyDescending || keyAscending) {
        const qint64 p = count(key + (keyDescending ? QStringLiteral(">?") : QStringLiteral("<?")), {k});
        anchors.insert(p, k);
        return p;
    }
    if (!rankedBy.isEmpty()) {
        const int rank = rankOf(value);
        if (rank < 0)
            return -1;
        const QVariantList& values = rankValues.at(rank);
        if (values.size() > 1) {
            rankKeys(rank, 0, 0);
            const qsizetype i = mixed.value(rank).indexOf(k);
            return i < 0 ? -1 : rankStart.at(rank) + i;
        }
        QVariantList params;
        const QString chosen = rankCondition(rankedBy, values, params);
        params << k;
        return rankStart.at(rank) + count(chosen + QStringLiteral(" AND ") + key + QStringLiteral("<?"), params);
    }
    if (!sortExpression.isEmpty()) {
        const QString e = sortExpression;
        if (value.isNull())
            return count(e + QStringLiteral(" IS NULL AND ") + key + QStringLiteral("<?"), {k});
        // One exchange: the three counts each walk their stretch of the index.
        const QString c = QStringLiteral("(SELECT COUNT(*)\n") + body() + QStringLiteral(" AND ");
        return QueryValue(QStringLiteral("SELECT ") + c + e + QStringLiteral(" IS NULL) + ") + c + e
                              + QStringLiteral(" < ?) + ") + c + e + QStringLiteral(" = ? AND ") + key + QStringLiteral("<?)"),
                          {value, value, k})
            .toLongLong();
    }
    // Any other order: numbered by the server.
    return QueryValue(QStringLiteral("SELECT n FROM (SELECT ") + key + QStringLiteral(" AS k, ROW_NUMBER() OVER (ORDER BY ")
                          + terms + QStringLiteral(") - 1 AS n\n") + body() + QStringLiteral(") AS numbered WHERE k=?"),
                      {k})
        .toLongLong();
}

int ServerList::firstMatch(const QString& select, const QVariantList& params,
                           const std::function<int(const QVariant& value)>& test)
{
    // Batch after batch in the list's order, each twice the last, so that
    // a long walk costs a few statements: test gives 1 for a match, 0 to
    // step on, -1 when no later row can match.
    qint64 offset = 0;
    for (qint64 batch = kSearchBatch;; offset += batch, batch *= 2) {
        QSqlQuery q = RunSql(select + QStringLiteral("\nORDER BY ") + terms
                                 + QStringLiteral("\nLIMIT %1 OFFSET %2").arg(batch).arg(offset),
                             params);
        int read = 0;
        while (q.next()) {
            ++read;
            const int t = test(cellValue(q.value(1)));
            if (t < 0)
                return -1;
            if (t > 0) {
                const qint64 p = textKeys ? textPosition.value(q.value(0).toString(), -1) : position(q.value(0).toLongLong());
                return p < 0 ? -1 : int(p);
            }
        }
        if (read < batch)
            return -1;
    }
}

std::shared_ptr<ServerList> QueryModel::describeServerList(const QStringList& lines, const KeyOrder& given, Window& w)
{
    // A server table has no row number: a list keyed by it is known by
    // its own unique field.
    KeyOrder order = given;
    const bool textKeys = lastPart(order.keyField).compare(QStringLiteral("rowid"), Qt::CaseInsensitive) == 0;
    if (textKeys)
        order.keyField = order.rowField;
    w.order = order;
    SplitListStatement(lines, order, w.selectLines, w.fromLines, w.where, w.orderTerms, w.sortExpression,
                       w.keyDescending, w.keyAscending);
    w.keyFrom = order.keyFrom.isEmpty() ? w.fromLines.join(QLatin1Char('\n')) : order.keyFrom;
    auto s = std::make_shared<ServerList>();
    s->key = order.keyField;
    s->textKeys = textKeys;
    s->from = w.keyFrom;
    s->where = w.where;
    s->terms = serverTerms(w.orderTerms, s->key, false);
    s->reversed = serverTerms(w.orderTerms, s->key, true);
    s->sortExpression = w.sortExpression;
    s->keyDescending = w.keyDescending;
    s->keyAscending = w.keyAscending;
    s->rankedBy = order.rankedBy;
    return s;
}

QStringList QueryModel::serverWindowStatements(const QStringList& lines, const KeyOrder& order)
{
    Window w;
    const auto s = describeServerList(lines, order, w);
    const QString keys = QStringLiteral("SELECT ") + s->key + QLatin1Char('\n') + s->body();
    if (s->textKeys)
        return {keys + QStringLiteral("\nORDER BY ") + s->terms};
    if (!s->rankedBy.isEmpty())
        return {QStringLiteral("SELECT ") + s->rankedBy + QStringLiteral(", COUNT(*)\n") + s->body() + QStringLiteral("\nGROUP BY ")
                    + s->rankedBy,
                keys + QStringLiteral(" AND ") + s->rankedBy + QStringLiteral(" IS NULL\nORDER BY ") + s->key
                    + QStringLiteral("\nLIMIT 64 OFFSET 640")};
    return {keys + QStringLiteral("\nORDER BY ") + s->terms + QStringLiteral("\nLIMIT 64 OFFSET 640"),
            keys + QStringLiteral("\nORDER BY ") + s->reversed + QStringLiteral("\nLIMIT 64 OFFSET 640")};
}

void QueryModel::openServerWindowed(const KeyOrder& given)
{
    if (!beginRead(signature(&given), true))
        return;
    try {
        const DataStamp stamp = CurrentDataStamp();
        m_readVersion = stamp.version;
        m_readChanges = stamp.changes;
        auto w = std::make_unique<Window>();
        auto s = describeServerList(m_lines, given, *w);
        const KeyOrder& order = w->order;
        if (s->textKeys) {
            QSqlQuery q = RunSql(QStringLiteral("SELECT ") + s->key + QLatin1Char('\n') + s->body()
                                 + QStringLiteral("\nORDER BY ") + s->terms);
            while (q.next())
                s->texts << q.value(0).toString();
            s->textPosition.reserve(s->texts.size());
            for (int i = 0; i < s->texts.size(); ++i)
                s->textPosition.insert(s->texts.at(i), i);
            s->rows = s->texts.size();
        } else if (!order.rankedBy.isEmpty() && m_serverRanks && stamp.version >= 0 && m_serverRanks->rankedStamp == stamp
                   && m_serverRanks->rankedBody == s->body() + order.rankSql) {
            // Counted before, and nothing changed since.
            const ServerList& r = *m_serverRanks;
            s->rankValues = r.rankValues;
            s->rankNames = r.rankNames;
            s->rankNameField = r.rankNameField;
            s->rankStart = r.rankStart;
            s->mixed = r.mixed;
            s->rows = s->rankStart.constLast();
        } else if (!order.rankedBy.isEmpty()) {
            // Ranks of the joining values (few rows), then how many of the
            // list's rows each value has, in one walk of its index.
            QHash<QString, int> ranks;
            int last = 0;
            QSqlQuery r = RunSql(order.rankSql);
            s->rankNameField = r.record().fieldName(2);
            s->rankNames = {QString()};
            while (r.next()) {
                const int rank = r.value(1).toInt();
                ranks.insert(ValueToText(cellValue(r.value(0))), rank);
                last = qMax(last, rank);
                if (s->rankNames.size() <= rank)
                    s->rankNames.resize(rank + 1);
                if (s->rankNames.at(rank).isNull())
                    s->rankNames[rank] = r.value(2).toString();
            }
            s->rankNames.resize(last + 1);
            s->rankValues = QVector<QVariantList>(last + 1);
            QVector<qint64> rows(last + 1, 0);
            QSqlQuery c = RunSql(QStringLiteral("SELECT ") + order.rankedBy + QStringLiteral(", COUNT(*)\n") + s->body()
                                 + QStringLiteral("\nGROUP BY ") + order.rankedBy);
            while (c.next()) {
                const QVariant value = c.value(0);
                const int rank = value.isNull() ? 0 : ranks.value(ValueToText(cellValue(value)), 0);
                s->rankValues[rank].append(value);
                rows[rank] += c.value(1).toLongLong();
            }
            s->rankStart = {0};
            for (const qint64 n : std::as_const(rows))
                s->rankStart.append(s->rankStart.constLast() + n);
            s->rows = s->rankStart.constLast();
            s->rankedBody = s->body() + order.rankSql;
            s->rankedStamp = stamp;
            m_serverRanks = s;
        } else {
            const QString counted = s->body();
            if (m_countedBody == counted && m_countedVersion == stamp.version && m_countedChanges == stamp.changes
                && stamp.version >= 0) {
                s->rows = m_countedRows;
            } else {
                s->rows = QueryValue(QStringLiteral("SELECT COUNT(*)\n") + counted).toLongLong();
                m_countedBody = counted;
                m_countedVersion = stamp.version;
                m_countedChanges = stamp.changes;
                m_countedRows = int(s->rows);
            }
        }
        // The fields, from the row statement itself.
        prepareStatement(w->selectLines.join(QLatin1Char('\n')) + QLatin1Char('\n') + w->fromLines.join(QLatin1Char('\n'))
                         + QStringLiteral("\nWHERE 1=0"));
        finishStatement();
        w->server = std::move(s);
        m_rowCount = int(w->server->rows);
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

QueryModel::Page QueryModel::serverPage(int number) const
{
    Window& w = *m_window;
    ServerList& s = *w.server;
    auto* self = const_cast<QueryModel*>(this);
    const int fields = int(m_fieldNames.size());
    const int count = qBound(0, m_rowCount - number * kWindowRows, kWindowRows);
    const qint64 first = qint64(number) * kWindowRows;
    Page p;
    try {
        // The statement's own parameters are bound by name; the keys come
        // as literals, item numbers through the quoting helper.
        QStringList keys;
        if (s.textKeys) {
            // The keys are the rows' places; the item numbers are asked for.
            for (int i = 0; i < count; ++i) {
                p.keys.append(first + i);
                keys << SqlQuote(s.texts.at(first + i));
            }
        } else {
            const auto ahead = s.ahead.constFind(number);
            if (ahead != s.ahead.constEnd()) {
                p.keys = *ahead;
                s.ahead.erase(ahead);
            } else if (!s.rankedBy.isEmpty()) {
                qint64 row = first;
                const qint64 end = first + count;
                while (row < end) {
                    const auto at = std::upper_bound(s.rankStart.constBegin(), s.rankStart.constEnd(), row);
                    const int rank = int(at - s.rankStart.constBegin()) - 1;
                    if (rank < 0 || rank + 1 >= s.rankStart.size())
                        break;
                    const int wanted = int(qMin(end, s.rankStart.at(rank + 1)) - row);
                    const QVector<qint64> part = s.rankKeys(rank, row - s.rankStart.at(rank), wanted);
                    p.keys += part;
                    row += wanted;
                    if (part.size() < wanted)
                        break;
                }
            } else if (const qint64 anchor = s.anchorIn(first, count); anchor >= 0) {
                p.keys = s.keysAround(first, count, anchor);
            } else {
                // Read window after window, the keys of many come at once.
                const bool onward = number == s.lastKeysPage + 1;
                const int pages = onward ? kAheadWindows : 1;
                const QVector<qint64> keys = s.keysAt(first, qint64(pages) * kWindowRows);
                s.ahead.clear();
                for (int i = 1; i < pages && qsizetype(i) * kWindowRows < keys.size(); ++i)
                    s.ahead.insert(number + i, keys.mid(qsizetype(i) * kWindowRows, kWindowRows));
                p.keys = keys.mid(0, kWindowRows);
            }
            s.lastKeysPage = number;
            for (const qint64 k : std::as_const(p.keys))
                keys << QString::number(k);
        }
        const QString chosen = s.key + QStringLiteral(" IN (")
            + (keys.isEmpty() ? QStringLiteral("NULL") : keys.join(QLatin1Char(','))) + QLatin1Char(')');
        self->prepareStatement(w.selectLines.join(QLatin1Char('\n')) + QLatin1Char('\n') + w.fromLines.join(QLatin1Char('\n'))
                               + QStringLiteral("\nWHERE ") + chosen);
        const int read = self->stepRows(-1);
        self->inferComputedTypes(read);
        // Rows come back in the server's order: put them in the list's.
        const int keyField = fieldIndex(lastPart(s.key));
        QHash<qint64, int> rowOfKey;
        for (int r = 0; r < read && keyField >= 0; ++r) {
            const Cell& c = m_cells.at(qsizetype(r) * fields + keyField);
            if (s.textKeys) {
                const int at = c.kind == Cell::Text
                    ? s.textPosition.value(QString::fromUtf8(m_text.constData() + c.offset, c.length), -1)
                    : -1;
                if (at >= 0)
                    rowOfKey.insert(at, r);
            } else {
                rowOfKey.insert(c.kind == Cell::Integer ? c.integer : qint64(c.real), r);
            }
        }
        self->placeRows(p, rowOfKey, count);
    } catch (const SqlError& e) {
        self->failPage(p, e.message(), count);
    }
    return p;
}

int QueryModel::serverKeyPosition(qint64 key) const
{
    const Window& w = *m_window;
    ServerList& s = *w.server;
    if (s.textKeys)
        return key >= 0 && key < s.rows ? int(key) : -1;
    for (auto it = w.pages.constBegin(); it != w.pages.constEnd(); ++it) {
        const qsizetype i = it->keys.indexOf(key);
        if (i >= 0)
            return it.key() * kWindowRows + int(i);
    }
    try {
        const qint64 p = s.position(key);
        return p < 0 || p >= m_rowCount ? -1 : int(p);
    } catch (const SqlError&) {
        return -1;
    }
}

int QueryModel::serverLocate(const QString& field, const QVariant& value) const
{
    const Window& w = *m_window;
    ServerList& s = *w.server;
    if (s.textKeys && lastPart(field).compare(lastPart(s.key), Qt::CaseInsensitive) == 0)
        return s.textPosition.value(ValueToText(value), -1);
    if (!s.textKeys && lastPart(field).compare(lastPart(s.key), Qt::CaseInsensitive) == 0)
        return serverKeyPosition(value.toLongLong());
    // Any other field: the first row in the list's order that has it.
    const QString wanted = ValueToText(value);
    const int f = fieldIndex(field);
    for (int r = 0; f >= 0 && r < m_rowCount; ++r)
        if (ValueToText(this->value(r, f)) == wanted)
            return r;
    return -1;
}

int QueryModel::serverLocateSorted(const QString& field, const QString& prefix) const
{
    const Window& w = *m_window;
    ServerList& s = *w.server;
    if (!s.rankedBy.isEmpty()) {
        // The names of the ranks are the list's order: the first rank with
        // rows whose name begins with the prefix starts them.
        if (s.rankNameField.compare(field, Qt::CaseInsensitive) != 0)
            return kNotHere;
        if (prefix.isEmpty())
            return -1;
        // The names are few and in the server's own order, which places
        // the Hungarian double letters (cs, sz, zs) apart: each is looked at.
        const QString wanted = prefix.toUpper();
        for (int r = 1; r < s.rankNames.size(); ++r)
            if (!s.rankValues.at(r).isEmpty() && s.rankNames.at(r).toUpper().startsWith(wanted))
                return int(s.rankStart.at(r));
        return -1;
    }
    if (s.sortExpression.isEmpty())
        return kNotHere;
    const QString column = s.sortExpression.section(QLatin1Char(' '), 0, 0);
    if (lastPart(column).compare(field, Qt::CaseInsensitive) != 0
        || !s.sortExpression.contains(QStringLiteral(" COLLATE "), Qt::CaseInsensitive))
        return kNotHere;
    if (prefix.isEmpty())
        return -1;
    const QString wanted = prefix.toUpper();
    const auto test = [&](const QVariant& v) {
        // Values after the prefix as a whole may still come before it by
        // their first letters (accents weigh only on a tie).
        const QString text = v.toString();
        const int c = SqliteExtensions::compareHungarianPrefix(text, prefix);
        if (c < 0)
            return 0;
        if (c > 0)
            return -1;
        return text.toUpper().startsWith(wanted) ? 1 : 0;
    };
    try {
        return s.firstMatch(QStringLiteral("SELECT ") + s.key + QStringLiteral(", ") + column + QLatin1Char('\n') + s.body()
                                + QStringLiteral(" AND (") + s.sortExpression + QStringLiteral(" >= ?)"),
                            {prefix}, test);
    } catch (const SqlError&) {
        return -1;
    }
}

int QueryModel::serverLocatePrefix(const QString& field, const QString& prefix) const
{
    // The first row in the list's order whose shown text begins with the
    // prefix: numbers and dates as they are shown.
    const Window& w = *m_window;
    ServerList& s = *w.server;
    const int f = fieldIndex(field);
    if (f < 0 || prefix.isEmpty() || !s.rankedBy.isEmpty())
        return -1;
    QString expression = field;
    for (const QString& term : w.orderTerms.split(QLatin1Char(','))) {
        const QString name = term.simplified().section(QLatin1Char(' '), 0, 0);
        if (lastPart(name).compare(field, Qt::CaseInsensitive) == 0)
            expression = name;
    }
    expression = shownExpression(w.selectLines, field, expression);
    const int column = columnOfField(field);
    const QString format = column >= 0 && !m_columns.isEmpty() ? m_columns.at(column).format : QString();
    const QString wanted = prefix.toUpper();
    const auto shows = [&](const QVariant& v) { return HuFormat::value(v, format).toUpper().startsWith(wanted); };
    try {
        const QMetaType::Type type = fieldType(f);
        const Schema::Table* table = Schema::table(expression.section(QLatin1Char('.'), 0, 0));
        const Schema::Field* declared = table && expression.contains(QLatin1Char('.')) ? table->field(field) : nullptr;
        const QString firstTerm = w.orderTerms.section(QLatin1Char(','), 0, 0).simplified();
        const bool dateColumn = declared && (declared->type == Schema::FieldType::Date || declared->type == Schema::FieldType::DateTime);
        const QString select = QStringLiteral("SELECT ") + s.key + QStringLiteral(", ") + expression + QLatin1Char('\n') + s.body();
        // A date column in its own order: from the first day the typed
        // beginning allows, until the shown texts pass it.
        const QDate from = dateColumn ? firstDayFrom(prefix) : QDate();
        if (dateColumn && firstTerm.compare(expression, Qt::CaseInsensitive) == 0) {
            if (!from.isValid())
                return -1; // no date is shown so
            return s.firstMatch(select + QStringLiteral(" AND ") + expression + QStringLiteral(" >= ?"), {from},
                                [&](const QVariant& v) {
                                    const QString shown = HuFormat::value(v, format);
                                    if (shown.startsWith(prefix))
                                        return 1;
                                    return QStringView(shown).left(prefix.size()).compare(prefix) > 0 ? -1 : 0;
                                });
        }
        // A number shown whole: the values whose text begins with the
        // prefix are a few stretches, each found through an index.
        const bool integral = type == QMetaType::Int || type == QMetaType::LongLong;
        std::optional<HuFormat::NumberStretches> stretches;
        if (integral || (type == QMetaType::Double && !format.isEmpty()))
            stretches = HuFormat::numbersShownWith(prefix, format);
        if (stretches && integral) {
            // A server's INTEGER holds no more: a bound value beyond it is refused.
            HuFormat::NumberStretches held;
            for (const auto& [low, high] : std::as_const(*stretches))
                if (low <= std::numeric_limits<qint32>::max() && high >= std::numeric_limits<qint32>::min())
                    held.append({qMax<qint64>(low, std::numeric_limits<qint32>::min()),
                                 qMin<qint64>(high, std::numeric_limits<qint32>::max())});
            stretches = held;
        }
        if (stretches && stretches->isEmpty())
            return -1;
        if (stretches && (s.keyDescending || s.keyAscending) && format.isEmpty()
            && lastPart(field).compare(lastPart(s.key), Qt::CaseInsensitive) == 0) {
            HuFormat::NumberStretches ordered = *stretches;
            if (s.keyDescending)
                std::reverse(ordered.begin(), ordered.end());
            for (const auto& [low, high] : std::as_const(ordered)) {
                const QVariant k = QueryValue(QStringLiteral("SELECT ") + s.key + QLatin1Char('\n') + s.body()
                                                  + QStringLiteral(" AND ") + s.key + QStringLiteral(" BETWEEN ? AND ?\nORDER BY ")
                                                  + s.terms + QStringLiteral("\nLIMIT 1"),
                                              {low, high});
                if (k.isValid())
                    return serverKeyPosition(k.toLongLong());
            }
            return -1;
        }
        if (stretches && !s.sortExpression.isEmpty() && bareExpression(s.sortExpression) == bareExpression(expression)) {
            const bool real = !integral;
            for (const auto& [low, high] : std::as_const(*stretches)) {
                const QVariantList bounds = real ? QVariantList{double(low) - 0.5, double(high) + 0.5} : QVariantList{low, high};
                const int row = s.firstMatch(select + QStringLiteral(" AND ") + s.sortExpression
                                                 + QStringLiteral(" BETWEEN ? AND ?"),
                                             bounds, [&](const QVariant& v) {
                                                 return real || !format.isEmpty() ? int(shows(v))
                                                                                  : int(ValueToText(v).startsWith(wanted));
                                             });
                if (row >= 0)
                    return row;
            }
            return -1;
        }
        // Any other: every row in the list's order, as it is shown.
        return s.firstMatch(select, {}, [&](const QVariant& v) { return int(shows(v)); });
    } catch (const SqlError&) {
        return -1;
    }
}
