#include "maintenance/IndexRebuild.h"

#include "base/Prompter.h"
#include "maintenance/MaintenanceProgress.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

#include <QSqlError>
#include <QSqlQuery>

namespace IndexRebuild {
namespace {

QString indexName(const Schema::Table& t, const Schema::Index& ix)
{
    return t.name + QLatin1Char('_') + ix.name;
}

// In one transaction: if a table's index cannot be built, the table keeps
// the indexes it had rather than being left with none.
void rebuildTable(QSqlDatabase db, const Schema::Table& t)
{
    ExecSql(QStringLiteral("BEGIN"), db);
    try {
        for (const Schema::Index& ix : t.indexes)
            ExecSql(QStringLiteral("DROP INDEX IF EXISTS ") + indexName(t, ix), db);
        // The primary key and any index the plan does not name.
        const bool server = SqlDialect::isServer(db);
        ExecSql((server ? QStringLiteral("REINDEX TABLE ") : QStringLiteral("REINDEX ")) + t.name, db);
        for (const QString& sql : server ? Schema::serverCreateIndexSql(t) : Schema::createIndexSql(t))
            ExecSql(sql, db);
        ExecSql(QStringLiteral("COMMIT"), db);
    } catch (const SqlError&) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

}

Result run(QSqlDatabase db, MaintenanceProgress& progress)
{
    Result result;
    progress.start(kProgressMaximum);
    // Items of an old folder may have no total yet.
    QSqlQuery(db).exec(QStringLiteral("UPDATE cikkszam SET kiadva=0\nWHERE kiadva IS NULL;"));

    for (const QString& name : Schema::indexPlan()) {
        progress.step();
        progress.status(QStringLiteral("Index készítés: ") + name);
        try {
            rebuildTable(db, *Schema::table(name));
        } catch (const SqlError& e) {
            result.failedTables << name;
            ShowError(QStringLiteral("Ismeretlen hiba: ") + name + QStringLiteral("\r\n") + e.message());
        }
    }

    for (const QString& name : Schema::retiredIndexes())
        QSqlQuery(db).exec(QStringLiteral("DROP INDEX IF EXISTS ") + name);

    // The item search's index, made again from the items.
    progress.status(QStringLiteral("Index készítés: ") + Schema::searchIndexName());
    try {
        const bool server = SqlDialect::isServer(db);
        ExecSql(QStringLiteral("BEGIN"), db);
        try {
            for (const QString& sql : server ? Schema::serverDropSearchIndexSql() : Schema::dropSearchIndexSql())
                ExecSql(sql, db);
            for (const QString& sql : server ? Schema::serverSearchIndexSql() : Schema::searchIndexSql())
                ExecSql(sql, db);
            ExecSql(QStringLiteral("COMMIT"), db);
        } catch (const SqlError&) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } catch (const SqlError& e) {
        result.failedTables << Schema::searchIndexName();
        ShowError(QStringLiteral("Ismeretlen hiba: ") + Schema::searchIndexName() + QStringLiteral("\r\n") + e.message());
    }

    progress.status(QStringLiteral("Adatbázis ellenőrzése"));
    QStringList findings;
    QSqlQuery check(db);
    if (SqlDialect::isServer(db)) {
        // The server keeps its own files whole; what it can do here is
        // refresh the planner's figures after the rebuild.
        if (!check.exec(QStringLiteral("VACUUM ANALYZE")))
            ShowError(QStringLiteral("Az adatbázis tömörítése nem sikerült:\r\n") + check.lastError().text());
        progress.finish();
        return result;
    }
    if (check.exec(QStringLiteral("PRAGMA integrity_check"))) {
        while (check.next())
            findings << check.value(0).toString();
    } else {
        findings << check.lastError().text();
    }
    check.finish();
    if (findings != QStringList{QStringLiteral("ok")}) {
        result.damage = findings.join(QStringLiteral("\r\n"));
        ShowError(QStringLiteral("Az adatbázis fájl sérült:\r\n") + result.damage);
    } else {
        // Compacting a damaged file could only spread the damage.
        progress.status(QStringLiteral("Adatbázis tömörítése"));
        try {
            ExecSql(QStringLiteral("VACUUM"), db);
        } catch (const SqlError& e) {
            ShowError(QStringLiteral("Az adatbázis tömörítése nem sikerült:\r\n") + e.message());
        }
    }
    progress.finish();
    return result;
}

}
