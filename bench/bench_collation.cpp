// A list sorted by name the Hungarian way (HU_CI) against the same list in
// binary order: 1,000,000 names like the large store's items and workers
// (accented words in mixed case, numbers), read row by row through SQLite
// itself so that only the sorting differs. The letter-by-letter rule the
// collation's weight table is built from runs as a third order, to show what
// the table saves. Target: HU_CI within 1.5x of binary order.
//
// KELVORA_BENCH_ROWS sets the number of names (1,000,000 when unset).
#include "BenchRatios.h"

#include "store/SqliteExtensions.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

sqlite3* g_handle = nullptr;

int ruleCollate(void*, int len1, const void* s1, int len2, const void* s2)
{
    return SqliteExtensions::compareHungarianByRule(QString::fromUtf8(static_cast<const char*>(s1), len1),
                                                    QString::fromUtf8(static_cast<const char*>(s2), len2));
}

// Binary order through the collation interface: what SQLite's sorter costs
// for any order other than its built-in one, whatever the comparison.
int bytesCollate(void*, int len1, const void* s1, int len2, const void* s2)
{
    const int c = std::memcmp(s1, s2, size_t(std::min(len1, len2)));
    return c != 0 ? c : len1 - len2;
}

void fill(QSqlDatabase& db, int rows)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE t (nev TEXT)"));
    db.transaction();
    // Words of the large store's items and workers, some in capitals, with
    // a number spread over the rows so that equal prefixes are common.
    q.exec(QStringLiteral(
               "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i<%1) "
               "INSERT INTO t (nev) SELECT "
               "CASE (i * 2654435761 % 4294967291) % 15 "
               "WHEN 0 THEN 'Fúrószár ' WHEN 1 THEN 'Csavarhúzó ' WHEN 2 THEN 'Védőkesztyű ' "
               "WHEN 3 THEN 'MÉRŐSZALAG ' WHEN 4 THEN 'Ütvefúró ' WHEN 5 THEN 'csiszolókorong ' "
               "WHEN 6 THEN 'Élvédő ' WHEN 7 THEN 'Őrlőfej ' WHEN 8 THEN 'Kovács ' WHEN 9 THEN 'Szabó ' "
               "WHEN 10 THEN 'Tóth ' WHEN 11 THEN 'Nagy ' WHEN 12 THEN 'HORVÁTH ' WHEN 13 THEN 'Varga ' "
               "ELSE 'Kiss ' END || "
               "CASE (i * 40503 % 65521) % 11 WHEN 0 THEN 'Ádám ' WHEN 1 THEN 'Éva ' WHEN 2 THEN 'István ' "
               "WHEN 3 THEN 'Zsófia ' WHEN 4 THEN 'László ' WHEN 5 THEN 'Ödön ' WHEN 6 THEN 'Gábor ' "
               "WHEN 7 THEN 'Ünige ' WHEN 8 THEN 'Csaba ' WHEN 9 THEN 'Orsolya ' ELSE '' END || "
               "((i * 7919) % 997) || ' mm' FROM c")
               .arg(rows));
    db.commit();
}

void orderBy(benchmark::State& state, const char* collation)
{
    const std::string sql = std::string("SELECT nev FROM t ORDER BY nev") + collation;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(g_handle, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(g_handle));
            break;
        }
        size_t bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            bytes += size_t(sqlite3_column_bytes(stmt, 0));
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int rows = qEnvironmentVariableIsSet("KELVORA_BENCH_ROWS") ? qEnvironmentVariableIntValue("KELVORA_BENCH_ROWS")
                                                                      : 1000000;
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("collation"));
        db.setDatabaseName(dir.filePath(QStringLiteral("names.sqlite")));
        if (!db.open() || !SqliteExtensions::registerOn(db))
            qFatal("cannot open the database");
        g_handle = SqliteExtensions::nativeHandle(db);
        sqlite3_create_collation(g_handle, "HU_RULE", SQLITE_UTF8, nullptr, ruleCollate);
        sqlite3_create_collation(g_handle, "BYTES", SQLITE_UTF8, nullptr, bytesCollate);
        std::printf("Filling %d names...\n", rows);
        fill(db, rows);

        benchmark::RegisterBenchmark("OrderBinary", orderBy, "")->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark("OrderHungarian", orderBy, " COLLATE HU_CI")
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("OrderBytesCollation", orderBy, " COLLATE BYTES")
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("OrderHungarianByRule", orderBy, " COLLATE HU_RULE")
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        BenchRatios reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();

        const double binary = reporter.realNs("OrderBinary/iterations:5");
        const double hungarian = reporter.realNs("OrderHungarian/iterations:5");
        const double rule = reporter.realNs("OrderHungarianByRule/iterations:2");
        const double binaryCpu = reporter.cpuNs("OrderBinary/iterations:5");
        const double hungarianCpu = reporter.cpuNs("OrderHungarian/iterations:5");
        std::printf("\n");
        if (BenchRatios::ratio(hungarian, binary) > 0)
            std::printf("ORDER BY %d names, HU_CI vs binary order: %.2fx (%.0f ms against %.0f ms; CPU %.2fx; "
                        "target <= 1.5)\n",
                        rows, hungarian / binary, hungarian / 1e6, binary / 1e6,
                        BenchRatios::ratio(hungarianCpu, binaryCpu));
        const double bytes = reporter.realNs("OrderBytesCollation/iterations:5");
        if (BenchRatios::ratio(bytes, binary) > 0)
            std::printf("ORDER BY %d names, byte order through a collation function vs binary order: %.2fx "
                        "(SQLite's own cost of any collation; CPU %.2fx)\n",
                        rows, bytes / binary, BenchRatios::ratio(reporter.cpuNs("OrderBytesCollation/iterations:5"), binaryCpu));
        if (BenchRatios::ratio(rule, binary) > 0)
            std::printf("ORDER BY %d names, letter-by-letter rule vs binary order: %.2fx (%.0f ms)\n", rows,
                        rule / binary, rule / 1e6);
        g_handle = nullptr;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("collation"));
    return 0;
}
