#include "store/StatementCache.h"

#include "store/Database.h"

namespace StatementCache {
namespace {

QHash<QString, QSqlQuery>& mainStatements()
{
    static QHash<QString, QSqlQuery> statements;
    return statements;
}

}

QHash<QString, QSqlQuery>* forConnection(const QSqlDatabase& db)
{
    if (!db.isOpen() || db.connectionName() != Database::connectionName())
        return nullptr;
    return &mainStatements();
}

void clear()
{
    mainStatements().clear();
}

}
