#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

enum class Check {
    Structure, // every table and field of the schema must be in the file
    None,      // the maintenance tool opens older stores to upgrade them
};

// Opens the connection on the data folder. A new or empty folder gets a
// store: the whole schema and the starting rows in one transaction. A
// missing or empty database file in a folder that holds other files is made
// anew only when the user says so (missingFileQuestion); otherwise nothing
// is touched and error tells why. A file that is damaged, not a database,
// or (with Check::Structure) older than the schema is left untouched and
// reported through error. demoData asks for the demo store in a newly
// created database.
bool open(const QString& dataFolder, QString* error, bool demoData = false, Check check = Check::Structure);
QString missingFileText(const QString& path);
QString missingFileQuestion(const QString& path);
void close();
bool isOpen();
QSqlDatabase connection();
QString dataFolder();
// The server address the open folder's store moved to (the maintenance
// tool's move marks the folder); empty for any other store. Such a folder
// opens after a warning and takes no write transaction.
QString movedTo();

// Opens a further connection of another name on the same file (a second
// seat in tests, a worker thread); registered like the main one. With
// mayAsk a server's password is asked as when the store is opened (the
// maintenance tool, the database list's test).
QSqlDatabase openExtra(const QString& dataFolder, const QString& name, QString* error, bool mayAsk = false);

// Applies the settings every connection of ours runs with: the Hungarian
// functions and collation, a busy wait for another seat's write, the
// rollback journal (data folders live on network shares, where WAL is not
// safe) and full synchronisation.
bool configure(QSqlDatabase& db, QString* error);

// True when the "folder" of a database list entry is a server address
// (postgresql://host[:port]/dbname): the store lives on a PostgreSQL server.
bool isServer(const QString& dataFolder);
// The password the server at address asked for in this run (by host, port
// and user); empty when libpq found one itself. Held in memory only.
QString serverPassword(const QString& address);
// A login the server refused for its password.
QString passwordRefusedText();
// Which store is open, for the window's title: "mappa: <folder>" or
// "kiszolgáló: <address>, <connectionSecurity>".
QString storeDescription();
// How the server connection travels: "titkosított (TLS)" or
// "titkosítatlan"; empty for a folder.
QString connectionSecurity(const QSqlDatabase& db = connection());
// True when an opening's error is the server refusing the login (a wrong or
// missing password), not a server out of reach.
bool isLoginRefusal(const QString& error);
// On a server, moves every identity key past the largest key written.
bool syncKeys(QSqlDatabase& db, QString* error);

// A server connection found lost (SqlDialect::connectionLost) is made anew
// on the same named connection (its address, its password of this run),
// with the session settings and, for the main one, the seat's lock; every
// statement prepared on it is forgotten. False with error when the server
// cannot be reached now. A connection that is not lost is left alone.
bool restoreLostConnection(QSqlDatabase db, QString* error);
// What the user is told of an operation the lost connection cut off:
// nothing of it was done (the server ends the transaction with the session).
QString connectionLostText();

// True when the database holds no table yet.
bool isEmpty(QSqlDatabase& db);
// Creates every table and index of the schema, inside the caller's
// transaction. On a server, withIndexes false leaves the secondary and
// search indexes for createServerIndexes: a bulk load builds them faster
// after its rows than row by row.
bool createTables(QSqlDatabase& db, QString* error, bool withIndexes = true);
bool createServerIndexes(QSqlDatabase& db, QString* error);
// The tables ("cikkszam") and fields ("cikkszam.polc") of the schema that
// the file lacks; error receives the engine's failure to read it.
QStringList missingStructure(QSqlDatabase& db, QString* error);

}
