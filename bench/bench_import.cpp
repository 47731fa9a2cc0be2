// The bulk interfaces at a real store's size: the item master refresh of a
// 100,000-line file into a 100,000-item master, and the worker import of
// 10,000 lines, each beside the floor: a bare prepared UPDATE-or-INSERT
// loop of the same rows in one transaction. Target: at most twice the floor.
#include "base/CodePage.h"
#include "masterdata/ItemImport.h"
#include "masterdata/WorkerImport.h"
#include "store/Database.h"
#include "store/SqlHelpers.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

namespace {
// Times the two bulk imports against hand-written prepared statements over the same generated
// files. fillStore must run before the benchmarks: it creates the temporary store and the two CSV
// files, which they all reach through g_dir. Every iteration first deletes the odd-numbered rows
// with the clock stopped, so half the lines update and half insert. main then looks the measured
// times up by benchmark name and prints each import's ratio to its floor.
const int kItems = 100000;
const int kWorkers = 10000;

// Set by fillStore and dereferenced unchecked by the benchmarks.
std::unique_ptr<QTemporaryDir> g_dir;

// Pads to six digits: 42 gives CK-000042. The number starts at the fourth character, which
// resetItems relies on.
QString itemKey(int i) { return QStringLiteral("CK-%1").arg(i, 6, 10, QLatin1Char('0')); }

// Fills both tables inside one transaction, then writes the files. The tables get even numbers and
// the files get every number, so 50,000 of the item lines and 5,000 of the worker lines find an
// existing row.
void fillStore()
{
    g_dir = std::make_unique<QTemporaryDir>();
    QString error;
    if (!Database::open(g_dir->path(), &error))
        qFatal("%s", qPrintable(error));
    WriteTransaction t;
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, nyilv_ar, keszlet, kiadva, minkeszlet, "
                             "torolve, vangysz, polc) VALUES (?, ?, 'db', ?, 5, 0, 1, 0, 'N', 'A-1')"));
    // Every other number is in the master: half the file refreshes, half adds.
    for (int i = 0; i < kItems; i += 2) {
        // Values bind by position, in the order of the column list; after exec the next
        // addBindValue starts again at the first place.
        q.addBindValue(itemKey(i));
        q.addBindValue(QStringLiteral("Fúrószár %1 mm").arg(i));
        q.addBindValue(i % 5000);
        q.exec();
    }
    QSqlQuery w(Database::connection());
    w.prepare(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, uzem, torolve, csoport) VALUES (?, ?, 1, 0, 'N')"));
    for (int i = 0; i < kWorkers; i += 2) {
        w.addBindValue(QStringLiteral("Dolgozó %1").arg(i));
        w.addBindValue(QStringLiteral("D-%1").arg(i));
        w.exec();
    }
    t.commit();
    // The file also carries a stock of 99 where the store has 5; the floor loop leaves that column
    // alone.
    QStringList lines{QStringLiteral("cikkszam;cikkszam_nev;nyilv_ar;polc;keszlet")};
    for (int i = 0; i < kItems; ++i)
        lines << QStringLiteral("%1;Fúrószár %2 mm új;%3,5;B-%4;99").arg(itemKey(i)).arg(i).arg(i % 7000).arg(i % 40);
    QFile f(g_dir->filePath(QStringLiteral("cikk.csv")));
    f.open(QIODevice::WriteOnly);
    // The closing line break leaves an empty last element when the floors split the text; their
    // field count check skips it.
    f.write(CodePage::toCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    f.close();
    // The identifiers are written with a small d here and a capital D in the table, so a match has
    // to ignore case.
    QStringList workers{WorkerFileHeader()};
    for (int i = 0; i < kWorkers; ++i)
        workers << QStringLiteral("Dolgozó %1 Új;d-%1;2;1;211;3;N;K10;Kiss Anna;x%1@ceg.hu;").arg(i);
    QFile g(g_dir->filePath(QStringLiteral("dolgozo.csv")));
    g.open(QIODevice::WriteOnly);
    // The file is flushed and closed when g goes out of scope, before a benchmark reads it.
    g.write(CodePage::toCp1250(workers.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// Each run starts from the same master: the new rows are taken out again.
void resetItems()
{
    // substr counts from 1, so position 4 is the first digit: CK-000123 gives 123, which is odd
    // and goes. The even rows stay, with the values an earlier run wrote into them.
    ExecSql(QStringLiteral("DELETE FROM cikkszam WHERE CAST(substr(cikkszam, 4) AS INTEGER) % 2 = 1"));
}
void resetWorkers()
{
    // The number follows the two characters of the prefix, so this works for d-5 as well as D-5.
    ExecSql(QStringLiteral("DELETE FROM dolgozo WHERE CAST(substr(dolgozo_azon, 3) AS INTEGER) % 2 = 1"));
}

// The floor: the same rows, split and bound, UPDATE then INSERT when
// nothing was updated, in one transaction, no checks.
void BM_ItemFloor(benchmark::State& state)
{
    for (auto _ : state) {
        // The deletion is kept out of the measured time; reading the file, preparing and
        // committing are inside it.
        state.PauseTiming();
        resetItems();
        state.ResumeTiming();
        QFile f(g_dir->filePath(QStringLiteral("cikk.csv")));
        f.open(QIODevice::ReadOnly);
        const QStringList lines = CodePage::fromCp1250(f.readAll()).split(QStringLiteral("\r\n"));
        WriteTransaction t;
        QSqlQuery up(Database::connection());
        up.prepare(QStringLiteral("UPDATE cikkszam SET cikkszam_nev=?, nyilv_ar=?, polc=? WHERE cikkszam=?"));
        QSqlQuery in(Database::connection());
        in.prepare(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, nyilv_ar, polc) VALUES (?,?,?,?)"));
        // Starts at 1 to pass over the header line.
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList p = lines.at(i).split(QLatin1Char(';'));
            if (p.size() < 4)
                continue;
            up.bindValue(0, p.at(1));
            // Keeps the whole part before the decimal comma: 123,5 is bound as 123.
            up.bindValue(1, int(p.at(2).split(QLatin1Char(',')).first().toInt()));
            up.bindValue(2, p.at(3));
            up.bindValue(3, p.at(0));
            up.exec();
            // SQLite counts matched rows even when the values do not change, so 0 means the key is
            // absent and the line needs an insert.
            if (up.numRowsAffected() == 0) {
                in.bindValue(0, p.at(0));
                in.bindValue(1, p.at(1));
                in.bindValue(2, int(p.at(2).split(QLatin1Char(',')).first().toInt()));
                in.bindValue(3, p.at(3));
                in.exec();
            }
        }
        t.commit();
    }
}

void BM_ItemRefresh(benchmark::State& state)
{
    const QString file = g_dir->filePath(QStringLiteral("cikk.csv"));
    // The header is read once, outside the timed loop.
    const QStringList columns = ReadItemFileHeader(file);
    for (auto _ : state) {
        state.PauseTiming();
        resetItems();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportItemFile(file, columns));
    }
}

void BM_WorkerFloor(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        resetWorkers();
        state.ResumeTiming();
        QFile f(g_dir->filePath(QStringLiteral("dolgozo.csv")));
        f.open(QIODevice::ReadOnly);
        const QStringList lines = CodePage::fromCp1250(f.readAll()).split(QStringLiteral("\r\n"));
        WriteTransaction t;
        // The key by identifier from one read, as any loader would keep it.
        QHash<QString, int> keys;
        // Part of the measured time, since a loader has to build this lookup too.
        QSqlQuery all(QStringLiteral("SELECT dolgozo, dolgozo_azon FROM dolgozo"), Database::connection());
        while (all.next())
            keys.insert(all.value(1).toString().toUpper(), all.value(0).toInt());
        QSqlQuery up(Database::connection());
        up.prepare(QStringLiteral("UPDATE dolgozo SET dolgozo_nev=?, uzem=?, muszak=?, telefon=?, beosztas=?, csoport=?, "
                                  "ktgh=?, felelos=?, emil=? WHERE dolgozo=?"));
        QSqlQuery in(Database::connection());
        in.prepare(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, uzem, muszak, telefon, beosztas, csoport, ktgh, "
                                  "felelos, emil, dolgozo_azon, torolve) VALUES (?,?,?,?,?,?,?,?,?,?,0)"));
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList p = lines.at(i).split(QLatin1Char(';'));
            // Fields 0 to 9 are read below, so a shorter line, such as the empty last one, is
            // passed over.
            if (p.size() < 10)
                continue;
            // The identifier goes last so that the first nine values fit both statements in the
            // same order.
            const QVariantList v{p.at(0), p.at(2).toInt(), p.at(3).toInt(), p.at(4), p.at(5).toInt(),
                                 p.at(6), p.at(7), p.at(8), p.at(9), p.at(1)};
            const auto key = keys.constFind(p.at(1).toUpper());
            if (key != keys.constEnd()) {
                for (int k = 0; k < 9; ++k)
                    up.bindValue(k, v.at(k));
                // The tenth place of the UPDATE is the row's numeric key, where the INSERT takes
                // the identifier.
                up.bindValue(9, key.value());
                up.exec();
            } else {
                for (int k = 0; k < v.size(); ++k)
                    in.bindValue(k, v.at(k));
                in.exec();
            }
        }
        t.commit();
    }
}

void BM_WorkerImport(benchmark::State& state)
{
    const QString file = g_dir->filePath(QStringLiteral("dolgozo.csv"));
    for (auto _ : state) {
        state.PauseTiming();
        resetWorkers();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportWorkerFile(file));
    }
}

} // namespace

// A fixed iteration count becomes part of the reported name, so a change here must be repeated in
// the names main looks up.
BENCHMARK(BM_ItemFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ItemRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorkerFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorkerImport)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fillStore();
    BenchRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times are in nanoseconds: 3e9 against 2e9 prints 1.50x, 3000 ms against 2000 ms. Without a
    // positive floor time nothing is printed, which avoids dividing by zero.
    const auto ratio = [&](const char* what, const char* run, const char* floor) {
        const double r = reporter.realNs(run), f = reporter.realNs(floor);
        if (f > 0)
            std::printf("%s: %.2fx the floor (%.0f ms against %.0f ms; target <= 2.0)\n", what, r / f, r / 1e6, f / 1e6);
    };
    std::printf("\n");
    ratio("Item refresh, 100000 lines", "BM_ItemRefresh/iterations:3", "BM_ItemFloor/iterations:3");
    ratio("Worker import, 10000 lines", "BM_WorkerImport/iterations:5", "BM_WorkerFloor/iterations:5");
    return 0;
}
