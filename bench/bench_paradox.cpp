// "Paradox átvétel" at the size of a decade: a generated Paradox folder of
// 100,000 items, 5,000 workers, 1,000,000 documents of three lines each,
// their stock card and 900,000 holdings taken over into a new folder store,
// beside the floor: reading the same tables alone with the same reader.
// Targets: take-over / reading <= 2; peak memory of the take-over <= 200 MB.
// For scale, the engine's own floor: the same rows copied table to table
// inside SQLite (INSERT ... SELECT into a new file, then the same indexes).
// KELVORA_BENCH_DOCUMENTS gives a smaller folder for a quick run;
// KELVORA_BENCH_SERVER=postgresql://host[:port]/db (an empty database) also
// times the take-over into that server.
#include "maintenance/MaintenanceProgress.h"
#include "maintenance/ParadoxTable.h"
#include "maintenance/ParadoxTakeover.h"
#include "store/Database.h"
#include "store/SqlHelpers.h"

#include "BenchRatios.h"
#include "ParadoxFolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Owns the temporary folder that everything lives in: the generated tables in px, the numbered
// target stores, the store kept as taken and the floor's copy. main creates it before generate()
// and the benchmarks, which all dereference it without a check.
std::unique_ptr<QTemporaryDir> g_dir;
LargeStore::Size g_size;
// Rows of one full pass over the folder, left here by BM_ReadTables for main's closing report; it
// stays 0 when that benchmark is filtered out or fails.
qint64 g_rows = 0;
// Set by BM_TakeOver; 0 means that no peak was read, and main then leaves out the memory line.
double g_peakMb = 0;

QString folder() { return g_dir->filePath(QStringLiteral("px")); }

// Peak resident memory of this process in MB, from the kernel's high-water mark. The mark is given
// in kB, so "VmHWM: 204800 kB" loses its first six characters, is trimmed, and its first word
// divided by 1024 gives 200. Where the file or the line is absent the result is 0.
double peakRssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Lets the peak of what follows be read alone (Linux: "5" resets VmHWM).
void resetPeak()
{
    // The mark falls to the memory held at this moment, not to zero, so what the process already
    // keeps still counts in the next peak. Where the file cannot be opened nothing is reset, and
    // the peak then covers the whole run, generation included.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

using Row = std::function<void(const QVariantMap&)>;
// Makes one table row out of column name and value pairs. Names are read as Latin-1, and a name
// given twice keeps its last value.
QVariantMap M(std::initializer_list<std::pair<const char*, QVariant>> cells)
{
    QVariantMap m;
    for (const auto& [k, v] : cells)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

// Writes the folder table by table, handing rows over one at a time through add. Nothing is drawn
// at random: values come from the loop counters and a fixed first day, so two runs of the same
// size measure the same data. Tables refer to each other by repeating the same formulas, so a
// formula changed in one place must be changed in the others too.
void generate()
{
    using ParadoxFolder::writeTable;
    const QString px = folder();
    QDir().mkpath(px);
    const LargeStore::Size s = g_size;
    const QDate first(2015, 1, 1);
    QElapsedTimer timer;
    timer.start();
    writeTable(px, "beallit", [](const Row& add) { add(M({{"az", 1}, {"teljeskep", "N"}, {"vanbelep", "N"}, {"megjmodosit", "N"}})); });
    writeTable(px, "mail", [](const Row& add) { add(M({{"mail", 1}, {"port", 25}})); });
    writeTable(px, "tulajdonos", [](const Row& add) { add(M({{"tulajdonos", "Minta Gépgyár Kft."}, {"varos", "Győr"}})); });
    writeTable(px, "prntip", [](const Row& add) {
        int tipus = 1;
        for (const char* t : {"K", "V", "C", "A", "B", "S", "L"})
            add(M({{"prntip", t}, {"prntip_nev", QString::fromLatin1(t) + "-típus"}, {"tipus", tipus++}, {"alapok", 1}}));
    });
    writeTable(px, "felhasznalo", [](const Row& add) {
        add(M({{"felhasznalo", "ADMIN"}, {"jelszo", "admin"}, {"iras", "I"}, {"rendszergazda", "I"}, {"lehetb", "I"}, {"lehets", "I"}}));
    });
    writeTable(px, "mert", [](const Row& add) { add(M({{"mert", "db"}})); add(M({{"mert", "pár"}})); });
    // In these four tables the key column has the table's own name and the text column adds _nev,
    // as in uzem and uzem_nev. Keys run from 1 to 4, which covers the values the workers below
    // refer to.
    for (const char* t : {"uzem", "muszak", "beosztas", "okok"})
        writeTable(px, t, [t](const Row& add) {
            for (int i = 1; i <= 4; ++i)
                add(M({{t, i}, {(QByteArray(t) + "_nev").constData(), QString("Érték %1").arg(i)}}));
        });
    writeTable(px, "kategoria", [](const Row& add) { add(M({{"kategoria", "MERO"}, {"kategoria_nev", "Mérőeszközök"}})); });
    writeTable(px, "beszallito", [](const Row& add) {
        for (int i = 1; i <= 10; ++i)
            add(M({{"beszallito", i}, {"beszallito_nev", QString("Szállító %1 Zrt.").arg(i)}}));
    });
    const int perWorker = s.holdingsPerWorker();
    // The remainders spread the cases over the items: prices run from 100 to 9099, every 97th item
    // is marked deleted, and every tenth has a remark while the others pass an empty QVariant.
    writeTable(px, "cikkszam", [&](const Row& add) {
        for (int i = 1; i <= s.items; ++i) {
            const bool consumable = LargeStore::isConsumable(i);
            add(M({{"cikkszam", LargeStore::itemCode(i)}, {"cikkszam_nev", QString("Fúrószár %1 mm").arg(i % 997)},
                   {"mert", "db"}, {"nyilv_ar", 100 + i % 9000}, {"keszlet", 1000}, {"fogyo", consumable},
                   {"minkeszlet", i % 20}, {"beszallito", 1}, {"torolve", i % 97 == 0},
                   {"vangysz", LargeStore::isSerial(i) ? "I" : "N"}, {"kiadva", 0.0}, {"figyelmeztet", "N"},
                   {"munkaruha", "N"}, {"kihordas", 0}, {"vkod", 1}, {"kategoria", "MERO"},
                   {"megjegyzes", i % 10 == 0 ? QVariant("ellenőrzött") : QVariant()}, {"polc", QString("P%1").arg(i % 300)}}));
        }
    });
    writeTable(px, "dolgozo", [&](const Row& add) {
        for (int i = 1; i <= s.workers; ++i)
            add(M({{"dolgozo", i}, {"dolgozo_nev", QString("Kovács Ödön %1").arg(i)}, {"dolgozo_azon", QString("A%1").arg(i)},
                   {"uzem", 1 + i % 3}, {"muszak", 1 + i % 3}, {"beosztas", 1 + i % 4}, {"torolve", false},
                   {"csoport", i % 100 == 0 ? "I" : "N"}}));
    });
    // Steps of 37 per worker and 101 per holding scatter the items. With 100,000 items worker 1
    // holds items 38, 139, 240 and so on; 101 has no common factor with 100,000, so a worker does
    // not get the same item twice.
    writeTable(px, "dolgozo_cikkszam", [&](const Row& add) {
        int key = 0;
        for (int w = 1; w <= s.workers; ++w)
            for (int k = 0; k < perWorker; ++k)
                add(M({{"dolgozo_cikkszam", ++key}, {"dolgozo", w}, {"cikkszam", LargeStore::itemCode(1 + (w * 37 + k * 101) % s.items)},
                       {"db", 1 + k % 3}}));
    });
    // Every 50th item gets five numbered pieces. Only the first is out, with a worker: for item 50
    // that is GY-50-1 with worker 51, given more than 50 workers. The other four carry -1 as the
    // worker and N in kiadva.
    writeTable(px, "gysz", [&](const Row& add) {
        for (int i = 50; i <= s.items; i += 50)
            for (int p = 1; p <= 5; ++p)
                add(M({{"gysz", QString("GY-%1-%2").arg(i).arg(p)}, {"cikkszam", LargeStore::itemCode(i)}, {"dat_be", first},
                       {"dolgozo", p == 1 ? 1 + i % s.workers : -1}, {"kiadva", p == 1 ? "I" : "N"}, {"torolve", "N"}}));
    });
    writeTable(px, "tartozek", [&](const Row& add) {
        for (int i = 1; i <= s.items / 10; ++i)
            add(M({{"cikkszam", LargeStore::itemCode(i * 10)}, {"sor", 1}, {"tartozek_nev", "Tok"}, {"mert", "db"}, {"db", 1.0}}));
    });
    // Picked by the document's number modulo 4: remainders 0 and 1 give K, 2 gives V and 3 gives
    // B. The tests for remainder 3 below fill in the supplier on exactly the B documents, so the
    // order of these letters matters.
    const char* types = "KKVB";
    // Whole-number division gives documents 4 to 7 the same mozgaz, 2. Dates run through 3650
    // days, from 2015-01-01 to 2024-12-28, and then start over. Every tenth document is left
    // unposted.
    writeTable(px, "mozgas", [&](const Row& add) {
        for (int i = 1; i <= s.documents; ++i)
            add(M({{"mozgas", i}, {"mozgaz", i / 4 + 1}, {"prntip", QString(QChar(types[i % 4]))}, {"dolgozo", 1 + i % s.workers},
                   {"datum", first.addDays(i % 3650)}, {"megjegyzes", i % 7 == 0 ? QVariant("Műszakváltás előtt") : QVariant()},
                   {"konyvelve", i % 10 != 0}, {"besz_nev", i % 4 == 3 ? QVariant("Szállító 1 Zrt.") : QVariant()},
                   {"dolgozo2", 0}, {"beszallito", i % 4 == 3 ? 1 : 0}}));
    });
    // The factor 7919 throws the lines of a document far apart: with 100,000 items, document 1 has
    // items 7923, 15842 and 23761. The stock card below repeats this formula and must stay equal
    // to it.
    writeTable(px, "mozgas_sorok", [&](const Row& add) {
        for (int i = 1; i <= s.documents; ++i)
            for (int l = 1; l <= 3; ++l)
                add(M({{"mozgas", i}, {"sor", l}, {"cikkszam", LargeStore::itemCode(1 + (i * 3 + l * 7919) % s.items)}, {"db", 1},
                       {"okok", 1}}));
    });
    writeTable(px, "cikkkarton", [&](const Row& add) {
        int key = 0;
        for (int i = 1; i <= s.documents; ++i) {
            // These are the documents written as unposted above, so they get no card rows. The key
            // does not jump over them: document 9 ends at 27 and document 11 starts at 28. A
            // million documents thus give 2,700,000 card rows.
            if (i % 10 == 0)
                continue;
            for (int l = 1; l <= 3; ++l)
                add(M({{"cikkkarton", ++key}, {"cikkszam", LargeStore::itemCode(1 + (i * 3 + l * 7919) % s.items)}, {"mozgas", i},
                       {"sor", l}, {"mozgaz", i / 4 + 1}, {"prntip", QString(QChar(types[i % 4]))},
                       {"ugyfel_nev", QString("Kovács Ödön %1").arg(1 + i % s.workers)}, {"nyito", 1001.0}, {"db", 1.0},
                       {"zaro", 1000.0}, {"kiadva", 1.0}, {"torol", "N"}, {"datum", first.addDays(i % 3650)}}));
        }
    });
    // This table and the log after it have a fixed number of rows, whatever size of folder was
    // asked for.
    writeTable(px, "leltarkorr", [&](const Row& add) {
        for (int i = 1; i <= 1000; ++i)
            add(M({{"sorszam", i}, {"mozgas", i}, {"cikkszam", LargeStore::itemCode(i)}, {"datum", first}, {"db", -1.0},
                   {"megjegyzes", "hiány"}}));
    });
    writeTable(px, "naplo", [&](const Row& add) {
        for (int i = 1; i <= 20000; ++i)
            add(M({{"naplo", i}, {"felhasznalo", "ADMIN"}, {"datum", first.addDays(i % 3650)}, {"sikeres", "I"}}));
    });
    std::fprintf(stderr, "Paradox folder written in %.1f s\n", timer.elapsed() / 1000.0);
}

// The floor that the take-over is measured against: each table is opened and read to its end, and
// the rows are only counted. Listing the folder and opening the files are inside the timing. An
// error in one table ends the benchmark.
void BM_ReadTables(benchmark::State& state)
{
    for (auto _ : state) {
        qint64 rows = 0;
        for (const QString& name : QDir(folder()).entryList({QStringLiteral("*.DB")}, QDir::Files)) {
            Paradox::Table t;
            QString error;
            if (!t.open(QDir(folder()).filePath(name), &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            qint64 touched = 0;
            if (!t.read(
                    [&](const QVariantList& row) {
                        touched += row.size();
                        ++rows;
                        return true;
                    },
                    &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            // Keeps the compiler from dropping the sum, and with it the work done in the row
            // callback.
            benchmark::DoNotOptimize(touched);
        }
        // Assigned, not added up, so that two iterations still report the rows of a single pass.
        g_rows = rows;
    }
    state.counters["rows"] = double(g_rows);
}

// Every iteration takes the folder over into a store name not used before, so no run meets the
// files of an earlier one. The peak is read straight after the run, before the renaming; with
// several iterations the last one's peak would remain.
void BM_TakeOver(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        const QString target = g_dir->filePath(QStringLiteral("store%1").arg(++run));
        MaintenanceProgress progress;
        resetPeak();
        const ParadoxTakeover::Result r = ParadoxTakeover::run(folder(), target, g_dir->path(), progress);
        g_peakMb = peakRssMb();
        if (!r.done) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        state.PauseTiming();
        // The last store stays for the engine's floor.
        QDir(g_dir->filePath(QStringLiteral("taken"))).removeRecursively();
        // The earlier store had to be removed first, because a rename does not replace an existing
        // folder. BM_EngineFloor looks for the store under this fixed name.
        QDir().rename(target, g_dir->filePath(QStringLiteral("taken")));
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = g_peakMb;
}

// The address is the same in each pass, so a second iteration would start on a database the first
// had already filled; this is why it is registered with one. Without an address it reports itself
// as skipped.
void BM_TakeOverServer(benchmark::State& state)
{
    const QString address = qEnvironmentVariable("KELVORA_BENCH_SERVER");
    if (address.isEmpty()) {
        state.SkipWithError("KELVORA_BENCH_SERVER not set");
        return;
    }
    for (auto _ : state) {
        MaintenanceProgress progress;
        const ParadoxTakeover::Result r = ParadoxTakeover::run(folder(), address, g_dir->path(), progress);
        if (!r.done) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
    }
}

void BM_EngineFloor(benchmark::State& state)
{
    const QString taken = Database::filePath(g_dir->filePath(QStringLiteral("taken")));
    // Happens when the take-over failed or was filtered out on the command line.
    if (!QFile::exists(taken)) {
        state.SkipWithError("no store taken over");
        return;
    }
    for (auto _ : state) {
        const QString copy = g_dir->filePath(QStringLiteral("floor.sqlite"));
        // The tables are created below in what must be a new file; a leftover copy would already
        // contain them.
        QFile::remove(copy);
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
            db.setDatabaseName(copy);
            if (!db.open() || !Database::configure(db, &error)) {
                state.SkipWithError("floor database not opened");
                return;
            }
            // Set after configure() so that these values hold, and before BEGIN, since SQLite does
            // not change the journal mode inside a transaction. The copy is thrown away
            // afterwards, so it needs no rollback journal.
            ExecSql(QStringLiteral("PRAGMA journal_mode=OFF"), db);
            // A negative size counts KiB: 65536 KiB is a cache of 64 MiB.
            ExecSql(QStringLiteral("PRAGMA cache_size=-65536"), db);
            ExecSql(QStringLiteral("ATTACH DATABASE '%1' AS src").arg(taken), db);
            // One transaction around the whole copy; otherwise each statement would commit by
            // itself and its disk work would be added to the floor.
            ExecSql(QStringLiteral("BEGIN"), db);
            for (const Schema::Table& t : Schema::tables()) {
                ExecSql(Schema::createTableSql(t), db);
                // SELECT * pairs columns by position, so the taken store must have its columns in
                // the order createTableSql gives them.
                ExecSql(QStringLiteral("INSERT INTO main.%1 SELECT * FROM src.%1").arg(t.name), db);
            }
            // Building an index over the finished rows costs less than keeping it up to date
            // through every insert.
            for (const Schema::Table& t : Schema::tables())
                for (const QString& ix : Schema::createIndexSql(t))
                    ExecSql(ix, db);
            ExecSql(QStringLiteral("COMMIT"), db);
            db.close();
        }
        // The inner block has ended, so the connection object is gone; Qt wants no object still
        // using a connection when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("floor"));
        QFile::remove(copy);
    }
}

} // namespace

// The benchmarks run in the order registered here, and the take-over must come before the engine's
// floor, which copies its store. The iteration count becomes part of a benchmark's name, so a
// change here has to be repeated in the names main looks up. Real time is used so that waiting for
// the disk counts.
BENCHMARK(BM_ReadTables)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_TakeOver)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_EngineFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TakeOverServer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Gives 0 when the variable is unset or not a number, and the default size is then used.
    const int documents = qEnvironmentVariableIntValue("KELVORA_BENCH_DOCUMENTS");
    g_size = documents > 0 ? LargeStore::Size::forDocuments(documents) : LargeStore::Size{};
    g_dir = std::make_unique<QTemporaryDir>();
    // Done once, before any benchmark starts, so the writing of the folder is in none of the
    // timings.
    generate();
    BenchRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark filter or an error can leave any of these without a time, so the lines below are
    // printed only for positive figures.
    const double read = reporter.realNs("BM_ReadTables/iterations:2");
    const double take = reporter.realNs("BM_TakeOver/iterations:1");
    const double floor = reporter.realNs("BM_EngineFloor/iterations:1");
    std::printf("\n%lld rows in %d items, %d documents\n", g_rows, g_size.items, g_size.documents);
    if (read > 0 && take > 0)
        std::printf("take-over / reading the tables alone: %.2f (target <= 2)\n", BenchRatios::ratio(take, read));
    if (floor > 0 && take > 0)
        std::printf("engine's own copy / reading the tables alone: %.2f; take-over / engine's own copy: %.2f\n",
                    BenchRatios::ratio(floor, read), BenchRatios::ratio(take, floor));
    const double server = reporter.realNs("BM_TakeOverServer/iterations:1");
    if (server > 0 && read > 0)
        std::printf("take-over into the server / reading the tables alone: %.2f\n", BenchRatios::ratio(server, read));
    if (g_peakMb > 0)
        std::printf("peak memory of the take-over: %.1f MB, ratio to 200 MB: %.2f (target <= 1)\n", g_peakMb, g_peakMb / 200.0);
    // Deletes the folder with all its tables and stores while the application object still exists,
    // rather than leaving it to the destruction of globals after main.
    g_dir.reset();
    return 0;
}
