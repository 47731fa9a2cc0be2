/*
 * Holds a store for the maintenance tool alone and gives out the connection to it. For a folder
 * the order is claim, then open: claim takes the seat lock and probes the database, open connects
 * again for the work, and between the two the file is free to be copied. For a server claimServer
 * does it in one step, with an advisory lock that lives on its connection. Both ways share one
 * named Qt connection, which close drops.
 */
#include "maintenance/MaintenanceSession.h"

#include "store/Database.h"
#include "store/SqlDialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

bool isBusy(const QSqlError& e)
{
    // SQLITE_BUSY and SQLITE_LOCKED, and their extended codes.
    const int code = e.nativeErrorCode().toInt() & 0xff;
    // Extended codes carry the primary code in their low byte: 261 & 0xff is 5, so it counts as
    // busy. A code that is not a number becomes 0 and does not.
    return code == 5 || code == 6;
}

}

MaintenanceSession::~MaintenanceSession()
{
    // The connection goes before the lock; the other way round a seat could start while this
    // process still has the database open.
    close();
    m_seatLock.unlock();
}

MaintenanceSession::Outcome MaintenanceSession::claim(const QString& folder, QString* error)
{
    close();
    m_folder = folder;
    if (!QFileInfo(Database::filePath(folder)).isFile()) {
        if (error)
            *error = QStringLiteral("A mappában nincs raktár adatbázis: %1")
                         .arg(QDir::toNativeSeparators(Database::filePath(folder)));
        return Outcome::NoDatabase;
    }
    // A seat that is just closing gets a moment to let go.
    const QString lockPath = QDir(folder).filePath(Database::seatLockFileName());
    FileLock::Result r = m_seatLock.tryLock(lockPath, FileLock::Mode::Exclusive);
    // Only Busy is tried again. If lockWaitMs() were 1000, ten more tries would follow the first,
    // 100 ms apart; Unavailable falls through at once.
    for (int waited = 0; r == FileLock::Result::Busy && waited < lockWaitMs(); waited += 100) {
        QThread::msleep(100);
        r = m_seatLock.tryLock(lockPath, FileLock::Mode::Exclusive);
    }
    if (r == FileLock::Result::Busy) {
        if (error)
            *error = inUseMessage();
        return Outcome::InUse;
    }
    if (r == FileLock::Result::Unavailable) {
        if (error)
            *error = QStringLiteral("Az adatbázis mappája nem írható: %1").arg(QDir::toNativeSeparators(folder));
        return Outcome::Failed;
    }
    // The seat lock speaks only for programs that use it; this probe shows whether anything else
    // holds the database. The connection is closed again either way, and the seat lock is kept
    // only when the probe succeeded.
    const Outcome probe = openExclusive(error);
    close();
    if (probe != Outcome::Ready)
        m_seatLock.unlock();
    return probe;
}

MaintenanceSession::Outcome MaintenanceSession::open(QString* error)
{
    if (!m_seatLock.isLocked()) {
        if (error)
            *error = inUseMessage();
        return Outcome::InUse;
    }
    return openExclusive(error);
}

MaintenanceSession::Outcome MaintenanceSession::openExclusive(QString* error)
{
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
    db.setDatabaseName(Database::filePath(m_folder));
    // SQLite itself waits this long for a lock, so the statements below need no retry loop.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs()));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return Outcome::Failed;
    }
    QString configureError;
    if (!Database::configure(db, &configureError)) {
        // configure gives back only text, so a held lock is known by the word in SQLite's
        // "database is locked".
        const bool busy = configureError.contains(QStringLiteral("locked"));
        if (error)
            *error = busy ? inUseMessage() : configureError;
        return busy ? Outcome::InUse : Outcome::Failed;
    }
    QSqlQuery q(db);
    // The exclusive mode makes SQLite keep its file locks when a transaction ends, and the empty
    // transaction takes them right away. Without it they would come only with the first real
    // access, too late to refuse the claim.
    for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT"}) {
        if (!q.exec(QString::fromLatin1(sql))) {
            const QSqlError e = q.lastError();
            if (error)
                *error = isBusy(e) ? inUseMessage() : e.text();
            return isBusy(e) ? Outcome::InUse : Outcome::Failed;
        }
    }
    return Outcome::Ready;
}

MaintenanceSession::Outcome MaintenanceSession::claimServer(const QString& address, QString* error)
{
    close();
    m_folder.clear();
    QString openError;
    QSqlDatabase db = Database::openExtra(address, connectionName(), &openError, true);
    if (!db.isOpen()) {
        if (error)
            *error = Database::isLoginRefusal(openError) ? openError
                                                         : QStringLiteral("A kiszolgáló nem érhető el.\r\n") + openError;
        close();
        return Outcome::Failed;
    }
    if (!takeServerStore(db, error)) {
        close();
        return Outcome::InUse;
    }
    return Outcome::Ready;
}

// The lock belongs to the connection passed in and ends with it, so the caller must keep that
// connection open for as long as it needs the store alone.
bool MaintenanceSession::takeServerStore(QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    const QString take = QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(SqlDialect::seatLockKey());
    const QString others = QStringLiteral(
        "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
        "AND pid <> pg_backend_pid() AND backend_type = 'client backend'");
    // A seat or program that is just closing gets a moment to let go: the
    // server ends a closed connection's process a little after the client
    // has gone. Any other program on the database (an older seat, a query
    // tool) would see the store half done too.
    bool taken = false;
    bool alone = false;
    for (int waited = 0;; waited += 100) {
        // Asked for only until it is got: PostgreSQL stacks advisory locks within a session, and a
        // second success would need a second unlock.
        if (!taken)
            taken = q.exec(take) && q.next() && q.value(0).toBool();
        // Other clients are counted only once the lock is held, so a seat that starts after the
        // count meets the lock.
        alone = taken && q.exec(others) && q.next() && q.value(0).toInt() == 0;
        if (alone || waited >= lockWaitMs() || q.lastError().isValid())
            break;
        QThread::msleep(100);
    }
    if (alone)
        return true;
    // Given back when others are still connected, so a refused attempt does not keep seats out
    // while the caller's connection lives on.
    if (taken)
        q.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(SqlDialect::seatLockKey()));
    if (error)
        *error = q.lastError().isValid() ? q.lastError().text() : inUseMessage();
    return false;
}

QSqlDatabase MaintenanceSession::db() const
{
    // The false keeps Qt from opening the connection on its own when it is closed.
    return QSqlDatabase::database(connectionName(), false);
}

void MaintenanceSession::close()
{
    // Makes close harmless when there is no connection, which the claims and the destructor rely
    // on.
    if (!QSqlDatabase::contains(connectionName()))
        return;
    {
        // The block ends this handle before removeDatabase, since Qt warns about a connection
        // still in use when a copy of it is alive.
        QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName());
}
