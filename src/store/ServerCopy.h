#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct pg_conn;

// Rows sent into one table of a server with COPY ... FROM STDIN on the
// driver's own connection: the server's fastest way in, many times what
// INSERT statements reach. Values go as the text form of COPY (NULL, bools,
// dates and numbers as the server writes them, texts escaped); the server
// checks every row and tells the first that does not fit at finish().
// Only inside a transaction the caller owns: a failure there leaves nothing.
class ServerCopy
{
public:
    // table and columns: names of the schema description, never user text.
    // Throws SqlError when the server refuses to begin.
    ServerCopy(const QSqlDatabase& db, const QString& table, const QStringList& columns);
    // An unfinished copy is ended as failed: no row of it stays.
    ~ServerCopy();
    ServerCopy(const ServerCopy&) = delete;
    ServerCopy& operator=(const ServerCopy&) = delete;

    // One row, a value per column in the order given. Throws SqlError when
    // the connection fails.
    void addRow(const QVariantList& values);
    // A row field by field, for a caller that has the values as bytes: each
    // field in the columns' order, then endRow().
    void addValue(const QVariant& value);
    void addNull();
    // A text in UTF-8, escaped here.
    void addText(const char* utf8, int bytes);
    // A value already in COPY's form (digits, a date), written as it is.
    void addPlain(const char* text, int bytes);
    void endRow();
    // Sends what is left and ends the copy; throws SqlError with the
    // server's message (naming the row of COPY's input it refused).
    void finish();

private:
    void send();
    void end(const char* failure);

    pg_conn* m_conn = nullptr;
    QString m_sql;
    QByteArray m_buffer;
    bool m_open = false;
    bool m_rowStarted = false;
};
