#include "movements/PostingEngine.h"

#include "movements/BevizsgalasCheck.h"
#include "movements/MovementTypes.h"
#include "store/ServerRows.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/StatementCache.h"
#include "base/ValueHelpers.h"

#include <QSqlDriver>
#include <QSet>
#include <QSqlError>

#include <algorithm>
#include <optional>

#include <sqlite3.h> // the result codes SqlError::code() gives on either engine


namespace {

const QString kShortOne = QStringLiteral("Nincs elegendő készlet:\r\n");
const QString kShortList = QStringLiteral("Nincs elegendő készlet: \r\n");
const QString kCrLf = QStringLiteral("\r\n");

// The boxes of the piece check: each names its line and says only what is
// so of the piece.
QString linePrefix(int sor)
{
    return QString::number(sor) + QStringLiteral(". sor: ");
}

QString notInStore(int sor, const QString& serial, const QString& item)
{
    return linePrefix(sor) + QStringLiteral("a(z) ") + serial + QStringLiteral(" gyártási számú ") + item
        + QStringLiteral(" nem a raktárban van.");
}

QString notAtHolder(int sor, const QString& serial, const QString& item)
{
    return linePrefix(sor) + QStringLiteral("a(z) ") + serial + QStringLiteral(" gyártási számú ") + item
        + QStringLiteral(" nem ennél a dolgozónál van.");
}

bool insideTransaction(QSqlDatabase& db)
{
    return SqlDialect::insideTransaction(db);
}

// The posting's transaction: a write transaction of its own, or a savepoint
// when the caller already holds one (a quick action that creates and posts
// a document in one go, the demo store).
class PostingScope
{
public:
    // read: the document's read to go in the exchange that takes the
    // writer lock (a server, no transaction open); its rows in *rows.
    PostingScope(QSqlDatabase db, const QString& read, ServerRows* rows)
        : m_db(db)
    {
        if (insideTransaction(m_db)) {
            ExecSql(QStringLiteral("SAVEPOINT posting"), m_db);
            m_savepoint = true;
        } else {
            m_tx.emplace(m_db, read, rows);
        }
    }
    ~PostingScope()
    {
        if (m_savepoint && !m_done) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK TO posting"));
            q.exec(QStringLiteral("RELEASE posting"));
        }
    }
    // Whether COMMIT may go with the posting's last statements.
    bool ownsTransaction() const { return !m_savepoint; }
    void committedByCaller()
    {
        m_tx->committedByCaller();
        m_done = true;
    }
    void commit()
    {
        if (m_savepoint)
            ExecSql(QStringLiteral("RELEASE posting"), m_db);
        else
            m_tx->commit();
        m_done = true;
    }
    void rollback()
    {
        if (m_savepoint) {
            ExecSql(QStringLiteral("ROLLBACK TO posting"), m_db);
            ExecSql(QStringLiteral("RELEASE posting"), m_db);
        } else {
            m_tx->rollback();
        }
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    std::optional<WriteTransaction> m_tx;
    bool m_savepoint = false;
    bool m_done = false;
};

QString text(const QVariant& v)
{
    return ValueToText(v);
}

} // namespace

PostingEngine::PostingEngine(QSqlDatabase db)
    : m_db(db)
    , m_today(QDate::currentDate())
{
    m_statements = StatementCache::forConnection(m_db);
    if (!m_statements)
        m_statements = &m_ownStatements;
    m_serverNames = StatementCache::serverNamesFor(m_db);
    if (!m_serverNames)
        m_serverNames = &m_ownServerNames;
}

PostingEngine::~PostingEngine()
{
    // Statements prepared for this engine alone end with it.
    for (const QString& name : std::as_const(m_ownServerNames)) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("DEALLOCATE ") + name);
    }
}

QSqlQuery& PostingEngine::run(const QString& sql, const QVariantList& params)
{
    // The server prepares queries and changes only: a savepoint (no
    // parameters) runs as it stands there.
    if (params.isEmpty() && SqlDialect::isServer(m_db)) {
        QSqlQuery q(m_db);
        q.setForwardOnly(SqlDialect::readsForwardOnly(m_db));
        if (!q.exec(sql))
            throw SqlError(q.lastError(), sql);
        QSqlQuery& slot = (*m_statements)[sql];
        slot = q;
        return slot;
    }
    auto it = m_statements->find(sql);
    if (it == m_statements->end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(SqlDialect::readsForwardOnly(m_db));
        if (!q.prepare(sql))
            throw SqlError(q.lastError(), sql);
        it = m_statements->insert(sql, q);
    }
    QSqlQuery& q = it.value();
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec()) {
        // A kept statement outlives the engine: reset it, so that a failed
        // read holds no lock on the file while it waits for its next use.
        const SqlError error(q.lastError(), sql);
        q.finish();
        throw error;
    }
    return q;
}

void PostingEngine::change(const QString& sql, const QVariantList& params)
{
    if (!SqlDialect::isServer(m_db)) {
        run(sql, params);
        return;
    }
    // On the server every statement is a round trip: the changes, which
    // return nothing, are kept and sent together, each as EXECUTE of a
    // statement prepared once under a name of ours. Their values are
    // written in by the driver's own formatting, as it writes the values of
    // its own prepared statements.
    const QString name = serverName(sql);
    QStringList values;
    for (const QVariant& v : params)
        values << SqlDialect::literalValue(v, m_db);
    m_changes += QStringLiteral("EXECUTE ") + name;
    if (!values.isEmpty())
        m_changes += QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
    m_changes += QStringLiteral(";\n");
}

QString PostingEngine::serverName(const QString& sql)
{
    QString& name = (*m_serverNames)[sql];
    if (name.isEmpty()) {
        static int counter = 0;
        const QString candidate = QStringLiteral("kelvora_posting_%1").arg(++counter);
        QString numbered;
        int n = 0;
        bool quoted = false;
        for (const QChar c : sql) {
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            if (c == QLatin1Char('?') && !quoted)
                numbered += QLatin1Char('$') + QString::number(++n);
            else
                numbered += c;
        }
        if (numbered.endsWith(QLatin1Char(';')))
            numbered.chop(1);
        const QString prepare = QStringLiteral("PREPARE ") + candidate + QStringLiteral(" AS ") + numbered;
        QSqlQuery q(m_db);
        if (!q.exec(prepare))
            throw SqlError(q.lastError(), prepare);
        name = candidate;
    }
    return name;
}

void PostingEngine::sendChanges()
{
    if (m_changes.isEmpty())
        return;
    const QString sql = m_changes;
    m_changes.clear();
    SqlDialect::runServerScript(m_db, sql);
}

QVariant PostingEngine::value(const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = run(sql, params);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

void PostingEngine::runRows(const QString& head, const QString& row, const QString& tail, int perRow,
                            const QVariantList& values, const QVariantList& lead)
{
    // Enough rows for any document in one statement, and few enough
    // statement shapes for every one of them to stay prepared.
    constexpr int kChunk = 32;
    const int rows = perRow > 0 ? int(values.size()) / perRow : 0;
    for (int first = 0; first < rows; first += kChunk) {
        const int n = std::min(kChunk, rows - first);
        QString sql = head;
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                sql += QLatin1Char(',');
            sql += row;
        }
        sql += tail;
        change(sql, lead + values.mid(first * perRow, n * perRow));
    }
}

QString PostingEngine::documentType(int document)
{
    return text(value(QStringLiteral("SELECT prntip FROM mozgas WHERE mozgas=?;"), {document}));
}


namespace {

// The two checks, each in the form for documents from a holder and the form
// for documents from the store: the select list, then the rest up to and
// including the WHERE, then the grouping.
struct CheckQuery {
    QString select;
    QString from;
    QString group;
    QString types; // the document types it serves, for a statement serving all
};

const CheckQuery& sufficiencyQuery(bool fromHolder)
{
    static const CheckQuery holder{
        QStringLiteral("mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, dolgozo_cikkszam.db AS van, "
                       "SUM(mozgas_sorok.db) AS kellene"),
        QStringLiteral("FROM mozgas_sorok INNER JOIN mozgas ON (mozgas_sorok.mozgas=mozgas.mozgas) "
                       "INNER JOIN dolgozo_cikkszam ON (mozgas_sorok.cikkszam=dolgozo_cikkszam.cikkszam) "
                       "AND (mozgas.dolgozo=dolgozo_cikkszam.dolgozo) "
                       "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
                       "WHERE mozgas_sorok.mozgas=?"),
        QStringLiteral("GROUP BY mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, dolgozo_cikkszam.db"),
        QStringLiteral("'A','V'")};
    static const CheckQuery store{
        QStringLiteral("mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet AS van, "
                       "SUM(mozgas_sorok.db) AS kellene"),
        QStringLiteral("FROM mozgas_sorok INNER JOIN mozgas ON (mozgas_sorok.mozgas=mozgas.mozgas) "
                       "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
                       "WHERE mozgas_sorok.mozgas=?"),
        QStringLiteral("GROUP BY mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet"),
        QStringLiteral("'K','S'")};
    return fromHolder ? holder : store;
}

const CheckQuery& shortListQuery(bool fromHolder)
{
    // The holder's quantity is read per item, not joined per line: joined,
    // two lines of one item would count the holding twice.
    static const CheckQuery holder{
        QStringLiteral("mozgas_sorok.cikkszam, "
                       "(SELECT SUM(dolgozo_cikkszam.db) FROM dolgozo_cikkszam "
                       "WHERE (dolgozo_cikkszam.cikkszam=mozgas_sorok.cikkszam) "
                       "AND (dolgozo_cikkszam.dolgozo=mozgas.dolgozo)) AS db_dolgnal, "
                       "SUM(mozgas_sorok.db) AS db_mozgas"),
        QStringLiteral("FROM mozgas INNER JOIN mozgas_sorok ON (mozgas.mozgas=mozgas_sorok.mozgas) "
                       "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
                       "WHERE (mozgas.mozgas=?) AND (COALESCE(cikkszam.fogyo,False)=False)"),
        QStringLiteral("GROUP BY mozgas.mozgas, mozgas_sorok.cikkszam"),
        QStringLiteral("'A','C','V'")};
    static const CheckQuery store{
        QStringLiteral("mozgas_sorok.cikkszam, cikkszam.keszlet AS db_dolgnal, SUM(mozgas_sorok.db) AS db_mozgas"),
        QStringLiteral("FROM mozgas INNER JOIN mozgas_sorok ON (mozgas.mozgas=mozgas_sorok.mozgas) "
                       "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
                       "WHERE (mozgas.mozgas=?) AND (COALESCE(cikkszam.fogyo,False)=False)"),
        QStringLiteral("GROUP BY mozgas.mozgas, mozgas_sorok.cikkszam, cikkszam.keszlet"),
        QStringLiteral("'K','S'")};
    return fromHolder ? holder : store;
}

bool sufficiencyChecked(const QString& type, bool* fromHolder)
{
    *fromHolder = type == MovementType::Atadas || type == MovementType::Visszavet;
    return *fromHolder || type == MovementType::Kiadas || type == MovementType::Selejt;
}

bool shortListChecked(const QString& type, bool* fromHolder)
{
    *fromHolder = type == MovementType::Atadas || type == MovementType::Csere || type == MovementType::Visszavet;
    return *fromHolder || type == MovementType::Kiadas || type == MovementType::Selejt;
}

// The first check's row (item, name, van, kellene) gives a message when the
// document needs more than there is.
void addSufficiencyMessage(QStringList& messages, const QVariant& item, const QVariant& name, const QVariant& have,
                           const QVariant& need)
{
    if (ValueToFloat(need) > ValueToFloat(have))
        messages << kShortOne + text(item) + QStringLiteral(": ") + text(name);
}

// The second check's row (item, db_dolgnal, db_mozgas).
void addShortItem(QString& list, const QString& type, const QVariant& item, const QVariant& have,
                  const QVariant& need)
{
    const bool fromHolder =
        type == MovementType::Atadas || type == MovementType::Csere || type == MovementType::Visszavet;
    // A return or transfer of a non-consumable the holder holds no row of is
    // short as well: posting it would lower kiadva with no holding behind it.
    // An exchange moves no quantity, so there the missing row passes.
    const bool missingRowIsShort = type == MovementType::Atadas || type == MovementType::Visszavet;
    const bool isShort = IsNullValue(have) ? (fromHolder && missingRowIsShort) : ValueToInt(have) < ValueToInt(need);
    if (isShort)
        list += text(item) + kCrLf;
}

} // namespace

QStringList PostingEngine::sufficiencyMessages(int document)
{
    bool fromHolder = false;
    if (!sufficiencyChecked(documentType(document), &fromHolder))
        return {};
    const CheckQuery& c = sufficiencyQuery(fromHolder);
    QStringList messages;
    QSqlQuery& q = run(QStringLiteral("SELECT ") + c.select + QLatin1Char(' ') + c.from + QLatin1Char(' ') + c.group
                           + QStringLiteral(" ORDER BY 1;"),
                       {document});
    while (q.next())
        addSufficiencyMessage(messages, q.value(0), q.value(1), q.value(2), q.value(3));
    q.finish();
    return messages;
}

QString PostingEngine::shortItemList(int document)
{
    const QString type = documentType(document);
    bool fromHolder = false;
    if (!shortListChecked(type, &fromHolder))
        return {};
    const CheckQuery& c = shortListQuery(fromHolder);
    QString list;
    QSqlQuery& q = run(QStringLiteral("SELECT ") + c.select + QLatin1Char(' ') + c.from + QLatin1Char(' ') + c.group
                           + QStringLiteral(" ORDER BY mozgas_sorok.cikkszam;"),
                       {document});
    while (q.next())
        addShortItem(list, type, q.value(0), q.value(1), q.value(2));
    q.finish();
    return list;
}

namespace {

// Positions in the row of the statement that reads a document for posting.
constexpr int kCheck = 1;   // 4 columns: a check's row
constexpr int kLine = 5;    // 27 columns: the header and one line
constexpr int kPiece = 32;  // 5 columns: a piece the document names
constexpr int kColumns = 37;

// The types of the columns, for the NULLs a part leaves: the server types
// the columns of a UNION by its parts, and a NULL alone has none.
const char* const kTypes[kColumns] = {
    "INTEGER",
    "TEXT", "TEXT", "BIGINT", "BIGINT",
    "TEXT", "INTEGER", "TEXT", "INTEGER", "INTEGER", "TEXT", "INTEGER", "TEXT", "INTEGER", "INTEGER", "TEXT",
    "INTEGER", "TEXT", "TEXT", "TEXT", "TEXT", "INTEGER", "BOOLEAN", "BIGINT", "INTEGER", "INTEGER", "INTEGER",
    "INTEGER", "TEXT", "DATE", "TEXT", "TEXT",
    "TEXT", "TEXT", "INTEGER", "TEXT", "TEXT"};

QString part(int number, int at, int given, const QString& select, const QString& rest)
{
    QStringList columns{QString::number(number)};
    for (int i = 1; i < kColumns; ++i) {
        if (i == at)
            columns << select;
        if (i < at || i >= at + given)
            columns << QStringLiteral("CAST(NULL AS %1)").arg(QLatin1String(kTypes[i]));
    }
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ') + rest;
}

// The holdings row a line's holder step finds: the lowest-keyed row of the
// holder (the receiver's only among those the zero cleanup leaves). A
// folder's engine looks the key up through the holders' index; the server
// would join the whole holdings table to a key found by a subquery, so
// there each row is looked up on its own (LATERAL, through the same index).
QString holdingJoin(bool server, const QString& alias, const QString& holder, const QString& more)
{
    const QString where = QStringLiteral("x.dolgozo=COALESCE(%1,0) AND x.cikkszam=mozgas_sorok.cikkszam").arg(holder)
        + more;
    if (server)
        return QStringLiteral("LEFT OUTER JOIN LATERAL (SELECT x.dolgozo_cikkszam, x.db FROM dolgozo_cikkszam x WHERE ")
            + where + QStringLiteral(" ORDER BY x.dolgozo_cikkszam LIMIT 1) ") + alias + QStringLiteral(" ON (True) ");
    return QStringLiteral("LEFT OUTER JOIN dolgozo_cikkszam ") + alias + QStringLiteral(" ON (") + alias
        + QStringLiteral(".dolgozo_cikkszam=(SELECT MIN(x.dolgozo_cikkszam) FROM dolgozo_cikkszam x WHERE ") + where
        + QStringLiteral(")) ");
}

// Everything a posting reads, in one statement (on a server one round trip
// instead of one per question): both checks in the form the document's type
// takes, the header with every line, its item's row and holdings total and
// the holdings row each line's holder step finds, and the pieces it names.
// The giver's (or holder's) row is the lowest-keyed one; the receiver of a
// transfer is looked up after the zero cleanup, so his is the lowest-keyed
// row the cleanup leaves. A missing holder is holder 0.
QString makeDocumentStatement()
{
    QStringList parts;
    int number = 1;
    for (const CheckQuery* c : {&sufficiencyQuery(true), &sufficiencyQuery(false), &shortListQuery(true),
                                &shortListQuery(false)}) {
        QString select = c->select;
        if (c == &shortListQuery(true) || c == &shortListQuery(false)) {
            // The short list's rows have no name: item, NULL, have, need.
            const int comma = int(select.indexOf(QStringLiteral(", ")));
            select.insert(comma, QStringLiteral(", CAST(NULL AS TEXT)"));
        }
        parts << part(number++, kCheck, 4, select,
                      c->from + QStringLiteral(" AND mozgas.prntip IN (") + c->types + QStringLiteral(") ")
                          + c->group);
    }
    parts << part(number++, kLine, 27,
                  QStringLiteral(
                      "mozgas.prntip, mozgas.mozgaz, mozgas.besz_nev, mozgas.dolgozo, mozgas.dolgozo2, "
                      "dolgozo.dolgozo_nev, mozgas.beszallito, masodik.dolgozo_nev, mozgas_sorok.mozgas, "
                      "mozgas_sorok.sor, mozgas_sorok.cikkszam, mozgas_sorok.db, mozgas_sorok.gysz, "
                      "mozgas_sorok.vgysz, cikkszam.vangysz, cikkszam.cikkszam, cikkszam.keszlet, cikkszam.fogyo, "
                      "(SELECT SUM(x.db) FROM dolgozo_cikkszam x WHERE x.cikkszam=mozgas_sorok.cikkszam), "
                      "ado.dolgozo_cikkszam, ado.db, vevo.dolgozo_cikkszam, vevo.db, "
                      "cikkszam.kellbevizsg, cikkszam.dat_kellbevizsg, "
                      "(SELECT beallit.bevizsg_tilt FROM beallit WHERE beallit.az>0 ORDER BY beallit.az LIMIT 1), "
                      "cikkszam.cikkszam_nev"),
                  QStringLiteral(
                      "FROM mozgas LEFT OUTER JOIN dolgozo ON (mozgas.dolgozo=dolgozo.dolgozo) "
                      "LEFT OUTER JOIN dolgozo masodik ON (masodik.dolgozo=COALESCE(mozgas.dolgozo2,0)) "
                      "LEFT OUTER JOIN mozgas_sorok ON (mozgas_sorok.mozgas=mozgas.mozgas) "
                      "LEFT OUTER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) ")
                      + holdingJoin(false, QStringLiteral("ado"), QStringLiteral("mozgas.dolgozo"), QString())
                      + holdingJoin(false, QStringLiteral("vevo"), QStringLiteral("mozgas.dolgozo2"),
                                    QStringLiteral(" AND (x.db IS NULL OR x.db<>0)"))
                      + QStringLiteral("WHERE mozgas.mozgas=?"));
    parts << part(number++, kPiece, 5, QStringLiteral("gysz, cikkszam, dolgozo, kiadva, torolve"),
                  QStringLiteral("FROM gysz WHERE gysz IN (SELECT gysz FROM mozgas_sorok WHERE mozgas=? "
                                 "UNION SELECT vgysz FROM mozgas_sorok WHERE mozgas=?)"));
    // The checks in item order, as each check alone reads them; the
    // lines in line order.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2, %1;").arg(kLine + 9 + 1);
}

// The same rows on a server, where each part of the union above would read
// the lines and their items again (the server finds no common part): the
// document's lines with their rows are read once, and the checks and the
// pieces are worked out of that read. Each check keeps its own grouping and
// joins, so it gives the rows it gives alone. The receiver's row is looked
// up for a transfer only, the one type that reads it.
QString makeServerDocumentStatement()
{
    const QString lines = QStringLiteral(
        "SELECT mozgas.prntip AS c0, mozgas.mozgaz AS c1, mozgas.besz_nev AS c2, mozgas.dolgozo AS c3, "
        "mozgas.dolgozo2 AS c4, dolgozo.dolgozo_nev AS c5, mozgas.beszallito AS c6, masodik.dolgozo_nev AS c7, "
        "mozgas_sorok.mozgas AS c8, mozgas_sorok.sor AS c9, mozgas_sorok.cikkszam AS c10, mozgas_sorok.db AS c11, "
        "mozgas_sorok.gysz AS c12, mozgas_sorok.vgysz AS c13, cikkszam.vangysz AS c14, cikkszam.cikkszam AS c15, "
        "cikkszam.keszlet AS c16, cikkszam.fogyo AS c17, "
        "(SELECT SUM(x.db) FROM dolgozo_cikkszam x WHERE x.cikkszam=mozgas_sorok.cikkszam) AS c18, "
        "ado.dolgozo_cikkszam AS c19, ado.db AS c20, vevo.dolgozo_cikkszam AS c21, vevo.db AS c22, "
        "cikkszam.kellbevizsg AS c23, cikkszam.dat_kellbevizsg AS c24, "
        "(SELECT beallit.bevizsg_tilt FROM beallit WHERE beallit.az>0 ORDER BY beallit.az LIMIT 1) AS c25, "
        "cikkszam.cikkszam_nev AS c26 "
        "FROM mozgas LEFT OUTER JOIN dolgozo ON (mozgas.dolgozo=dolgozo.dolgozo) "
        "LEFT OUTER JOIN dolgozo masodik ON (masodik.dolgozo=COALESCE(mozgas.dolgozo2,0)) "
        "LEFT OUTER JOIN mozgas_sorok ON (mozgas_sorok.mozgas=mozgas.mozgas) "
        "LEFT OUTER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) ")
        + holdingJoin(true, QStringLiteral("ado"), QStringLiteral("mozgas.dolgozo"), QString())
        + holdingJoin(true, QStringLiteral("vevo"), QStringLiteral("mozgas.dolgozo2"),
                      QStringLiteral(" AND (x.db IS NULL OR x.db<>0) AND mozgas.prntip='A'"))
        + QStringLiteral("WHERE mozgas.mozgas=?");
    QStringList columns;
    for (int i = 0; i < 27; ++i)
        columns << QStringLiteral("l.c%1").arg(i);
    // A line of an item the store lacks takes no part in a check (the
    // checks join the item's row).
    const QString found = QStringLiteral("WHERE l.c15 IS NOT NULL AND l.c0 IN (");
    const QString notConsumable = QStringLiteral(" AND COALESCE(l.c17,False)=False");
    const QStringList parts{
        part(1, kCheck, 4, QStringLiteral("l.c10, l.c26, h.db, SUM(l.c11)"),
             QStringLiteral("FROM l INNER JOIN dolgozo_cikkszam h ON (l.c10=h.cikkszam) AND (l.c3=h.dolgozo) ") + found
                 + sufficiencyQuery(true).types + QStringLiteral(") GROUP BY l.c10, l.c26, h.db")),
        part(2, kCheck, 4, QStringLiteral("l.c10, l.c26, l.c16, SUM(l.c11)"),
             QStringLiteral("FROM l ") + found + sufficiencyQuery(false).types
                 + QStringLiteral(") GROUP BY l.c10, l.c26, l.c16")),
        part(3, kCheck, 4,
             QStringLiteral("l.c10, CAST(NULL AS TEXT), (SELECT SUM(h.db) FROM dolgozo_cikkszam h "
                            "WHERE (h.cikkszam=l.c10) AND (h.dolgozo=l.c3)), SUM(l.c11)"),
             QStringLiteral("FROM l ") + found + shortListQuery(true).types + QLatin1Char(')') + notConsumable
                 + QStringLiteral(" GROUP BY l.c10, l.c3")),
        part(4, kCheck, 4, QStringLiteral("l.c10, CAST(NULL AS TEXT), l.c16, SUM(l.c11)"),
             QStringLiteral("FROM l ") + found + shortListQuery(false).types + QLatin1Char(')') + notConsumable
                 + QStringLiteral(" GROUP BY l.c10, l.c16")),
        part(5, kLine, 27, columns.join(QStringLiteral(", ")), QStringLiteral("FROM l")),
        part(6, kPiece, 5, QStringLiteral("gysz, cikkszam, dolgozo, kiadva, torolve"),
             QStringLiteral("FROM gysz WHERE gysz IN (SELECT l.c12 FROM l UNION SELECT l.c13 FROM l)")),
    };
    return QStringLiteral("WITH l AS (") + lines + QStringLiteral(") ") + parts.join(QStringLiteral(" UNION ALL "))
        + QStringLiteral(" ORDER BY 1, 2, %1;").arg(kLine + 9 + 1);
}

const QString& documentStatement(bool server = false)
{
    static const QString folder = makeDocumentStatement();
    static const QString onServer = makeServerDocumentStatement();
    return server ? onServer : folder;
}

// The document's key, once for each place a statement names it.
int documentParameters(bool server)
{
    return server ? 1 : 7;
}

} // namespace

QString PostingEngine::documentStatementText(bool server)
{
    return documentStatement(server);
}

QString PostingEngine::serverRead(int document)
{
    if (!SqlDialect::isServer(m_db) || insideTransaction(m_db))
        return {};
    // A connection lost since the last operation is made anew before the
    // statement is prepared on it (that forgets the names prepared before).
    RestoreLostConnection(m_db, documentStatement(true));
    const QString name = serverName(documentStatement(true));
    QStringList values;
    for (int i = 0; i < documentParameters(true); ++i)
        values << SqlDialect::literalValue(document, m_db);
    return QStringLiteral("EXECUTE ") + name + QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

PostingEngine::Document PostingEngine::readDocument(int document)
{
    const bool server = SqlDialect::isServer(m_db);
    QSqlQuery& q = run(documentStatement(server), QVariantList(documentParameters(server), document));
    Document d = readDocumentRows([&q] { return q.next(); }, [&q](int i) { return q.value(i); });
    q.finish();
    return d;
}

PostingEngine::Document PostingEngine::readDocumentRows(const std::function<bool()>& next,
                                                        const std::function<QVariant(int)>& value)
{
    Document d;
    Header& h = d.header;
    QHash<int, PostingPlan::Holding> holdings;
    auto holding = [&](const QVariant& key, const QVariant& quantity, int holder, const QString& item) {
        if (IsNullValue(key))
            return;
        PostingPlan::Holding row{ValueToInt(key), holder, item, std::nullopt};
        if (!IsNullValue(quantity))
            row.quantity = ValueToFloat(quantity);
        holdings.insert(row.key, row);
    };
    struct CheckRow {
        QVariant item, name, have, need;
    };
    QVector<CheckRow> sufficiency, shortList;
    bool first = true;
    while (next()) {
        const int which = ValueToInt(value(0));
        auto v = [&](int at, int i) { return value(at + i); };
        if (which <= 4) {
            (which <= 2 ? sufficiency : shortList)
                .append(CheckRow{v(kCheck, 0), v(kCheck, 1), v(kCheck, 2), v(kCheck, 3)});
            continue;
        }
        if (which == 6) {
            d.pieces.insert(text(v(kPiece, 0)), Piece{text(v(kPiece, 1)), ValueToInt(v(kPiece, 2), -1),
                                                      IsFlagI(v(kPiece, 3)), IsFlagI(v(kPiece, 4))});
            continue;
        }
        if (first) {
            h.type = text(v(kLine, 0));
            h.number = ValueToInt(v(kLine, 1));
            h.partnerName = text(v(kLine, 2));
            h.holder = ValueToInt(v(kLine, 3));
            h.holder2 = ValueToInt(v(kLine, 4));
            h.holderName = text(v(kLine, 5));
            h.supplier = ValueToInt(v(kLine, 6));
            h.holder2Name = text(v(kLine, 7));
            h.refuseOverdue = IsFlagI(v(kLine, 25));
            first = false;
        }
        if (IsNullValue(v(kLine, 8)))
            continue; // a document without lines
        const Line line{ValueToInt(v(kLine, 9)), text(v(kLine, 10)), ValueToInt(v(kLine, 11)), text(v(kLine, 12)),
                        text(v(kLine, 13)), IsFlagI(v(kLine, 14))};
        d.lines.append(line);
        // An overdue device, once per item, while the store's switch
        // refuses it.
        if (h.refuseOverdue && InspectionCheck::Checked(h.type) && !line.item.isNull()
            && !d.items.contains(line.item)) {
            const Inspection::Finding f =
                Inspection::FindingFor(line.item, text(v(kLine, 26)), IsFlagI(v(kLine, 23)),
                                       Inspection::DateOf(v(kLine, 24)), m_today, 0);
            if (f.state == Inspection::Due::Overdue)
                d.inspectionRefusals << InspectionCheck::RefusalText(h.type, f);
        }
        holding(v(kLine, 19), v(kLine, 20), h.holder, line.item);
        if (h.type == MovementType::Atadas)
            holding(v(kLine, 21), v(kLine, 22), h.holder2, line.item);
        if (line.item.isNull() || d.items.contains(line.item))
            continue;
        PostingPlan::Item item;
        item.found = !IsNullValue(v(kLine, 15));
        if (item.found) {
            if (!IsNullValue(v(kLine, 16)))
                item.stock = ValueToFloat(v(kLine, 16));
            item.consumable = ValueToBool(v(kLine, 17));
            item.tracked = line.tracked;
        }
        item.holdings = ValueToFloat(v(kLine, 18));
        d.items.insert(line.item, item);
    }
    for (const CheckRow& r : sufficiency)
        addSufficiencyMessage(d.sufficiency, r.item, r.name, r.have, r.need);
    for (const CheckRow& r : shortList)
        addShortItem(d.shortList, h.type, r.item, r.have, r.need);
    QList<int> keys = holdings.keys();
    std::sort(keys.begin(), keys.end());
    for (int key : keys)
        d.holdings.append(holdings.value(key));
    return d;
}

QStringList PostingEngine::serialMessages(int document)
{
    const Document d = readDocument(document);
    return serialMessages(d);
}

QStringList PostingEngine::serialMessages(const Document& d)
{
    const Header& h = d.header;
    const QVector<Line>& lines = d.lines;
    const QHash<QString, Piece>& pieces = d.pieces;
    const QString& t = h.type;
    const bool fromStore = t == MovementType::Kiadas || t == MovementType::Selejt || t == MovementType::Csere;
    const bool fromHolder = t == MovementType::Visszavet || t == MovementType::Atadas;
    if (!fromStore && !fromHolder)
        return {};
    QStringList messages;
    QHash<QString, int> named; // a piece and the line that named it first
    // A piece must be named, exist, belong to the line's item, not be
    // scrapped, lie where the document takes it from, and be named once.
    auto check = [&](const Line& line, const QString& serial, int holder, bool store, const QString& which) {
        const QString& item = line.item;
        const QString p = linePrefix(line.sor);
        if (serial.trimmed().isEmpty()) {
            messages << p + QStringLiteral("a(z) ") + item + QStringLiteral(" cikkhez nincs megadva ") + which
                    + QStringLiteral("gyártási szám.");
            return;
        }
        const auto first = named.constFind(serial);
        if (first != named.constEnd()) {
            messages << (*first == line.sor
                             ? p + QStringLiteral("a(z) ") + serial
                                   + QStringLiteral(" gyártási szám nem lehet egyszerre kiadott és visszavett.")
                             : p + QStringLiteral("a(z) ") + serial + QStringLiteral(" gyártási szám már szerepel a(z) ")
                                   + QString::number(*first) + QStringLiteral(". sorban."));
            return;
        }
        named.insert(serial, line.sor);
        const auto it = pieces.constFind(serial);
        if (it == pieces.constEnd())
            messages << p + QStringLiteral("a(z) ") + serial + QStringLiteral(" gyártási szám nincs nyilvántartva.");
        else if (it->item != item)
            messages << p + QStringLiteral("a(z) ") + serial + QStringLiteral(" gyártási szám nem a(z) ") + item
                    + QStringLiteral(" cikkhez tartozik, hanem a(z) ") + it->item + QStringLiteral(" cikkhez.");
        else if (it->deleted)
            messages << p + QStringLiteral("a(z) ") + serial + QStringLiteral(" gyártási számú ") + item
                    + QStringLiteral(" selejtezve van.");
        else if (store ? (it->holder != -1 || it->issued) : it->holder != holder)
            messages << (store ? notInStore(line.sor, serial, item) : notAtHolder(line.sor, serial, item));
    };
    for (const Line& line : lines) {
        if (!line.tracked)
            continue;
        if (t == MovementType::Csere) {
            check(line, line.serial, h.holder, true, QStringLiteral("kiadott "));
            check(line, line.returnedSerial, h.holder, false, QStringLiteral("visszavett "));
        } else {
            check(line, line.serial, h.holder, fromStore, QString());
        }
    }
    return messages;
}

void PostingEngine::plan(PostingPlan& p, const Header& h, const QVector<Line>& lines)
{
    using Step = PostingPlan::SerialStep;
    const QString& t = h.type;
    auto issue = [&](const Line& line, const QString& partner, int holder) {
        const PostingPlan::Item& it = p.cardRow(line.item, line.sor, MovementType::Kiadas, partner, line.serial,
                                                line.quantity);
        const bool consumable = it.consumable;
        const bool tracked = it.tracked;
        p.storeOut(line.item, line.quantity);
        if (!consumable)
            p.holdingAdd(holder, line.item, line.quantity);
        if (tracked)
            p.serial(Step::Out, line.serial, holder);
    };
    auto takeBack = [&](const Line& line, int holder) {
        const bool tracked = p.cardRow(line.item, line.sor, MovementType::Visszavet, h.holderName, line.serial,
                                       line.quantity)
                                 .tracked;
        p.holdingSubtract(holder, line.item, line.quantity);
        p.storeIn(line.item, line.quantity);
        if (tracked)
            p.serial(Step::In, line.serial);
    };
    if (t == MovementType::Kiadas) {
        for (const Line& line : lines)
            issue(line, h.holderName, h.holder);
    } else if (t == MovementType::Visszavet) {
        for (const Line& line : lines)
            takeBack(line, h.holder);
        p.zeroCleanup();
    } else if (t == MovementType::Csere) {
        for (const Line& line : lines) {
            if (p.cardRow(line.item, line.sor, MovementType::Csere, h.holderName, line.serial, line.quantity).tracked) {
                p.serial(Step::Out, line.serial, h.holder);
                p.serial(Step::In, line.returnedSerial);
            }
        }
    } else if (t == MovementType::Atadas) {
        // Back to the store from the giver first, then out to the receiver:
        // the card shows a return followed by an issue.
        for (const Line& line : lines)
            takeBack(line, h.holder);
        p.zeroCleanup();
        for (const Line& line : lines)
            issue(line, h.holder2Name, h.holder2);
    } else if (t == MovementType::Bevetel) {
        for (const Line& line : lines) {
            if (p.cardRow(line.item, line.sor, MovementType::Bevetel, h.partnerName, line.serial, line.quantity).tracked)
                p.receiveSerial(line.item, line.serial);
            p.stockOnly(line.item, line.quantity);
        }
    } else if (t == MovementType::Selejt) {
        for (const Line& line : lines) {
            if (p.cardRow(line.item, line.sor, MovementType::Selejt, h.partnerName, line.serial, line.quantity).tracked)
                p.serial(Step::Scrap, line.serial);
            p.stockOnly(line.item, -line.quantity);
        }
    }
}

void PostingEngine::writeCards(const PostingPlan& p, int document, int documentNumber)
{
    const QVariant today = DateValue(m_today);
    QVariantList values;
    for (const PostingPlan::CardRow& c : p.cardRows())
        values << c.item << document << c.line << documentNumber << c.type << c.partner << c.serial << c.quantity
               << today << c.opening << c.closing << c.out;
    runRows(QStringLiteral("INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, ugyfel_nev, gysz, db, "
                           "torol, datum, nyito, zaro, kiadva) VALUES "),
            QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?)"), QStringLiteral(";"), 12, values);
}

void PostingEngine::write(const PostingPlan& p, int document, const Header& h, QStringList& serialFailures)
{
    writeCards(p, document, h.number);

    // kiadva is written only where a step of a non-consumable changed it,
    // so the indexes on it are left alone for consumables, receipts and
    // scrapping, and an item a transfer takes back and gives out again is
    // not written at all.
    QVariantList stockOnly;
    QVariantList stockAndOut;
    for (const PostingPlan::ItemChange& c : p.itemChanges()) {
        if (c.touchesOut)
            stockAndOut << c.item << c.stock << c.out;
        else
            stockOnly << c.item << c.stock;
    }
    runRows(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet+d.column2 FROM (VALUES "),
            QStringLiteral("(?, CAST(? AS INTEGER))"), QStringLiteral(") AS d WHERE cikkszam.cikkszam=d.column1;"), 2,
            stockOnly);
    runRows(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet+d.column2, kiadva=kiadva+d.column3 FROM (VALUES "),
            QStringLiteral("(?, CAST(? AS INTEGER), CAST(? AS INTEGER))"),
            QStringLiteral(") AS d WHERE cikkszam.cikkszam=d.column1;"), 3, stockAndOut);

    for (const PostingPlan::Phase& phase : p.phases()) {
        QVariantList updates;
        for (const auto& u : phase.updates) {
            if (u.second != 0)
                updates << u.first << u.second;
        }
        runRows(QStringLiteral("UPDATE dolgozo_cikkszam SET db=db+d.column2 FROM (VALUES "),
                QStringLiteral("(CAST(? AS INTEGER), CAST(? AS INTEGER))"),
                QStringLiteral(") AS d WHERE dolgozo_cikkszam.dolgozo_cikkszam=d.column1;"), 2, updates);
        QVariantList inserts;
        for (const PostingPlan::NewHolding& n : phase.inserts)
            inserts << n.holder << n.item << (n.quantity ? QVariant(qint64(*n.quantity)) : QVariant());
        runRows(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo,cikkszam,db) VALUES "), QStringLiteral("(?,?,?)"),
                QStringLiteral(";"), 3, inserts);
        if (phase.cleanupAfter)
            change(QStringLiteral("DELETE FROM dolgozo_cikkszam WHERE db=0;"), {});
    }
    writeSerials(p);
    receiveSerials(p, h, serialFailures);
}

void PostingEngine::writeSerials(const PostingPlan& p)
{
    using Step = PostingPlan::SerialStep;
    // The pieces' changes go out in sets, one statement per kind of change
    // (and holder); a piece named twice ends the set before its second
    // change, so every piece still changes in the lines' order.
    struct Batch {
        Step step;
        int holder;
        QVariantList serials;
    };
    QVector<Batch> batches;
    QSet<QString> pending;
    const QVariant today = DateValue(m_today);
    auto flush = [&] {
        for (const Batch& b : batches) {
            const QString in = QStringLiteral(" WHERE gysz IN (");
            switch (b.step) {
            case Step::Out:
                runRows(QStringLiteral("UPDATE gysz SET dolgozo=?,kiadva='I',dat_kiadva=?") + in, QStringLiteral("?"),
                        QStringLiteral(");"), 1, b.serials, {b.holder, today});
                break;
            case Step::In:
                runRows(QStringLiteral("UPDATE gysz SET dolgozo=-1,kiadva='N',dat_kiadva=NULL") + in,
                        QStringLiteral("?"), QStringLiteral(");"), 1, b.serials);
                break;
            case Step::Scrap:
                runRows(QStringLiteral("UPDATE gysz SET torolve='I',dat_torolve=?") + in, QStringLiteral("?"),
                        QStringLiteral(");"), 1, b.serials, {today});
                break;
            }
        }
        batches.clear();
        pending.clear();
    };
    for (const PostingPlan::SerialChange& c : p.serialChanges()) {
        if (c.serial.isNull())
            continue; // matches no piece
        if (pending.contains(c.serial))
            flush();
        pending.insert(c.serial);
        auto it = std::find_if(batches.begin(), batches.end(),
                               [&](const Batch& b) { return b.step == c.step && b.holder == c.holder; });
        if (it == batches.end()) {
            batches.append(Batch{c.step, c.holder, {}});
            it = batches.end() - 1;
        }
        it->serials << c.serial;
    }
    flush();
}

void PostingEngine::receiveSerials(const PostingPlan& p, const Header& h, QStringList& failures)
{
    if (!p.serialReceipts().isEmpty())
        sendChanges(); // each insert's failure is told apart below
    for (const PostingPlan::SerialReceipt& r : p.serialReceipts()) {
        // A serial number that cannot be registered (it exists already) must
        // not cost the receipt: the failure is collected, the stock still
        // rises, and the savepoint takes back whatever the insert began.
        run(QStringLiteral("SAVEPOINT gysz_be;"), {});
        try {
            run(QStringLiteral("INSERT INTO gysz (gysz, cikkszam, dat_be, beszallito, dolgozo, kiadva, dat_kiadva, "
                               "torolve, dat_torolve) VALUES (?, ?, ?, ?, -1, 'N', null, 'N', null);"),
                {r.serial, r.item, DateValue(m_today), h.supplier});
        } catch (const SqlError& e) {
            // A full disk or a lost lock ends the whole transaction, and the
            // savepoint with it: that failure is the one to report.
            if (e.code() != SQLITE_CONSTRAINT || !insideTransaction(m_db))
                throw;
            run(QStringLiteral("ROLLBACK TO gysz_be;"), {});
            failures << QStringLiteral("Hiba: ") + SqlQuote(r.item) + QStringLiteral(": ") + SqlQuote(r.serial);
        }
        run(QStringLiteral("RELEASE gysz_be;"), {});
    }
}

void PostingEngine::writeStockCardRow(const QString& item, int document, int line, int documentNumber,
                                      const QString& type, const QString& partner, int quantity, const QString& serial)
{
    m_today = QDate::currentDate();
    const QString holdingsSql = QStringLiteral("SELECT SUM(db) FROM dolgozo_cikkszam WHERE cikkszam=?;");
    PostingPlan::Item state;
    {
        QSqlQuery& q = run(QStringLiteral("SELECT (") + holdingsSql.chopped(1)
                               + QStringLiteral("), keszlet, fogyo, vangysz FROM cikkszam WHERE cikkszam=?;"),
                           {item, item});
        state.found = q.next();
        if (state.found) {
            state.holdings = ValueToFloat(q.value(0));
            if (!IsNullValue(q.value(1)))
                state.stock = ValueToFloat(q.value(1));
            state.consumable = ValueToBool(q.value(2));
            state.tracked = IsFlagI(q.value(3));
        }
        q.finish();
    }
    // An item missing from the store still has its holdings counted.
    if (!state.found)
        state.holdings = ValueToFloat(value(holdingsSql, {item}));
    QHash<QString, PostingPlan::Item> items;
    if (!item.isNull())
        items.insert(item, state);
    PostingPlan p(items, {});
    p.cardRow(item, line, type, partner, serial, quantity);
    try {
        writeCards(p, document, documentNumber);
        sendChanges();
    } catch (const SqlError&) {
        m_changes.clear();
        throw;
    }
}

int PostingEngine::stockOrHolding(const QString& item, int holder)
{
    if (holder == -1)
        return ValueToInt(value(QStringLiteral("SELECT keszlet FROM cikkszam WHERE cikkszam=?;"), {item}));
    return ValueToInt(
        value(QStringLiteral("SELECT db FROM dolgozo_cikkszam WHERE (cikkszam=?) AND (dolgozo=?);"), {item, holder}));
}

PostingResult PostingEngine::post(int document)
{
    m_today = QDate::currentDate();
    PostingResult result;
    // On a server the read goes in the exchange that takes the writer lock
    // (when the lock is had at once; otherwise it is read again after).
    ServerRows firstRead;
    PostingScope scope(m_db, serverRead(document), &firstRead);
    try {
        const Document d = firstRead.isValid()
            ? readDocumentRows([&firstRead] { return firstRead.next(); },
                               [&firstRead](int i) { return firstRead.value(i); })
            : readDocument(document);
        const Header& header = d.header;
        result.shortMessages = d.sufficiency;
        if (result.shortMessages.isEmpty() && !d.shortList.isEmpty())
            result.shortMessages << kShortList + d.shortList;
        if (result.shortMessages.isEmpty() && header.type == MovementType::Atadas && header.holder == header.holder2)
            result.shortMessages << SameHolderMessage();
        if (result.shortMessages.isEmpty())
            result.shortMessages = serialMessages(d);
        if (result.shortMessages.isEmpty())
            result.shortMessages = d.inspectionRefusals;
        if (!result.shortMessages.isEmpty()) {
            scope.rollback();
            return result;
        }
        PostingPlan p(d.items, d.holdings);
        plan(p, header, d.lines);
        write(p, document, header, result.serialFailures);
        change(QStringLiteral("UPDATE mozgas SET konyvelve=True WHERE mozgas=?;"), {document});
        if (!m_changes.isEmpty() && scope.ownsTransaction()) {
            // On the server the commit goes in the same exchange: a failure
            // before it stops the rest, and the scope rolls back.
            m_changes += QStringLiteral("COMMIT;\n");
            sendChanges();
            scope.committedByCaller();
        } else {
            sendChanges();
            scope.commit();
        }
    } catch (const SqlError&) {
        m_changes.clear();
        for (QSqlQuery& q : *m_statements)
            q.finish();
        throw; // the scope rolls back
    }
    result.posted = true;
    return result;
}
