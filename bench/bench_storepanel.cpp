// The store panel with a large store: opening the list and the jump of the
// search box, beside the bare SQLite read of the same rows (the floor).
// Targets: opening at most twice the floor; a search jump at most 1 ms at
// 100,000 items, growing no faster than the logarithm of the row count.
#include "app/MainQueries.h"
#include "app/PrefixSearch.h"
#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// main builds the benchmark names it looks up from these sizes, so they have to match the Arg
// values registered below.
const int kSizes[] = {1000, 10000, 100000};

// Padding to six digits makes text order equal number order: 42 becomes CK-000042 and sorts before
// CK-000100. This holds for numbers below 1,000,000.
QString keyOf(int i) { return QStringLiteral("CK-%1").arg(i, 6, 10, QLatin1Char('0')); }

// One data folder per store size, filled once.
struct Store {
    // Null until useStore first needs this size; that is how it tells an unfilled store.
    // Destroying it removes the folder.
    std::unique_ptr<QTemporaryDir> dir;
};
std::map<int, Store> g_stores;
// Size of the store the shared connection now points at; 0 before the first one is opened.
int g_openSize = 0;

void useStore(int n)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so a repeated call for the same size must not reopen or refill anything.
    if (g_openSize == n)
        return;
    Store& s = g_stores[n];
    const bool fresh = !s.dir;
    if (fresh)
        s.dir = std::make_unique<QTemporaryDir>();
    QString error;
    if (!Database::open(s.dir->path(), &error))
        qFatal("%s", qPrintable(error));
    g_openSize = n;
    if (!fresh)
        return;
    const QStringList words{QStringLiteral("Fúrószár"), QStringLiteral("Csavarhúzó"), QStringLiteral("Villáskulcs"),
                            QStringLiteral("Kalapács"), QStringLiteral("Védőkesztyű"), QStringLiteral("Tolómérő"),
                            QStringLiteral("Ütvefúró"), QStringLiteral("Őrlőtárcsa"), QStringLiteral("Menetfúró"),
                            QStringLiteral("Imbuszkulcs")};
    // The fixed seed gives the same rows on every run, so timings stay comparable. Adding,
    // removing or reordering a draw below changes all the data after it.
    QRandomGenerator rng(42);
    // One transaction spans all the inserts; a commit for each of up to 100,000 rows would make
    // the filling very slow.
    WriteTransaction t;
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, nyilv_ar, keszlet, fogyo, minkeszlet, torolve, vangysz, "
        "kiadva, figyelmeztet, kategoria, polc, megjegyzes) VALUES (?, ?, 'db', ?, ?, ?, ?, False, 'N', ?, 'N', 'KEZI', ?, ?)"));
    // 7919 shares no factor with the sizes, which are powers of ten, so each number from 0 to n-1
    // comes up exactly once. With n = 1000 the keys start 0, 919, 838. The searches below rely on
    // there being no gaps.
    for (int i = 0; i < n; ++i) {
        // Keys arrive out of order, as years of typing leave them.
        const int k = int((qint64(i) * 7919) % n);
        // Values bind by position, so these calls must follow the order of the question marks,
        // which skips the columns given as literals in the statement.
        q.addBindValue(keyOf(k));
        q.addBindValue(words.at(int(rng.bounded(words.size()))) + QStringLiteral(" %1 mm").arg(rng.bounded(1000)));
        q.addBindValue(int(rng.bounded(100000)));
        // Stock runs from -5 to 44, so some items are at or below zero.
        q.addBindValue(int(rng.bounded(50)) - 5);
        q.addBindValue(rng.bounded(4) == 0);
        q.addBindValue(int(rng.bounded(10)));
        q.addBindValue(int(rng.bounded(20)));
        q.addBindValue(QStringLiteral("%1-%2").arg(QChar(u'A' + rng.bounded(6))).arg(rng.bounded(40)));
        q.addBindValue(QStringLiteral("Megjegyzés a(z) %1. cikkhez").arg(k));
        if (!q.exec())
            qFatal("insert failed");
    }
    t.commit();
}

sqlite3* handle()
{
    // The variant holds a sqlite3*, and constData points at that pointer, hence the extra
    // dereference. The cast is valid only with Qt's SQLite driver. Using the model's own
    // connection gives both reads the same settings.
    const QVariant v = Database::connection().driver()->handle();
    return *static_cast<sqlite3* const*>(v.constData());
}

QString storeSql()
{
    return MainQueries::storeLines().join(QLatin1Char('\n'));
}

// The floor: every value of every row read straight from SQLite.
void BM_BareRead(benchmark::State& state)
{
    useStore(int(state.range(0)));
    const QByteArray sql = storeSql().toUtf8();
    for (auto _ : state) {
        // Preparing is timed too, so the floor includes compiling the statement. If it fails, st
        // stays null, SQLite yields no columns and no rows, and the row count check below reports
        // the run as failed.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle(), sql.constData(), -1, &st, nullptr);
        const int columns = sqlite3_column_count(st);
        qint64 sink = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                // Reading each value by its stored type avoids conversions that would raise the
                // floor.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    sink += sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    sink += qint64(sqlite3_column_double(st, c));
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    sink += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
                }
            }
        }
        sqlite3_finalize(st);
        // Without a visible use of the sum the compiler could drop work whose result nobody reads.
        benchmark::DoNotOptimize(sink);
        // Every row was inserted with torolve False, so the statement's WHERE line must let all of
        // them through.
        if (rows != state.range(0))
            state.SkipWithError("row count");
    }
}

// The store panel opening: the query read into the list's model and the
// remembered item found.
void BM_OpenStorePanel(benchmark::State& state)
{
    useStore(int(state.range(0)));
    QueryModel model;
    model.setSqlLines(MainQueries::storeLines());
    model.setColumns(MainQueries::storeColumns());
    // For 1000 items this is CK-000666, a key that exists because the numbers have no gaps.
    const QString remembered = keyOf(int(state.range(0) * 2 / 3));
    for (auto _ : state) {
        // Closing first makes each pass read the rows again; its cost is part of the measured
        // time.
        model.close();
        model.open();
        benchmark::DoNotOptimize(model.locate(QStringLiteral("cikkszam"), remembered));
    }
}

// One keystroke in the store search box: the first item whose number begins
// with the typed text, in the list ordered by item number.
void BM_SearchJump(benchmark::State& state)
{
    const int n = int(state.range(0));
    useStore(n);
    QueryModel model;
    model.setSqlLines(MainQueries::storeLines());
    model.setColumns(MainQueries::storeColumns());
    model.open();
    QRandomGenerator rng(1);
    // Prefixes are prepared before timing starts. Each keeps 3 to 8 of the key's 9 characters in
    // lower case: CK-000421 cut to 7 gives "ck-0004". Each therefore has a match, but only if the
    // search copes with case.
    QStringList typed;
    for (int i = 0; i < 256; ++i)
        typed << keyOf(int(rng.bounded(n))).left(3 + int(rng.bounded(6))).toLower();
    // The mask 255 wraps the index round the 256 prefixes; it works because that count is a power
    // of two.
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PrefixSearch::firstRow(model, QStringLiteral("cikkszam"), typed.at(i++ & 255),
                                                        MainQueries::Collation::Binary));
}

// The same by name, ordered the Hungarian way.
void BM_SearchJumpByName(benchmark::State& state)
{
    const int n = int(state.range(0));
    useStore(n);
    QueryModel model;
    QStringList lines = MainQueries::storeLines();
    // The order set here and the collation passed to firstRow must agree, since the search relies
    // on how the rows are sorted.
    SetOrderByClause(lines, MainQueries::storeOrder(QStringLiteral("cikkszam_nev")));
    model.setSqlLines(lines);
    model.open();
    const QStringList typed{QStringLiteral("fú"), QStringLiteral("védő"), QStringLiteral("őrlőtárcsa 5"),
                            QStringLiteral("ütvefúró 99"), QStringLiteral("imbusz"), QStringLiteral("csavarhúzó 1")};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PrefixSearch::firstRow(model, QStringLiteral("cikkszam_nev"), typed.at(i++ % typed.size()),
                                                        MainQueries::Collation::Hungarian));
}

// Collects the mean times to print the ratios after the table.
}

BENCHMARK(BM_BareRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStorePanel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchJump)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchJumpByName)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOpening the store panel against the bare read (target <= 2.0):\n");
    for (int n : kSizes) {
        const double bare = reporter.realNs(std::string("BM_BareRead/") + std::to_string(n));
        const double open = reporter.realNs(std::string("BM_OpenStorePanel/") + std::to_string(n));
        // Guards the division when the floor has no usable time.
        if (bare > 0)
            std::printf("  %7d items: %.2fx (%.1f ms against %.1f ms)\n", n, open / bare, open / 1e6, bare / 1e6);
    }
    for (const char* name : {"BM_SearchJump", "BM_SearchJumpByName"}) {
        std::printf("\n%s (target <= 1 ms at 100000; growth against log2 of the rows):\n", name);
        // Growth is measured from the smallest store. The log ratio is the allowance: log2(100000)
        // / log2(1000) is about 1.67, so a jump at 100,000 items should take at most 1.67 times as
        // long as at 1000.
        const double base = reporter.realNs(std::string(name) + "/1000");
        for (int n : kSizes) {
            const double t = reporter.realNs(std::string(name) + "/" + std::to_string(n));
            if (base > 0)
                std::printf("  %7d items: %.1f us, %.2fx of 1000 items (log ratio %.2f)\n", n, t / 1e3, t / base,
                            std::log2(double(n)) / std::log2(1000.0));
        }
    }
    g_stores.clear();
    Database::close();
    benchmark::Shutdown();
    return 0;
}
