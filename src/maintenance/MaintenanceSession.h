#pragma once

#include <QSqlDatabase>
#include <QString>

#include "platform/FileLock.h"

// The data folder taken for the maintenance tool alone. Seats of the store
// hold the folder's seat lock shared while they are open, so the tool's
// exclusive seat lock fails while any seat runs; SQLite's own exclusive
// lock then keeps out every other program (the sqlite3 shell, a database
// browser) for as long as the tool's connection is open.
// A server store is taken alike: seats hold the server's seat lock
// (SqlDialect::seatLockKey) shared for their session, the tool's
// connection holds it exclusively, and no other program may be connected
// to the database when the tool takes it.
class MaintenanceSession
{
public:
    enum class Outcome { Ready, InUse, NoDatabase, Failed };

    MaintenanceSession() = default;
    ~MaintenanceSession();
    MaintenanceSession(const MaintenanceSession&) = delete;
    MaintenanceSession& operator=(const MaintenanceSession&) = delete;

    // Takes the seat lock and proves that SQLite's exclusive lock can be had
    // within a short wait, then lets the database file go again: the archive
    // reads the file between claim() and open(), and on POSIX a file read
    // and closed by the process would drop the locks of its connection.
    Outcome claim(const QString& folder, QString* error);
    // Opens the tool's connection and keeps the exclusive lock until close().
    Outcome open(QString* error);
    QSqlDatabase db() const;
    // The same for a server store: opens the tool's connection, which keeps
    // the store until close().
    Outcome claimServer(const QString& address, QString* error);
    // Takes an open server connection's store for it alone (the target of
    // a move too); false with the message when a seat or program has it.
    static bool takeServerStore(QSqlDatabase db, QString* error);
    // Closes the connection; the seat lock stays until the session ends.
    void close();

    static QString connectionName() { return QStringLiteral("Kelvora_Upd"); }
    static QString inUseMessage()
    {
        return QStringLiteral("Az adatbázist egy másik gép vagy program használja; zárja be a raktár programot "
                              "mindenhol, és próbálja újra.");
    }
    // How long the tool waits for a lock another program holds for a moment.
    static int lockWaitMs() { return 2000; }

private:
    Outcome openExclusive(QString* error);

    QString m_folder;
    FileLock m_seatLock;
};
