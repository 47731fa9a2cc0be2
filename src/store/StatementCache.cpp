#include "store/StatementCache.h"

#include "store/Database.h"

namespace StatementCache {
namespace {

// Never destroyed: at exit the SQL driver may be gone before a static's
// destructor would run, and the connection's own closing finalizes what is
// left. Database::close() empties it in an orderly way.
QHash<QString, QSqlQuery>& mainStatements()
{
    static auto* statements = new QHash<QString, QSqlQuery>();
    return *statements;
}

QHash<QString, QString>& serverNames()
{
    static auto* names = new QHash<QString, QString>();
    return *names;
}

bool isMain(const QSqlDatabase& db)
{
    return db.isOpen() && db.connectionName() == Database::connectionName();
}

}

QHash<QString, QString>* serverNamesFor(const QSqlDatabase& db)
{
    return isMain(db) ? &serverNames() : nullptr;
}

QHash<QString, QSqlQuery>* forConnection(const QSqlDatabase& db)
{
    return isMain(db) ? &mainStatements() : nullptr;
}

void clear()
{
    mainStatements().clear();
    serverNames().clear(); // they end with the connection
}

}
