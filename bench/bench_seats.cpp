// Five seats posting into one data folder at once, each a process of its
// own (this program started again with --seat), as five store keepers at
// their desks. Every seat takes the write lock as a posting does, writes a
// stock card row and an item's stock, and commits; between postings it
// pauses a few milliseconds. Reported per run: the worst and the mean wait
// for the write lock over all seats, with SQLite's own busy wait (whose
// pauses grow to 100 ms, so a long waiter polls least and loses to
// newcomers) and with ours (short random pauses). Target: our worst wait
// well under the engine's, and under one second.
#include "store/Database.h"
#include "store/LockWait.h"
#include "store/SqlHelpers.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int kSeats = 5;
constexpr int kPostingsPerSeat = 150;

sqlite3* handle()
{
    const QVariant v = Database::connection().driver()->handle();
    return *static_cast<sqlite3* const*>(v.constData());
}

// One seat: prints "WAIT worst_us total_us count".
int runSeat(const QString& folder, bool engineWait, int seat)
{
    QString error;
    if (!Database::open(folder, &error)) {
        std::printf("ERROR %s\n", qPrintable(error));
        return 2;
    }
    if (engineWait)
        LockWait::installEngineDefault(handle());
    std::minstd_rand rng(std::random_device{}() + seat);
    std::uniform_int_distribution<int> pause(0, 4);
    qint64 worst = 0, total = 0;
    const QString item = QStringLiteral("CIKK-%1").arg(seat);
    try {
        for (int i = 0; i < kPostingsPerSeat; ++i) {
            QElapsedTimer t;
            t.start();
            WriteTransaction tx;
            const qint64 waited = t.nsecsElapsed() / 1000;
            worst = std::max(worst, waited);
            total += waited;
            RunSql(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet-1 WHERE cikkszam=?"), {item});
            RunSql(QStringLiteral("INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, db, torol, datum, nyito, "
                                  "zaro, kiadva) VALUES (?, 0, ?, 0, 'K', 1, 'N', ?, 0, 0, 0)"),
                   {item, i, DateValue(QDate::currentDate())});
            tx.commit();
            QThread::msleep(pause(rng));
        }
    } catch (const SqlError& e) {
        std::printf("ERROR %s\n", qPrintable(e.message()));
        return 2;
    }
    std::printf("WAIT %lld %lld %d\n", static_cast<long long>(worst), static_cast<long long>(total), kPostingsPerSeat);
    return 0;
}

void BM_FiveSeats(benchmark::State& state)
{
    const bool engineWait = state.range(0) == 0;
    double worstMs = 0, meanMs = 0;
    for (auto _ : state) {
        QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_seats-XXXXXX")));
        QString error;
        if (!Database::open(dir.path(), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        for (int s = 0; s < kSeats; ++s)
            RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, keszlet, kiadva, fogyo, vangysz, torolve) "
                                  "VALUES (?, 'Mérőeszköz', 1000000, 0, True, 'N', False)"),
                   {QStringLiteral("CIKK-%1").arg(s)});
        Database::close();

        QProcess seats[kSeats];
        for (int s = 0; s < kSeats; ++s)
            seats[s].start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--seat"), dir.path(), engineWait ? QStringLiteral("engine") : QStringLiteral("ours"),
                            QString::number(s)});
        qint64 worst = 0, total = 0, count = 0;
        for (QProcess& p : seats) {
            p.waitForFinished(-1);
            const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
            if (f.value(0) != "WAIT") {
                state.SkipWithError("a seat failed");
                return;
            }
            worst = std::max(worst, f.value(1).toLongLong());
            total += f.value(2).toLongLong();
            count += f.value(3).toLongLong();
        }
        worstMs = std::max(worstMs, worst / 1000.0);
        meanMs = count ? total / 1000.0 / count : 0;
    }
    state.counters["worst_wait_ms"] = worstMs;
    state.counters["mean_wait_ms"] = meanMs;
}
BENCHMARK(BM_FiveSeats)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], "--seat") == 0)
        return runSeat(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "engine") == 0, std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    BenchRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double engine = 0, ours = 0;
    for (const auto& [name, times] : reporter.runs()) {
        const auto worst = times.counters.find("worst_wait_ms");
        if (worst == times.counters.end())
            continue;
        if (name.find("BM_FiveSeats/0") == 0)
            engine = worst->second;
        if (name.find("BM_FiveSeats/1") == 0)
            ours = worst->second;
    }
    if (engine > 0 && ours > 0)
        std::printf("worst wait of five seats: ours %.0f ms, engine's %.0f ms, ratio %.2fx (target: ours < 1000 ms "
                    "and below the engine's)\n",
                    ours, engine, engine / ours);
    return 0;
}
