#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Which database is a store of ours. A server store carries a marker of its
// own (a comment on its settings table, written when the store is made),
// read from the server's catalog, which every login sees whatever it may
// read: what a login may use cannot tell a store from an empty database.
// A data folder whose store moved to a server keeps a file naming the
// server, and a seat that opens it is told so and may not write there.
namespace StoreMarker {

// The comment that marks a server store.
inline QString serverMarkerText() { return QStringLiteral("Kelvora adatbázis"); }
// Marks the store of the connection's schema (inside the caller's
// transaction when there is one).
bool markServer(QSqlDatabase& db, QString* error);

enum class ServerState {
    Empty,     // no table in any schema of the database: may become a store
    Ours,      // the store, in the login's schema, every table usable
    NoRights,  // the store, but the login may not read or write its tables
    Elsewhere, // the store is in a schema the login does not see as its own
    Foreign,   // tables that are not a store of ours
    Unreadable // the catalog could not be read (detail says why)
};
struct ServerFinding {
    ServerState state = ServerState::Unreadable;
    QString detail;
};
ServerFinding inspectServer(const QSqlDatabase& db);
// The message a seat is refused with (empty for Empty and Ours).
QString refusalText(const ServerFinding& finding, const QString& addressDisplay);
QString emptyServerQuestion(const QString& addressDisplay);

// The moved folder's marker, in the data folder beside the database file.
inline QString movedFileName() { return QStringLiteral("kelvora.moved"); }
// The server address the folder's store moved to; empty when it did not.
QString movedTo(const QString& dataFolder);
bool markMoved(const QString& dataFolder, const QString& address, QString* error);
// What a seat is told when it opens a moved folder, and when it would write.
QString movedText(const QString& address);

}
