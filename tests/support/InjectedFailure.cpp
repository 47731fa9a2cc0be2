/*
 * Makes chosen row changes fail inside the database, so a test can see how the calling code
 * handles an error there. Both functions first ask which engine is connected, since trigger syntax
 * differs between PostgreSQL and SQLite.
 */
#include "support/InjectedFailure.h"

#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

void InjectFailure(const QString& timing, const QString& table, const QString& when, const QString& message)
{
    if (SqlDialect::isServer(Database::connection())) {
        // A PostgreSQL trigger can only call a function, so the message is put into one first.
        ExecSql(QStringLiteral("CREATE OR REPLACE FUNCTION injected_failure() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$BEGIN RAISE EXCEPTION '%1'; END$$")
                    .arg(message));
        ExecSql(QStringLiteral("CREATE TRIGGER injected %1 ON %2 FOR EACH ROW %3EXECUTE FUNCTION injected_failure()")
                    .arg(timing, table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1) ").arg(when)));
        return;
    }
    // TEMP ties the trigger to this connection, so it never reaches the database file.
    ExecSql(QStringLiteral("CREATE TEMP TRIGGER injected %1 ON %2 %3BEGIN SELECT RAISE(ABORT, '%4'); END")
                .arg(timing, table, when.isEmpty() ? QString() : QStringLiteral("WHEN %1 ").arg(when), message));
}

void RemoveInjectedFailure(const QString& table)
{
    if (SqlDialect::isServer(Database::connection()))
        ExecSql(QStringLiteral("DROP TRIGGER injected ON ") + table);
    else
        ExecSql(QStringLiteral("DROP TRIGGER injected"));
}
