// Posting speed on a real database file with the program's durability
// settings (rollback journal, full synchronisation), beside
//  - the raw commit rate of the same file: the smallest durable write
//    transaction (one page changed), the physical limit of any posting;
//  - the naive way: the same statements run one by one, each committing on
//    its own, as they would without a surrounding transaction.
// Targets: a 10-line posting at >= 0.7x the raw commit rate, and >= 20x
// faster than the naive way.
#include "movements/PostingEngine.h"
#include "store/Database.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include "BenchRatios.h"
#include "PostingStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

std::unique_ptr<QTemporaryDir> g_dir;
int g_holder = 0;

void setUpStore()
{
    g_dir = std::make_unique<QTemporaryDir>(QDir::current().filePath(QStringLiteral("bench_posting-XXXXXX")));
    QString error;
    if (!Database::open(g_dir->path(), &error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        std::exit(1);
    }
    g_holder = PostingStore::fill();
}

int createIssue(int lines)
{
    return PostingStore::createIssue(g_holder, lines);
}

// The statements of an issue's posting, each in a transaction of its own.
void postNaively(int doc)
{
    const QString today = DateValue(QDate::currentDate());
    QueryValue(QStringLiteral("SELECT prntip FROM mozgas WHERE mozgas=?"), {doc});
    RunSql(QStringLiteral("SELECT mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet, SUM(mozgas_sorok.db) "
                          "FROM mozgas_sorok INNER JOIN mozgas ON (mozgas_sorok.mozgas=mozgas.mozgas) INNER JOIN cikkszam "
                          "ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) WHERE mozgas_sorok.mozgas=? "
                          "GROUP BY mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet ORDER BY 1"),
           {doc});
    QueryValue(QStringLiteral("SELECT prntip FROM mozgas WHERE mozgas=?"), {doc});
    QueryValue(QStringLiteral("SELECT mozgas.prntip FROM mozgas LEFT OUTER JOIN dolgozo ON "
                              "(mozgas.dolgozo=dolgozo.dolgozo) WHERE mozgas.mozgas=?"),
               {doc});
    QSqlQuery lines = RunSql(QStringLiteral("SELECT sor, cikkszam, db FROM mozgas_sorok WHERE mozgas=? ORDER BY sor"), {doc});
    QList<QVariantList> all;
    while (lines.next())
        all << QVariantList{lines.value(0), lines.value(1), lines.value(2)};
    lines.finish();
    for (const QVariantList& l : all) {
        const QVariant item = l.at(1), q = l.at(2);
        const double held = ValueToFloat(QueryValue(QStringLiteral("SELECT SUM(db) FROM dolgozo_cikkszam WHERE cikkszam=?"), {item}));
        const double stock = ValueToFloat(QueryValue(QStringLiteral("SELECT keszlet FROM cikkszam WHERE cikkszam=?"), {item}));
        RunSql(QStringLiteral("INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, ugyfel_nev, gysz, db, torol, "
                              "datum, nyito, zaro, kiadva) VALUES (?, ?, ?, 1, 'K', 'Teszt Elek', '', ?, 'N', ?, ?, ?, ?)"),
               {item, doc, l.at(0), q, today, stock, stock - q.toDouble(), held + q.toDouble()});
        RunSql(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet-?,kiadva=kiadva+? WHERE cikkszam=?"), {q, q, item});
        const QVariant key = QueryValue(QStringLiteral("SELECT dolgozo_cikkszam FROM dolgozo_cikkszam WHERE dolgozo=? AND cikkszam=?"),
                                        {g_holder, item});
        if (key.isValid())
            RunSql(QStringLiteral("UPDATE dolgozo_cikkszam SET db=db+? WHERE dolgozo_cikkszam=?"), {q, key});
        else
            RunSql(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo,cikkszam,db) VALUES (?,?,?)"), {g_holder, item, q});
    }
    RunSql(QStringLiteral("UPDATE mozgas SET konyvelve=True WHERE mozgas=?"), {doc});
}

void BM_RawCommit(benchmark::State& state)
{
    for (auto _ : state)
        PostingStore::rawCommit();
}

// An empty write transaction writes nothing at all (no journal, no sync):
// shown for comparison only; the floor is the raw commit above.
void BM_EmptyTransaction(benchmark::State& state)
{
    for (auto _ : state) {
        WriteTransaction tx;
        tx.commit();
    }
}

void BM_Posting(benchmark::State& state)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const int doc = createIssue(lines);
        state.ResumeTiming();
        if (!PostingEngine().post(doc).posted)
            state.SkipWithError("refused");
    }
}

void BM_NaivePosting(benchmark::State& state)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const int doc = createIssue(lines);
        state.ResumeTiming();
        postNaively(doc);
    }
}

BENCHMARK(BM_RawCommit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Posting)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NaivePosting)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Keeps every run's time per iteration for the ratios printed at the end.
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpStore();
    BenchRatios reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto get = [&](const std::string& name) { return reporter.realMs(name); };
    const double commit = get("BM_RawCommit/real_time");
    std::printf("\n");
    for (const int n : {1, 10, 50}) {
        const double post = get("BM_Posting/" + std::to_string(n) + "/real_time");
        const double naive = get("BM_NaivePosting/" + std::to_string(n) + "/iterations:3/real_time");
        if (post <= 0)
            continue;
        if (commit > 0)
            std::printf("posting %2d lines vs raw commit rate: %.2fx%s\n", n, commit / post,
                        n == 10 ? " (target >= 0.7)" : "");
        if (naive > 0)
            std::printf("posting %2d lines vs naive statements: %.1fx faster%s\n", n, naive / post,
                        n == 10 ? " (target >= 20)" : "");
    }
    Database::close();
    return 0;
}
