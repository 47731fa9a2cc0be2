#pragma once

#include <QString>

// The second field of a database list entry names either a data folder or a
// PostgreSQL server: postgresql://[user@]host[:port]/dbname. A host written
// as a percent-encoded path (%2Fvar%2Frun%2Fpostgresql) is a Unix socket
// folder. A password is never part of the address: it is asked when the
// server wants one, or libpq takes it from the user's .pgpass.
struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;
    QString user;

    static bool isServerAddress(const QString& text);
    // False when the text is not a complete server address.
    static bool parse(const QString& text, ServerAddress* out);
    // The address written back without any password: for messages and lists.
    QString display() const;
};
