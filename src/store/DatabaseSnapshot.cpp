/*
 * Copies a SQLite database into a fresh file with the online backup interface. take() reads
 * through the caller's open connection when that yields a native handle, and otherwise opens its
 * own. It then wraps the backup in a read transaction and turns SQLite codes into a Result.
 * Connections opened here close themselves on every return path.
 */
#include "store/DatabaseSnapshot.h"

#include "store/LockWait.h"
#include "store/SqlHelpers.h"

#include <QFile>
#include <QSqlDriver>

#include <sqlite3.h>

namespace DatabaseSnapshot {
namespace {

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

sqlite3* handleOf(QSqlDatabase& db)
{
    const QVariant v = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    // The driver's handle is an untyped QVariant; only this type name makes the cast below valid.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

Result fail(sqlite3* db, int rc, QString* error)
{
    // The low byte is the primary code: the extended code 267 (11 + 256) becomes 11,
    // SQLITE_CORRUPT.
    const int code = rc & 0xff;
    if (error)
        *error = EngineErrorText(code, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? Result::NotADatabase : Result::Failed;
}

}

Result take(const QString& databaseFile, const QString& target, QString* error, QSqlDatabase source)
{
    Handle own;
    sqlite3* from = handleOf(source);
    if (!from) {
        // Read-write without create: a hot journal is rolled back before
        // the copy, and a missing file is not made.
        const int rc = sqlite3_open_v2(databaseFile.toUtf8().constData(), &own.db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            return fail(own.db, rc, error);
        LockWait::install(own.db);
        from = own.db;
    }

    QFile::remove(target);
    Handle to;
    int rc = sqlite3_open_v2(target.toUtf8().constData(), &to.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        return fail(to.db, rc, error);

    // The read transaction holds the file still for the whole copy; a
    // writer of another seat waits for it, or it for the writer.
    const bool ownTransaction = sqlite3_get_autocommit(from) != 0;
    if (ownTransaction) {
        // BEGIN alone takes no lock in SQLite; the SELECT forces the first read, and with it the
        // shared lock.
        rc = sqlite3_exec(from, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The message is fetched before ROLLBACK, which would replace it on the same
            // connection.
            const Result r = fail(from, rc, error);
            sqlite3_exec(from, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
    }
    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from, "main");
    if (!backup) {
        // sqlite3_backup_init reports its errors on the destination connection, even when the
        // source is at fault.
        const Result r = fail(to.db, sqlite3_errcode(to.db), error);
        if (ownTransaction)
            sqlite3_exec(from, "ROLLBACK", nullptr, nullptr, nullptr);
        return r;
    }
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    // A transaction the caller had already begun is left open for the caller to end.
    if (ownTransaction)
        sqlite3_exec(from, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_DONE) {
        const int code = rc & 0xff;
        if (error)
            *error = EngineErrorText(code, QString::fromUtf8(sqlite3_errstr(rc)));
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? Result::NotADatabase : Result::Failed;
    }
    return Result::Taken;
}

}
