#pragma once

#include <QSqlDatabase>
#include <QString>

// A consistent copy of a database file while other seats keep working: the
// file is read page by page by SQLite's online backup inside one read
// transaction, so no commit of another seat lands half in the copy, and a
// journal left by a seat that died is rolled back first, never copied.
namespace DatabaseSnapshot {

enum class Result {
    Taken,
    NotADatabase, // damaged or not a database: the caller may keep it as it is
    Failed,
};

// Copies databaseFile into target (replaced). When source is an open
// connection on that file (the maintenance tool holding it exclusively),
// the copy is read through it; otherwise a connection of its own waits for
// other seats like every connection of ours.
Result take(const QString& databaseFile, const QString& target, QString* error, QSqlDatabase source = QSqlDatabase());

}
