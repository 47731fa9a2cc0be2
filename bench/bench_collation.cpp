// A list sorted by name the Hungarian way (HU_CI) against the same list in
// binary order: 1,000,000 names like the large store's items and workers
// (accented words in mixed case, numbers), read row by row through SQLite
// itself so that only the sorting differs. Both statements must sort (no
// index to read in order; the plan is checked). A byte comparison
// registered as a collation shows what SQLite's sorter costs for any order
// but its own, and the letter-by-letter rule the collation's weight table
// is built from shows what the table saves. Target: HU_CI within 1.15x of
// the byte comparison registered the same way (binary order itself is no
// floor a collation can reach: SQLite's own cost of any collation is 1.6x).
//
// The machine is shared, so the orders run in rounds, each round every
// order once in a rotating sequence, and the ratios are taken round by
// round: the median with the spread, in wall-clock and in CPU time, and the
// load average beside them.
//
// KELVORA_BENCH_ROWS sets the number of names (1,000,000 when unset),
// KELVORA_BENCH_ROUNDS the number of rounds (7 when unset).
#include "BenchRatios.h"

#include "store/SqliteExtensions.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// True when SQLite sorts the rows itself rather than reading them in order.
bool sorts(const char* collation)
{
    const std::string sql = std::string("EXPLAIN QUERY PLAN SELECT nev FROM t ORDER BY nev") + collation;
    sqlite3_stmt* stmt = nullptr;
    bool tempBTree = false;
    if (sqlite3_prepare_v2(g_handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tempBTree = tempBTree || std::strstr(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)),
                                                 "USE TEMP B-TREE FOR ORDER BY");
    sqlite3_finalize(stmt);
    return tempBTree;
}

QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "n/a";
    return f.readLine().split(' ').mid(0, 3).join(' ');
}

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

struct Order {
    const char* name;
    const char* collation;
};

const Order kBinary{"OrderBinary", ""};
const Order kHungarian{"OrderHungarian", " COLLATE HU_CI"};
const Order kBytes{"OrderBytesCollation", " COLLATE BYTES"};

std::string runName(const Order& order, int round)
{
    return std::string(order.name) + "/" + std::to_string(round) + "/iterations:1";
}

// The ratios of order to base round by round, in wall-clock and CPU time.
void printRatios(const BenchRatios& reporter, int rounds, const Order& order, const Order& base, const char* what,
                 const char* tail)
{
    std::vector<double> real;
    std::vector<double> cpu;
    std::vector<double> orderMs;
    std::vector<double> baseMs;
    for (int r = 1; r <= rounds; ++r) {
        const double q = BenchRatios::ratio(reporter.realNs(runName(order, r)), reporter.realNs(runName(base, r)));
        const double c = BenchRatios::ratio(reporter.cpuNs(runName(order, r)), reporter.cpuNs(runName(base, r)));
        if (q <= 0 || c <= 0)
            continue;
        real.push_back(q);
        cpu.push_back(c);
        orderMs.push_back(reporter.realMs(runName(order, r)));
        baseMs.push_back(reporter.realMs(runName(base, r)));
    }
    if (real.empty())
        return;
    const Spread q = spreadOf(real);
    const Spread c = spreadOf(cpu);
    std::printf("%s: %.2fx (median of %zu rounds, %.2f-%.2f; CPU %.2fx, %.2f-%.2f; %.0f ms against %.0f ms)%s\n", what,
                q.median, real.size(), q.low, q.high, c.median, c.low, c.high, spreadOf(orderMs).median,
                spreadOf(baseMs).median, tail);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int rows = qEnvironmentVariableIsSet("KELVORA_BENCH_ROWS") ? qEnvironmentVariableIntValue("KELVORA_BENCH_ROWS")
                                                                      : 1000000;
    const int rounds = qEnvironmentVariableIsSet("KELVORA_BENCH_ROUNDS")
                           ? qMax(1, qEnvironmentVariableIntValue("KELVORA_BENCH_ROUNDS"))
                           : 7;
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
        for (const Order& o : {kBinary, kHungarian, kBytes})
            if (!sorts(o.collation))
                qFatal("ORDER BY nev%s does not sort: the comparison would measure nothing", o.collation);

        // Each round runs the three orders once, starting one further on, so
        // that none always runs first or after the same one.
        const Order orders[] = {kBinary, kHungarian, kBytes};
        for (int r = 1; r <= rounds; ++r)
            for (int i = 0; i < 3; ++i) {
                const Order& o = orders[(i + r) % 3];
                benchmark::RegisterBenchmark((std::string(o.name) + "/" + std::to_string(r)).c_str(), orderBy,
                                             o.collation)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            }
        benchmark::RegisterBenchmark("OrderHungarianByRule", orderBy, " COLLATE HU_RULE")
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        const QByteArray loadBefore = loadAverage();
        BenchRatios reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        const QByteArray loadAfter = loadAverage();

        std::printf("\nLoad average %s before, %s after (%d cores)\n", loadBefore.constData(), loadAfter.constData(),
                    QThread::idealThreadCount());
        const std::string sorted = "ORDER BY " + std::to_string(rows) + " names";
        printRatios(reporter, rounds, kHungarian, kBinary, (sorted + ", HU_CI vs binary order").c_str(),
                    "; no target (a collation's floor is the line below)");
        printRatios(reporter, rounds, kBytes, kBinary,
                    (sorted + ", byte order through a collation function vs binary order").c_str(),
                    "; SQLite's own cost of any collation");
        printRatios(reporter, rounds, kHungarian, kBytes, (sorted + ", HU_CI vs byte order through a collation function").c_str(),
                    "; what the Hungarian comparison itself adds; target <= 1.15");
        const double rule = reporter.realNs("OrderHungarianByRule/iterations:1");
        const double binary = spreadOf([&] {
                                   std::vector<double> v;
                                   for (int r = 1; r <= rounds; ++r)
                                       if (reporter.realNs(runName(kBinary, r)) > 0)
                                           v.push_back(reporter.realNs(runName(kBinary, r)));
                                   return v;
                               }())
                                   .median;
        if (BenchRatios::ratio(rule, binary) > 0)
            std::printf("%s, letter-by-letter rule vs binary order: %.2fx (%.0f ms, one run)\n", sorted.c_str(),
                        rule / binary, rule / 1e6);
        g_handle = nullptr;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("collation"));
    return 0;
}
