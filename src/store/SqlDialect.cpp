/*
 * Gives callers one set of operations whose SQL or driver calls depend on the engine behind the
 * connection. The driver name decides the branch where the two differ, except in the transaction
 * check, which goes by the type of the native handle and asks the client library itself. Table,
 * column and index names come back in lower case, so they compare alike on both engines.
 */
#include "store/SqlDialect.h"

#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace SqlDialect {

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

QStringList beginWrite(const QSqlDatabase& db)
{
    if (isServer(db))
        return {QStringLiteral("BEGIN"), QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(writerLockKey())};
    return {QStringLiteral("BEGIN IMMEDIATE")};
}

bool isSqliteSetting(const QString& sql)
{
    return sql.trimmed().startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive);
}

bool insideTransaction(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid())
        return false;
    // The driver names libpq's handle by its struct: "pg_conn*".
    if (qstrcmp(v.typeName(), "pg_conn*") == 0 || qstrcmp(v.typeName(), "PGconn*") == 0) {
        // The variant holds the pointer itself, so its data is the address of a PGconn* and needs
        // one more dereference.
        PGconn* conn = *static_cast<PGconn* const*>(v.constData());
        // A failed transaction still waiting for its ROLLBACK counts as inside too.
        return conn && PQtransactionStatus(conn) != PQTRANS_IDLE;
    }
    sqlite3* handle = SqliteExtensions::nativeHandle(db);
    // SQLite switches autocommit off at BEGIN and on again at COMMIT or ROLLBACK, so 0 means
    // inside.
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
