#include "maintenance/IndexRebuild.h"

#include "base/Prompter.h"
#include "maintenance/MaintenanceProgress.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>

namespace IndexRebuild {
namespace {

// The engine's steps (one count per kStride virtual machine instructions)
// while a statement runs on a folder's file. The check and the compacting
// report no position of their own; both walk every row and index entry as
// the rebuild did, so the rebuild's count is their measure: each takes
// about a known share of it on any store (0.91 and 0.55 measured on one of
// a million documents, 0.94 and 0.55 on one of ten thousand).
constexpr int kStride = 10000;
constexpr double kCheckPerRebuild = 0.95;
constexpr double kVacuumPerRebuild = 0.57;

class EngineSteps
{
public:
    // expected > 0: the bar of a phase of kPhaseMaximum moves with the count,
    // never to its end before the statement is done.
    EngineSteps(QSqlDatabase db, MaintenanceProgress* progress = nullptr, double expected = 0)
        : m_handle(SqlDialect::isServer(db) ? nullptr : SqliteExtensions::nativeHandle(db))
        , m_progress(progress)
        , m_expected(expected)
    {
        if (m_handle)
            sqlite3_progress_handler(m_handle, kStride, &EngineSteps::tick, this);
    }
    ~EngineSteps()
    {
        if (m_handle)
            sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
    EngineSteps(const EngineSteps&) = delete;
    EngineSteps& operator=(const EngineSteps&) = delete;
    double count() const { return double(m_count); }

private:
    static int tick(void* self)
    {
        auto* s = static_cast<EngineSteps*>(self);
        ++s->m_count;
        if (s->m_progress && s->m_expected > 0) {
            const int position = std::min(kPhaseMaximum - 1, int(s->m_count * kPhaseMaximum / s->m_expected));
            if (position > s->m_progress->position())
                s->m_progress->setPosition(position);
        }
        return 0; // never interrupts
    }

    sqlite3* m_handle;
    MaintenanceProgress* m_progress;
    double m_expected;
    qint64 m_count = 0;
};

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
        const bool server = SqlDialect::isServer(db);
        for (const Schema::Index& ix : server ? t.indexes + t.serverIndexes : t.indexes)
            ExecSql(QStringLiteral("DROP INDEX IF EXISTS ") + indexName(t, ix), db);
        // The primary key and any index the plan does not name.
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

    double rebuildSteps = 0;
    {
        const EngineSteps steps(db);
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
        rebuildSteps = steps.count();
    }

    for (const QString& name : Schema::retiredIndexes())
        if (!SqlDialect::isServer(db) || !Schema::serverKeeps(name))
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
    progress.start(kPhaseMaximum);
    {
        const EngineSteps steps(db, &progress, rebuildSteps * kCheckPerRebuild);
        if (check.exec(QStringLiteral("PRAGMA integrity_check"))) {
            while (check.next())
                findings << check.value(0).toString();
        } else {
            findings << check.lastError().text();
        }
        check.finish();
    }
    progress.setPosition(kPhaseMaximum);
    if (findings != QStringList{QStringLiteral("ok")}) {
        result.damage = findings.join(QStringLiteral("\r\n"));
        ShowError(QStringLiteral("Az adatbázis fájl sérült:\r\n") + result.damage);
    } else {
        // Compacting a damaged file could only spread the damage.
        progress.status(QStringLiteral("Adatbázis tömörítése"));
        progress.start(kPhaseMaximum);
        try {
            const EngineSteps steps(db, &progress, rebuildSteps * kVacuumPerRebuild);
            ExecSql(QStringLiteral("VACUUM"), db);
        } catch (const SqlError& e) {
            ShowError(QStringLiteral("Az adatbázis tömörítése nem sikerült:\r\n") + e.message());
        }
        progress.setPosition(kPhaseMaximum);

    }
    progress.finish();
    return result;
}

}
