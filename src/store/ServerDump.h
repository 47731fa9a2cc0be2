#pragma once

#include <QString>

// The archive of a store on a server: pg_dump's plain SQL of the whole
// database, packed into a zip as kelvora.sql. The connection's settings
// (and a password the server asked for in this run) reach pg_dump through
// its environment only, never its command line.
namespace ServerDump {

inline QString entryName() { return QStringLiteral("kelvora.sql"); }

// False with the reason in error; a file of that name is replaced only by a
// complete archive.
bool dumpToZip(const QString& address, const QString& zipFile, QString* error);

// Replays such an archive into the database at address with psql, in one
// transaction: the whole store or nothing. The caller makes sure the
// database is empty and taken alone. False with the reason in error.
bool restoreFromZip(const QString& zipFile, const QString& address, QString* error);

}
