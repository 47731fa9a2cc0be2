#include "store/SqlDialect.h"

#include "store/LockWait.h"
#include "store/SqlHelpers.h"
#include "store/StoreMarker.h"
#include "store/ServerRows.h"
#include "store/ServerWait.h"
#include "store/ServerWatch.h"
#include "store/Database.h"
#include "store/SqliteExtensions.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <vector>

namespace SqlDialect {
namespace {

// libpq's connection under the server's driver, or null.
PGconn* serverHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // The driver names libpq's handle by its struct: "pg_conn*".
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

// One exchange of our own: the statements sent together, their results
// waited for through ServerWait (the wait window with "Mégsem" after a
// few seconds) under the watch of a silent connection.
struct Exchange {
    std::vector<PGresult*> results;
    bool hung = false;
    bool cancelled = false;
    Exchange() = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange()
    {
        for (PGresult* r : results)
            PQclear(r);
    }
};

void exchange(PGconn* conn, const QSqlDatabase& db, const QString& sql, Exchange& x)
{
    bool givenUp = false;
    {
        const ServerWatch watch(db);
        if (PQsendQuery(conn, sql.toUtf8().constData()) == 1) {
            ServerWait wait(conn, db);
            while (!(givenUp = !wait.next())) {
                PGresult* r = PQgetResult(conn);
                if (!r)
                    break;
                x.results.push_back(r);
            }
            x.cancelled = wait.cancelled();
        }
        x.hung = watch.fired();
    }
    if (givenUp)
        throw SqlError::lostConnection(QStringLiteral("cancelled by the user"), sql, ServerWait::givenUpText());
}

// The error of a failed exchange, in the words the rest of the program
// tells a lost, hung or cancelled statement by.
[[noreturn]] void throwFailure(PGconn* conn, const QString& sql, const Exchange& x, const PGresult* failed)
{
    const QString text = QString::fromUtf8(failed && PQresultErrorMessage(failed)[0] ? PQresultErrorMessage(failed)
                                                                                      : PQerrorMessage(conn))
                             .trimmed();
    const char* state = failed ? PQresultErrorField(failed, PG_DIAG_SQLSTATE) : nullptr;
    if (x.hung)
        throw SqlError::lostConnection(text, sql, ServerWatch::hungText());
    if (PQstatus(conn) == CONNECTION_BAD)
        throw SqlError::lostConnection(text, sql);
    if (x.cancelled)
        throw SqlError(ServerWait::cancelledText(), sql);
    throw SqlError(QSqlError(QString(), text, QSqlError::StatementError, state ? QString::fromLatin1(state) : QString()),
                   sql);
}

} // namespace

// Any driver other than QPSQL counts as SQLite.
Engine engineOf(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL") ? Engine::Postgres : Engine::Sqlite;
}

bool isServer(const QSqlDatabase& db)
{
    return engineOf(db) == Engine::Postgres;
}

// Both arguments are pasted in as SQL, so a literal must come already quoted; name and ? give
// instr(name, ?) on SQLite.
QString findText(const QString& haystack, const QString& needle, const QSqlDatabase& db)
{
    return isServer(db) ? QStringLiteral("strpos(%1, %2)").arg(haystack, needle)
                        : QStringLiteral("instr(%1, %2)").arg(haystack, needle);
}

void beginWrite(const QSqlDatabase& db, const QString& thenRead, ServerRows* rows)
{
    if (rows)
        *rows = ServerRows();
    // A seat on a folder whose store moved to a server posts nothing more
    // there: the two stores would part.
    if (!isServer(db) && db.connectionName() == Database::connectionName() && !Database::movedTo().isEmpty())
        throw SqlError(StoreMarker::movedText(Database::movedTo()));
    if (!isServer(db)) {
        ExecSql(QStringLiteral("BEGIN IMMEDIATE"), db);
        return;
    }
    // A write begins on a live connection: one lost since the last
    // operation is made anew first.
    QString lost;
    if (!Database::restoreLostConnection(db, &lost))
        throw SqlError(lost);
    const QString trySql = QStringLiteral("SELECT pg_try_advisory_xact_lock(%1)").arg(writerLockKey());
    const auto giveUp = [&db] {
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
    };
    // BEGIN, the first try of the lock and the caller's read in one
    // exchange: a posting's round trips are what the server's seats wait
    // for. The read is a statement of its own after the lock's: it sees
    // whatever the lock's last holder committed.
    bool first = false;
    if (PGconn* conn = serverHandle(db)) {
        QString sql = QStringLiteral("BEGIN; ") + trySql;
        const bool reads = rows && !thenRead.isEmpty();
        if (reads)
            sql += QStringLiteral("; ") + thenRead;
        Exchange x;
        exchange(conn, db, sql, x);
        const std::vector<PGresult*>& results = x.results;
        // BEGIN, the lock's try, the read: a failure is the last result.
        const auto statusOf = [&](size_t i) {
            return i < results.size() ? PQresultStatus(results[i]) : PGRES_FATAL_ERROR;
        };
        const size_t expected = reads ? 3 : 2;
        bool ok = results.size() == expected && statusOf(0) == PGRES_COMMAND_OK;
        for (size_t i = 1; ok && i < expected; ++i)
            ok = statusOf(i) == PGRES_TUPLES_OK;
        ok = ok && PQntuples(results[1]) == 1;
        first = ok && qstrcmp(PQgetvalue(results[1], 0, 0), "t") == 0;
        if (!ok) {
            if (PQstatus(conn) != CONNECTION_BAD && PQtransactionStatus(conn) != PQTRANS_IDLE)
                giveUp();
            throwFailure(conn, sql, x, results.empty() ? nullptr : results.back());
        }
        if (first && reads) {
            *rows = ServerRows(x.results[2]);
            x.results[2] = nullptr;
        }
    } else {
        ExecSql(QStringLiteral("BEGIN"), db);
    }
    bool had = first;
    try {
        if (!had)
            had = LockWait::waitUntil([&] { return QueryValue(trySql, {}, db).toBool(); });
    } catch (...) {
        giveUp();
        throw;
    }
    if (!had) {
        giveUp();
        throw SqlError::fromEngine(SQLITE_BUSY, QStringLiteral("lock not available: the store's writer lock"), trySql);
    }
}

bool connectionLost(const QSqlDatabase& db)
{
    if (!isServer(db) || !db.isValid())
        return false;
    // The driver closes the connection itself when it finds it gone.
    if (!db.isOpen())
        return true;
    PGconn* conn = serverHandle(db);
    return !conn || PQstatus(conn) == CONNECTION_BAD;
}

bool usesTls(const QSqlDatabase& db)
{
    PGconn* conn = isServer(db) && db.isOpen() ? serverHandle(db) : nullptr;
    return conn && PQsslInUse(conn) == 1;
}

bool isSqliteSetting(const QString& sql)
{
    return sql.trimmed().startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive);
}

QString serverRoleWarning(const QSqlDatabase& db)
{
    if (!isServer(db))
        return {};
    QSqlQuery q = RunSql(QStringLiteral("SELECT current_user, r.rolsuper, EXISTS (SELECT 1 FROM pg_roles p "
                                        "WHERE p.rolname = 'pg_execute_server_program' AND pg_has_role(current_user, p.oid, 'MEMBER')) "
                                        "FROM pg_roles r WHERE r.rolname = current_user"),
                         {}, db);
    if (!q.next())
        return {};
    const QString role = q.value(0).toString();
    const bool super = q.value(1).toBool();
    if (!super && !q.value(2).toBool())
        return {};
    return QStringLiteral("A program a kiszolgálóra a(z) „") + role + QStringLiteral("” szerepkörrel csatlakozik, amely ")
        + (super ? QStringLiteral("rendszergazdai (superuser) jogú") : QStringLiteral("programot futtathat a kiszolgáló gépén"))
        + QStringLiteral(". A Szabad lekérdezés ezzel a szerepkörrel fut, így a kiszolgáló gépén programot indíthat "
                         "(COPY … TO PROGRAM)")
        + (super ? QStringLiteral(" és a kiszolgáló bármely adatbázisát, file-ját elérheti") : QString())
        + QStringLiteral(".\r\nAdj a programnak saját, korlátozott jogú szerepkört (csak ennek az adatbázisnak a jogaival).");
}

bool insideTransaction(const QSqlDatabase& db)
{
    if (isServer(db)) {
        PGconn* conn = serverHandle(db);
        return conn && PQtransactionStatus(conn) != PQTRANS_IDLE;
    }
    sqlite3* handle = SqliteExtensions::nativeHandle(db);
    return handle && sqlite3_get_autocommit(handle) == 0;
}

QVariant insertReturningKey(const QString& insertSql, const QVariantList& params, const QString& keyField,
                            const QSqlDatabase& db)
{
    // SQLite reports the rowid, which an INTEGER PRIMARY KEY column is an alias of; keyField is
    // not needed here.
    if (!isServer(db))
        return RunSql(insertSql, params, db).lastInsertId();
    QString sql = insertSql.trimmed();
    // A closing semicolon would end the statement before the RETURNING clause added below.
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    QSqlQuery q = RunSql(sql + QStringLiteral(" RETURNING ") + keyField, params, db);
    // An INSERT that returns no row gives an invalid QVariant.
    return q.next() ? q.value(0) : QVariant();
}

void runServerScript(const QSqlDatabase& db, const QString& sql)
{
    PGconn* conn = serverHandle(db);
    if (!conn)
        throw SqlError(QStringLiteral("Nincs kapcsolat a kiszolgálóval."), sql);
    // PQexec runs the statements in turn and stops at the first failure,
    // whose result it returns; the driver's own exec would keep only the
    // first statement's result and pass over a later failure.
    Exchange x;
    exchange(conn, db, sql, x);
    const PGresult* failed = nullptr;
    for (const PGresult* r : x.results)
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
            failed = r;
            break;
        }
    if (!failed && !x.results.empty())
        return;
    throwFailure(conn, sql, x, failed);
}

QString literalValue(const QVariant& value, const QSqlDatabase& db)
{
    QSqlField field(QString(), value.metaType());
    // A null text is NULL, as when it is bound.
    const bool null = !value.isValid() || value.isNull()
        || (value.typeId() == QMetaType::QString && value.toString().isNull());
    if (!null)
        field.setValue(value);
    return db.driver()->formatValue(field);
}

bool readsForwardOnly(const QSqlDatabase& db)
{
    return !isServer(db);
}

QString tempTable(const QString& name, const QSqlDatabase& db)
{
    return (isServer(db) ? QStringLiteral("pg_temp.") : QStringLiteral("temp.")) + name;
}

QString rowKeyType(const QSqlDatabase& db)
{
    return isServer(db) ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                        : QStringLiteral("INTEGER PRIMARY KEY");
}

// PostgreSQL does not take an integer for a BOOLEAN column without a cast, while SQLite stores
// logicals as 1 and 0.
QVariant logicalValue(bool value, const QSqlDatabase& db)
{
    return isServer(db) ? QVariant(value) : QVariant(value ? 1 : 0);
}

namespace {
QStringList listOf(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    QSqlQuery q = RunSql(sql, params, db);
    while (q.next())
        out << q.value(0).toString().toLower();
    return out;
}
}

QStringList tableNames(const QSqlDatabase& db)
{
    if (isServer(db))
        return listOf(db, QStringLiteral("SELECT table_name FROM information_schema.tables "
                                         "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"));
    // The name filter leaves out SQLite's internal tables, such as the sqlite_sequence that
    // AUTOINCREMENT brings.
    return listOf(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
}

QStringList columnNames(const QSqlDatabase& db, const QString& table)
{
    // PostgreSQL folds unquoted names to lower case, so the catalog is asked for the lower-case
    // table name.
    if (isServer(db))
        return listOf(db,
                      QStringLiteral("SELECT column_name FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"),
                      {table.toLower()});
    // PRAGMA takes no parameter; a name of ours only, never user text.
    QStringList out;
    QSqlQuery q = RunSql(QStringLiteral("PRAGMA table_info(%1)").arg(SqlQuote(table)), {}, db);
    // Column 0 of table_info is the field's position, column 1 its name.
    while (q.next())
        out << q.value(1).toString().toLower();
    return out;
}

// The list also holds indexes the engine made itself for a primary key, not only those from CREATE
// INDEX.
QStringList indexNames(const QSqlDatabase& db, const QString& table)
{
    if (isServer(db))
        return listOf(db,
                      QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
                                     "AND tablename = ?"),
                      {table.toLower()});
    return listOf(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=?"), {table});
}

}
