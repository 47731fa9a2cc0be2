#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Statements prepared once for the life of the program's one connection.
// A posting runs the same score of statements for every document, and
// parsing them anew for each document cost about as much as running them.
// Only the main connection keeps its statements here: Database::close()
// drops them before the connection goes. Callers finish a statement when
// they are done with it, so that a kept one holds no lock.
namespace StatementCache {

// The statements kept for db, or null when db is not the main connection
// (the caller then keeps its own for as long as it lives).
QHash<QString, QSqlQuery>* forConnection(const QSqlDatabase& db);
// The names of statements prepared on the server under our own names (sent
// as EXECUTE in a batch of statements), by their text; null as above.
QHash<QString, QString>* serverNamesFor(const QSqlDatabase& db);
void clear();

}
