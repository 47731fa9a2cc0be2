#pragma once

#include <QSqlDatabase>
#include <QString>

// The one shared connection of a program to its data folder.
namespace Database {

// Every table and query of the program uses the connection of this name.
inline QString connectionName() { return QStringLiteral("Kelvora"); }
inline QString fileName() { return QStringLiteral("kelvora.sqlite"); }
QString filePath(const QString& dataFolder);
// Every seat holds this file of the data folder locked for shared use while
// its connection is open; the maintenance tool takes it exclusively, and a
// seat does not open the folder while the tool works on it.
inline QString seatLockFileName() { return QStringLiteral("kelvora.lock"); }
inline QString busyMessage()
{
    return QStringLiteral("Az adatbázison a karbantartó program dolgozik; próbálja újra, amikor végzett.");
}

// Opens the connection on the data folder. A folder without a database gets
// one: the whole schema and the starting rows. A file that is damaged or not
// a database is left untouched and reported through error (the engine's
// message). demoData asks for the demo store in a newly created database.
bool open(const QString& dataFolder, QString* error, bool demoData = false);
void close();
bool isOpen();
QSqlDatabase connection();
QString dataFolder();

// Opens a further connection of another name on the same file (a second
// seat in tests, a worker thread); registered like the main one.
QSqlDatabase openExtra(const QString& dataFolder, const QString& name, QString* error);

// Applies the settings every connection of ours runs with: the Hungarian
// functions and collation, a busy wait for another seat's write, the
// rollback journal (data folders live on network shares, where WAL is not
// safe) and full synchronisation.
bool configure(QSqlDatabase& db, QString* error);

// True when the database holds no table yet.
bool isEmpty(QSqlDatabase& db);
bool createSchema(QSqlDatabase& db, QString* error);

}
