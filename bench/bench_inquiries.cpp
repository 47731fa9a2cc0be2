// The stock card, "Kinél van?" and the worker history at a real store's
// size: 100,000 items, 1,000,000 stock card entries (one busy item with
// 20,000 of them) and their 333,334 booked documents (one busy worker with
// 3,333 of them), 300,000 holdings and 100,000 serial numbers. Each query as the windows
// open it, beside the bare indexed read of the same rows (the floor).
// Target: under 100 ms each, a small multiple of the floor. A window shows
// its first screen of rows and reads the rest while it answers, so its
// opening is the first-screen figure; every row is measured as well.
#include "reports/InquiryQueries.h"
#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// Fills a temporary store with generated data, then times three inquiry queries through QueryModel
// and the matching plain reads through the SQLite C interface. The query and the floor pick their
// item or worker with the same functions, so both visit the same sequence. Argument 0 walks
// through ordinary ones and argument 1 stays on the busiest. fill must finish before the
// benchmarks run, and main pairs the results by name afterwards to print ratios to the floor and
// to 100 ms.
const int kItems = 100000;
const int kCardRows = 1000000;
// Used as a divisor of kCardRows: 1,000,000 / 20,000 makes every 50th card entry one of the busy
// item.
const int kBusyRows = 20000;
const int kWorkers = 20000;
const int kHoldings = 300000;
const int kSerials = 100000;
const int kBusyWorker = 1;

// keyOf(0) is the busy item, CK-000000; the ordinary ones are 1 to 99,999.
QString keyOf(int i) { return QStringLiteral("CK-%1").arg(i, 6, 10, QLatin1Char('0')); }

std::unique_ptr<QTemporaryDir> g_dir;

// Stops the program on a failed insert, so that no figures come from a half-filled store.
void exec(QSqlQuery& q)
{
    if (!q.exec())
        qFatal("insert failed");
}

// One transaction covers all the rows. The loops depend on each other's numbering: items on
// multiples of 20, three lines to a document, worker numbers from 1 to kWorkers.
void fill()
{
    g_dir = std::make_unique<QTemporaryDir>();
    QString error;
    if (!Database::open(g_dir->path(), &error))
        qFatal("%s", qPrintable(error));
    // The fixed seed gives the same data on every run. The loops share this generator, so adding
    // or moving a draw changes all the data after it.
    QRandomGenerator rng(7);
    WriteTransaction t;
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, keszlet, torolve, vangysz) "
                             "VALUES (?, ?, 'db', ?, False, ?)"));
    for (int i = 0; i < kItems; ++i) {
        q.addBindValue(keyOf(i));
        q.addBindValue(QStringLiteral("Szerszám %1").arg(i));
        q.addBindValue(int(rng.bounded(50)));
        // Items 0, 20, 40 and so on are marked I; the serial numbers below are given to these same
        // items.
        q.addBindValue(i % 20 == 0 ? QStringLiteral("I") : QStringLiteral("N"));
        exec(q);
    }
    q.prepare(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, torolve, csoport) VALUES (?, ?, False, 'N')"));
    for (int i = 0; i < kWorkers; ++i) {
        q.addBindValue(QStringLiteral("Dolgozó %1").arg(i));
        q.addBindValue(QStringLiteral("AZ%1").arg(i));
        exec(q);
    }
    // Three lines a document; the card's entries point at them.
    q.prepare(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, megjegyzes) VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery card(Database::connection());
    card.prepare(QStringLiteral("INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, ugyfel_nev, nyito, db, "
                                "zaro, kiadva, torol, ar, datum) VALUES (?, ?, ?, ?, 'K', ?, 10, -1, 9, 1, 'N', 0, ?)"));
    for (int i = 0; i < kCardRows; ++i) {
        // The random branch starts at 1, so the busy item gets exactly its 20,000 entries and no
        // chance extras.
        const QString item = i % (kCardRows / kBusyRows) == 0 ? keyOf(0) : keyOf(1 + int(rng.bounded(kItems - 1)));
        const int mozgas = i / 3 + 1;
        const int sor = i % 3 + 1;
        q.addBindValue(mozgas);
        q.addBindValue(sor);
        q.addBindValue(item);
        q.addBindValue(1);
        q.addBindValue(QStringLiteral("megjegyzés %1").arg(i));
        exec(q);
        // The card entry repeats the item, document and line just inserted, so the two tables
        // agree.
        card.addBindValue(item);
        card.addBindValue(mozgas);
        card.addBindValue(sor);
        card.addBindValue(mozgas);
        card.addBindValue(QStringLiteral("Dolgozó %1").arg(rng.bounded(kWorkers)));
        card.addBindValue(QStringLiteral("2020-01-01"));
        exec(card);
    }
    // The documents behind the lines, booked; one busy worker has every
    // hundredth of them (a long working life of issues and returns).
    ExecSql(QStringLiteral("INSERT OR IGNORE INTO prntip (prntip, prntip_nev) VALUES ('K', 'Kiadás')"));
    q.prepare(QStringLiteral("INSERT INTO mozgas (mozgas, mozgaz, prntip, dolgozo, datum, konyvelve) "
                             "VALUES (?, ?, 'K', ?, '2020-01-01', True)"));
    // The upper bound is the last document number the lines used, 333,334, so no line is left
    // without its document.
    for (int d = 1; d <= kCardRows / 3 + 1; ++d) {
        q.addBindValue(d);
        q.addBindValue(d);
        // Documents 100, 200 up to 333,300 go to the busy worker, 3,333 in all. The others draw
        // from 2 to 20,000 and never add to them.
        q.addBindValue(d % 100 == 0 ? kBusyWorker : 2 + int(rng.bounded(kWorkers - 1)));
        exec(q);
    }
    // The busy item is held by many; tracked items have their pieces.
    q.prepare(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (?, ?, ?)"));
    for (int i = 0; i < kHoldings; ++i) {
        q.addBindValue(1 + int(rng.bounded(kWorkers)));
        // Every 100th holding, 3,000 in all, is of the busy item; the random draw includes item 0
        // and may add a few more.
        q.addBindValue(i % 100 == 0 ? keyOf(0) : keyOf(int(rng.bounded(kItems))));
        q.addBindValue(1 + int(rng.bounded(3)));
        exec(q);
    }
    q.prepare(QStringLiteral("INSERT INTO gysz (gysz, cikkszam, dolgozo, kiadva, torolve) VALUES (?, ?, ?, 'I', 'N')"));
    for (int i = 0; i < kSerials; ++i) {
        q.addBindValue(QStringLiteral("GY-%1").arg(i));
        q.addBindValue(keyOf(int(rng.bounded(kItems / 20)) * 20));
        q.addBindValue(1 + int(rng.bounded(kWorkers)));
        exec(q);
    }
    t.commit();
    // Runs once the tables are full, so the query planner's statistics describe the data that is
    // measured.
    ExecSql(QStringLiteral("ANALYZE"));
}

// The driver returns a QVariant that contains the sqlite3 pointer, and constData gives the address
// of that pointer, hence the cast to a pointer to a pointer. The connection owns the handle;
// callers must not close it.
sqlite3* handle()
{
    const QVariant v = Database::connection().driver()->handle();
    return *static_cast<sqlite3* const*>(v.constData());
}

// The items a run visits: the busy one (range 1) or ordinary ones in turn.
QString itemFor(const benchmark::State& state, int i)
{
    // The step 7919 shares no factor with 99,999, so all ordinary items come up before one
    // repeats, in a scattered order: i = 0 gives item 1, i = 1 gives 7920, i = 13 gives 2949.
    return state.range(0) == 1 ? keyOf(0) : keyOf(1 + (i * 7919) % (kItems - 1));
}

// The workers a run visits: the busy one (range 1) or ordinary ones.
int workerFor(const benchmark::State& state, int i)
{
    // The same walk over workers 2 to 20,000: i = 0 gives 2, i = 3 gives 3760.
    return state.range(0) == 1 ? kBusyWorker : 2 + (i * 7919) % (kWorkers - 1);
}

// The floor: the rows of the item (or worker) read straight from SQLite.
void bareRead(benchmark::State& state, const char* sql, bool byWorker = false)
{
    // Lives outside the loop so that every iteration moves on to the next item or worker.
    int i = 0;
    for (auto _ : state) {
        const QByteArray item = itemFor(state, i).toUtf8();
        const int worker = workerFor(state, i);
        ++i;
        sqlite3_stmt* st = nullptr;
        // Prepared anew in every iteration, so the floor carries the cost of preparing as well as
        // of reading.
        sqlite3_prepare_v2(handle(), sql, -1, &st, nullptr);
        if (byWorker)
            sqlite3_bind_int(st, 1, worker);
        else
            sqlite3_bind_text(st, 1, item.constData(), int(item.size()), SQLITE_TRANSIENT);
        const int columns = sqlite3_column_count(st);
        // Adding up the sizes asks SQLite for every column of every row, and DoNotOptimize keeps
        // the compiler from dropping the sum.
        qint64 sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                sink += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sink);
    }
}

// A window's statement opened for each visited item or worker: every row
// (firstRows 0) or the first screen, as the window opens it.
void openWindowQuery(benchmark::State& state, const std::function<void(QueryModel&, int)>& prepare, int firstRows)
{
    int i = 0;
    int rows = 0;
    // One model serves all iterations; it is closed before the next statement is set.
    QueryModel model;
    for (auto _ : state) {
        model.close();
        prepare(model, i++);
        if (firstRows > 0)
            model.openIncremental(firstRows);
        else
            model.open();
        // Counted inside the timed loop and overwritten each time, so the reported counter is the
        // row count of the last visit, not an average.
        rows = model.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    model.close();
    state.counters["rows"] = rows;
}

// The item is passed into the building of the statement itself, where the other two queries set a
// parameter after the lines.
void card(benchmark::State& state, int firstRows)
{
    openWindowQuery(
        state, [&state](QueryModel& m, int i) { m.setSqlLines(InquiryQueries::cikkKarton(itemFor(state, i))); },
        firstRows);
}

// The statement text is the same for every item; the item arrives through the parameter pcikkszam.
void kinelVan(benchmark::State& state, int firstRows)
{
    openWindowQuery(
        state,
        [&state](QueryModel& m, int i) {
            m.setSqlLines(InquiryQueries::kinelVanWindow());
            m.setParam(QStringLiteral("pcikkszam"), itemFor(state, i));
        },
        firstRows);
}

// Visits workers, so its floor has to be called with byWorker set to true.
void history(benchmark::State& state, int firstRows)
{
    openWindowQuery(
        state,
        [&state](QueryModel& m, int i) {
            m.setSqlLines(InquiryQueries::tortenet());
            m.setParam(QStringLiteral("pdolgozo"), workerFor(state, i));
        },
        firstRows);
}

// The bare reads: every row, and the first screen with LIMIT.
const char* const kBareCard = "SELECT * FROM cikkkarton WHERE cikkszam = ? ORDER BY cikkkarton";
const char* const kBareHoldings = "SELECT * FROM dolgozo_cikkszam WHERE cikkszam = ?";
// Gives one row per document line: the busy worker's 3,333 documents of three lines make 9,999
// rows.
const char* const kBareHistory = "SELECT mozgas.*, mozgas_sorok.* FROM mozgas JOIN mozgas_sorok "
                                 "ON mozgas.mozgas = mozgas_sorok.mozgas WHERE mozgas.dolgozo = ? "
                                 "ORDER BY mozgas.mozgas";

// The limit is appended as text, so the statements passed in must not end in a semicolon or have a
// limit of their own. The buffer stays alive until bareRead returns.
void bareFirstScreen(benchmark::State& state, const char* sql, bool byWorker = false)
{
    const QByteArray limited = QByteArray(sql) + " LIMIT " + QByteArray::number(InquiryQueries::kFirstScreenRows);
    bareRead(state, limited.constData(), byWorker);
}

// Has to be above 0, because openWindowQuery takes 0 to mean every row.
const int kFirst = InquiryQueries::kFirstScreenRows;
void BM_BareCardRead(benchmark::State& state) { bareRead(state, kBareCard); }
void BM_OpenCard(benchmark::State& state) { card(state, 0); }
void BM_BareHoldingsRead(benchmark::State& state) { bareRead(state, kBareHoldings); }
void BM_KinelVan(benchmark::State& state) { kinelVan(state, 0); }
void BM_BareCardFirstScreen(benchmark::State& state) { bareFirstScreen(state, kBareCard); }
void BM_OpenCardFirstScreen(benchmark::State& state) { card(state, kFirst); }
void BM_BareHoldingsFirstScreen(benchmark::State& state) { bareFirstScreen(state, kBareHoldings); }
void BM_KinelVanFirstScreen(benchmark::State& state) { kinelVan(state, kFirst); }
void BM_BareHistoryRead(benchmark::State& state) { bareRead(state, kBareHistory, true); }
void BM_History(benchmark::State& state) { history(state, 0); }
void BM_BareHistoryFirstScreen(benchmark::State& state) { bareFirstScreen(state, kBareHistory, true); }
void BM_HistoryFirstScreen(benchmark::State& state) { history(state, kFirst); }

}

// Argument 0: ordinary items or workers in turn; 1: the busiest.
BENCHMARK(BM_BareCardRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Arg adds /0 or /1 to the reported name, and main builds its lookups from the same endings.
BENCHMARK(BM_OpenCard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHoldingsRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KinelVan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCardFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCardFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHoldingsFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KinelVanFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHistoryRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_History)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHistoryFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Filling %d items, %d card entries, %d holdings, %d serial numbers...\n", kItems, kCardRows, kHoldings,
                kSerials);
    // Runs once for all benchmarks, outside any measured time.
    fill();
    BenchRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions letter for letter, as they are the keys of the
    // lookups below.
    const struct {
        const char* what;
        const char* query;
        const char* bare;
    } pairs[] = {{"Stock card, every row", "BM_OpenCard", "BM_BareCardRead"},
                 {"Kinél van?, every row", "BM_KinelVan", "BM_BareHoldingsRead"},
                 {"Stock card opens", "BM_OpenCardFirstScreen", "BM_BareCardFirstScreen"},
                 {"Kinél van? opens", "BM_KinelVanFirstScreen", "BM_BareHoldingsFirstScreen"},
                 {"History, every row", "BM_History", "BM_BareHistoryRead"},
                 {"History opens", "BM_HistoryFirstScreen", "BM_BareHistoryFirstScreen"}};
    std::printf("\nAgainst the bare indexed read of the same rows, and against the 100 ms target\n"
                "(a window opens with its first %d rows and reads the rest while it answers):\n",
                InquiryQueries::kFirstScreenRows);
    for (const auto& p : pairs)
        for (const char* arg : {"/0", "/1"}) {
            const double q = reporter.realNs(std::string(p.query) + arg);
            const double b = reporter.realNs(std::string(p.bare) + arg);
            const double qc = reporter.cpuNs(std::string(p.query) + arg);
            const double bc = reporter.cpuNs(std::string(p.bare) + arg);
            // Both floor times are divisors, so a pair without positive ones prints no line.
            if (b > 0 && bc > 0)
                std::printf("  %-22s %-11s %.2fx the bare read (%.2f ms against %.2f ms; CPU %.2fx), "
                            "%.3fx the target (CPU %.3fx)\n",
                            p.what, arg[1] == '1' ? "busiest:" : "ordinary:", q / b, q / 1e6, b / 1e6, qc / bc,
                            q / 100e6, qc / 100e6);
        }
    // The database is closed before its directory is deleted with g_dir.
    Database::close();
    g_dir.reset();
    benchmark::Shutdown();
    return 0;
}
