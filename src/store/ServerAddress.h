#pragma once

#include <QList>
#include <QPair>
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
    // libpq's options written after the database (?sslmode=verify-full&
    // sslrootcert=C:/ca.pem), in order; only the known ones are taken.
    QList<QPair<QString, QString>> options;
    // Why parse() refused the address beyond its form (an option it does
    // not know, a value it cannot pass on).
    QString problem;

    // This machine's server (a socket folder, localhost): TLS is not asked
    // for unless the address says so.
    bool isLocal() const;
    // The TLS mode the connection is made with: the address's sslmode, else
    // "require" for a server on another machine and "prefer" for this one.
    QString sslMode() const;
    // The options as the server's driver takes them ("key='value';...").
    QString connectOptions() const;

    static bool isServerAddress(const QString& text);
    // False when the text is not a complete server address.
    static bool parse(const QString& text, ServerAddress* out);
    // The address text with one libpq option set to value (written after
    // the database, percent-encoded), or taken out when value is empty;
    // the other options stay as they were.
    static QString withOption(const QString& text, const QString& key, const QString& value);

    // The address written back without any password: for messages and lists.
    QString display() const;
};
