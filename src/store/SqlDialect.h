#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class ServerRows;

// Where the two engines a store can live on differ: the embedded SQLite file
// of a data folder, and a PostgreSQL server for stores that outgrew a shared
// folder. Statements elsewhere are written in the SQL both understand
// (COALESCE, CASE, ||, LIMIT, True/False on Logicals); what cannot be written
// alike is asked of this one place.
namespace SqlDialect {

enum class Engine { Sqlite, Postgres };

Engine engineOf(const QSqlDatabase& db);
bool isServer(const QSqlDatabase& db);

// The 1-based position of needle in haystack (0 when absent); both are SQL
// expressions.
QString findText(const QString& haystack, const QString& needle, const QSqlDatabase& db);

// Starts a write transaction. SQLite takes the write lock at BEGIN
// IMMEDIATE; the server has no such BEGIN, so a transaction-scoped advisory
// lock taken first does the same: one writer at a time, the lock freed by
// COMMIT or ROLLBACK whatever happens to the seat. The server's lock is
// tried rather than waited on in the engine, so a seat kept waiting by
// another one waits as on a folder (LockWait: the wait window, its
// "Mégsem", the timeout). Throws SqlError (the busy message on both engines)
// with no transaction left open.
// thenRead, on a server, is a statement that reads, sent in the same
// exchange right after the lock's first try (a posting's read costs no round
// trip of its own); when that try took the lock its rows are put in *rows,
// otherwise *rows is left empty (the rows were read before the lock was
// had and are dropped: the caller reads anew). Nothing is read on a folder.
void beginWrite(const QSqlDatabase& db, const QString& thenRead = QString(), ServerRows* rows = nullptr);
// The key of that advisory lock (fixed, shared by every seat of the store).
inline qint64 writerLockKey() { return 0x4b656c766f7261LL; } // "Kelvora"
// The server's counterpart of a folder's seat lock file: every open seat
// holds this session-scoped advisory lock shared, the maintenance tool
// holds it exclusively, so neither can have the store while the other has.
inline qint64 seatLockKey() { return writerLockKey() + 1; }

// True when the connection to a server is gone (the server restarted, the
// network dropped it): every statement on it fails until it is made anew.
bool connectionLost(const QSqlDatabase& db);

// True when the server connection runs over TLS.
bool usesTls(const QSqlDatabase& db);

// A PRAGMA tunes SQLite's own file; the server has no such settings, so
// RunSql lets it pass there without running it (and without rows).
bool isSqliteSetting(const QString& sql);

// On a server store: a warning when the role the program connects as is a
// superuser or may run programs on the server (COPY ... TO PROGRAM, role
// pg_execute_server_program), since the free query runs as that role;
// empty otherwise, and on a folder. Throws SqlError.
QString serverRoleWarning(const QSqlDatabase& db);

// True while the connection is inside a transaction.
bool insideTransaction(const QSqlDatabase& db);

// Runs an INSERT with bound parameters and returns the key the table gave the
// new row (its Autoincrement field keyField).
QVariant insertReturningKey(const QString& insertSql, const QVariantList& params, const QString& keyField,
                            const QSqlDatabase& db);

// Whether a query may read forward only. The server's driver reads such a
// result row by row and drops the rest when the connection runs another
// statement meanwhile (a loop that writes while it reads); there a result
// is taken whole instead.
bool readsForwardOnly(const QSqlDatabase& db);

// Runs statements that return nothing, given as one text, in a single
// exchange with the server (each statement is otherwise a round trip of its
// own); the first failure stops the rest and is thrown as SqlError. Only for
// a server connection inside a transaction; values are written into the text
// with literalValue.
void runServerScript(const QSqlDatabase& db, const QString& sql);
// A value as a literal of the connection's SQL, written by the driver as it
// writes a prepared statement's values on the server.
QString literalValue(const QVariant& value, const QSqlDatabase& db);

// A seat's own temporary table as statements name it (temp.x, pg_temp.x).
QString tempTable(const QString& name, const QSqlDatabase& db);
// The column type of a key numbered by the table itself, in a table made
// at run time (a temporary table).
QString rowKeyType(const QSqlDatabase& db);

// A Logical as the engine stores it in a bound parameter.
QVariant logicalValue(bool value, const QSqlDatabase& db);

// The names of the tables of the store, lower case.
QStringList tableNames(const QSqlDatabase& db);
// The field names of one table, lower case; empty when the table is absent.
QStringList columnNames(const QSqlDatabase& db, const QString& table);
// The index names of one table, lower case.
QStringList indexNames(const QSqlDatabase& db, const QString& table);

}
