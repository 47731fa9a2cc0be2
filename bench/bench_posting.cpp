// A realistic 10-line issue (ten items drawn at random over 100,000, as a
// store keeper's documents are) posted by the engine on a store of
// 1,000,000 documents and on one of 10,000 documents with the same items,
// beside the same row changes written by hand in one transaction on the
// same file, and the database pages each posting writes.
// Targets: the engine within 1.15x of the hand-written transaction; at
// most 80 pages written per posting; posting at 1,000,000 documents within
// 1.2x of posting at 10,000.
//
// KELVORA_BENCH_DOCUMENTS sets the size of the large store (1,000,000 when
// unset); KELVORA_BENCH_CACHE keeps the generated stores between runs.
#include "BenchRatios.h"
#include "LargeStore.h"

#include "movements/PostingEngine.h"
#include "store/Database.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"
#include "base/ValueHelpers.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 10;
constexpr int kSmallDocuments = 10000;
constexpr int kIterations = 50;
constexpr int kRounds = 5;

int g_items = 0;
// Each store starts both sequences afresh: the engine's issues hold the
// same items on either store, and so do the hand-written ones.
quint64 g_engineDraw = 0;
quint64 g_handDraw = 0;

// Database pages the connection wrote to the file so far.
long long pagesWritten()
{
    int current = 0;
    int highest = 0;
    sqlite3_db_status(SqliteExtensions::nativeHandle(Database::connection()), SQLITE_DBSTATUS_CACHE_WRITE, &current,
                      &highest, 0);
    return current;
}

// What the engine writes for an issue, statement by statement as a
// programmer would write it, in one transaction: a stock card row, the
// item's stock (and what is out, unless a consumable), the holder's
// holding, the document marked posted.
void postByHand(int doc)
{
    const QString today = DateValue(QDate::currentDate());
    WriteTransaction tx;
    QSqlQuery head = RunSql(QStringLiteral("SELECT m.dolgozo, m.mozgaz, d.dolgozo_nev FROM mozgas m "
                                           "LEFT JOIN dolgozo d ON d.dolgozo=m.dolgozo WHERE m.mozgas=?"),
                            {doc});
    head.next();
    const QVariant holder = head.value(0), number = head.value(1), name = head.value(2);
    head.finish();
    QSqlQuery lines = RunSql(QStringLiteral("SELECT sor, cikkszam, db FROM mozgas_sorok WHERE mozgas=? ORDER BY sor"), {doc});
    QList<QVariantList> all;
    while (lines.next())
        all << QVariantList{lines.value(0), lines.value(1), lines.value(2)};
    lines.finish();
    for (const QVariantList& l : all) {
        const QVariant item = l.at(1);
        const double q = l.at(2).toDouble();
        QSqlQuery row = RunSql(QStringLiteral("SELECT keszlet, fogyo, (SELECT SUM(db) FROM dolgozo_cikkszam WHERE "
                                              "cikkszam=?) FROM cikkszam WHERE cikkszam=?"),
                               {item, item});
        row.next();
        const double stock = ValueToFloat(row.value(0));
        const bool consumable = ValueToBool(row.value(1));
        const double held = ValueToFloat(row.value(2));
        row.finish();
        RunSql(QStringLiteral("INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, ugyfel_nev, gysz, db, torol, "
                              "datum, nyito, zaro, kiadva) VALUES (?, ?, ?, ?, 'K', ?, NULL, ?, 'N', ?, ?, ?, ?)"),
               {item, doc, l.at(0), number, name, q, today, stock, stock - q, consumable ? held : held + q});
        if (consumable) {
            RunSql(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet-? WHERE cikkszam=?"), {q, item});
            continue;
        }
        RunSql(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet-?, kiadva=kiadva+? WHERE cikkszam=?"), {q, q, item});
        const QVariant key = QueryValue(QStringLiteral("SELECT dolgozo_cikkszam FROM dolgozo_cikkszam WHERE dolgozo=? "
                                                       "AND cikkszam=? ORDER BY dolgozo_cikkszam LIMIT 1"),
                                        {holder, item});
        if (key.isValid())
            RunSql(QStringLiteral("UPDATE dolgozo_cikkszam SET db=db+? WHERE dolgozo_cikkszam=?"), {q, key});
        else
            RunSql(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo,cikkszam,db) VALUES (?,?,?)"), {holder, item, q});
    }
    RunSql(QStringLiteral("UPDATE mozgas SET konyvelve=True WHERE mozgas=?"), {doc});
    tx.commit();
}

// The engine's posting timed; the hand-written one of another issue timed
// between, on the same disk at the same moment (a shared machine's commit
// time drifts by several times within a minute).
void posting(benchmark::State& state)
{
    long long pages = 0;
    long long handPages = 0;
    double handSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int doc = LargeStore::createIssue(g_items, kLines, g_engineDraw);
        const int other = LargeStore::createIssue(g_items, kLines, g_handDraw);
        long long before = pagesWritten();
        const auto start = std::chrono::steady_clock::now();
        postByHand(other);
        handSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        handPages += pagesWritten() - before;
        before = pagesWritten();
        state.ResumeTiming();
        if (!PostingEngine().post(doc).posted)
            state.SkipWithError("refused");
        pages += pagesWritten() - before;
    }
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
    state.counters["hand_pages"] = benchmark::Counter(double(handPages), benchmark::Counter::kAvgIterations);
    state.counters["hand_ms"] = benchmark::Counter(handSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

// One store's state between its rounds: its folder and where its two
// sequences of items stand.
struct Store {
    std::unique_ptr<QTemporaryDir> dir;
    int items = 0;
    quint64 engineDraw = LargeStore::kFirstDraw;
    quint64 handDraw = LargeStore::kFirstDraw ^ 0x5DEECE66Dull;
};

// A round of postings on one store, run under its own name.
void round(BenchRatios& reporter, Store& store, const std::string& name)
{
    QString error;
    if (!Database::open(store.dir->path(), &error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        std::exit(1);
    }
    g_items = store.items;
    g_engineDraw = store.engineDraw;
    g_handDraw = store.handDraw;
    benchmark::RegisterBenchmark(name.c_str(), posting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    store.engineDraw = g_engineDraw;
    store.handDraw = g_handDraw;
    Database::close();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int large = qEnvironmentVariableIsSet("KELVORA_BENCH_DOCUMENTS")
        ? qEnvironmentVariableIntValue("KELVORA_BENCH_DOCUMENTS")
        : 1000000;
    const LargeStore::Size full = LargeStore::Size::forDocuments(large);
    // The young store has the items and workers of the old one: only the
    // history differs.
    const LargeStore::Size young{full.items, full.workers, kSmallDocuments};

    BenchRatios reporter(benchmark::ConsoleReporter::OO_Tabular);
    Store stores[2];
    const LargeStore::Size sizes[2] = {young, full};
    const char* labels[2] = {"small", "large"};
    for (int i = 0; i < 2; ++i) {
        stores[i].dir = LargeStore::build(sizes[i]);
        stores[i].items = sizes[i].items;
        Database::close();
    }
#ifdef Q_OS_UNIX
    // A store copied from the cache leaves hundreds of megabytes to be
    // written back; the disk writing them would slow the first commits.
    ::sync();
#endif
    // The two stores take turns: the disk's pace drifts within minutes on a
    // shared machine, and each store's figure is the median of its rounds.
    for (int r = 0; r < kRounds; ++r)
        for (int i = 0; i < 2; ++i)
            round(reporter, stores[i], std::string(labels[i]) + "/round" + std::to_string(r + 1) + "/Posting10");
    benchmark::Shutdown();

    const auto counter = [&](const std::string& run, const std::string& name) {
        const BenchRatios::Times* t = reporter.find(run);
        return t && t->counters.count(name) ? t->counters.at(name) : 0.0;
    };
    struct Figures {
        double post, hand, pages, handPages;
    };
    Figures f[2];
    for (int i = 0; i < 2; ++i) {
        std::vector<double> post, hand, pages, handPages;
        for (int r = 0; r < kRounds; ++r) {
            const std::string run = std::string(labels[i]) + "/round" + std::to_string(r + 1) + "/Posting10/iterations:"
                + std::to_string(kIterations);
            if (reporter.realMs(run) <= 0)
                continue;
            post.push_back(reporter.realMs(run));
            hand.push_back(counter(run, "hand_ms"));
            pages.push_back(counter(run, "pages"));
            handPages.push_back(counter(run, "hand_pages"));
        }
        f[i] = {median(post), median(hand), median(pages), median(handPages)};
    }
    std::printf("\n");
    for (int i = 0; i < 2; ++i) {
        const int documents = i == 0 ? kSmallDocuments : large;
        if (f[i].post > 0 && f[i].hand > 0)
            std::printf("posting %d random lines at %d documents vs the same rows by hand in one transaction: %.2fx "
                        "(%.2f ms against %.2f ms; target <= 1.15)\n",
                        kLines, documents, f[i].post / f[i].hand, f[i].post, f[i].hand);
        std::printf("pages written per %d-line posting at %d documents: %.1f (by hand %.1f; target <= 80)\n", kLines,
                    documents, f[i].pages, f[i].handPages);
    }
    const double ratio = BenchRatios::ratio(f[1].post, f[0].post);
    if (ratio > 0)
        std::printf("posting %d random lines at %d documents vs at %d documents, same items: %.2fx the time "
                    "(target <= 1.2)\n",
                    kLines, large, kSmallDocuments, ratio);
    // The same growth in the hand-written rows is the file's and the disk's
    // (the same pages, farther apart in a larger file), not the engine's.
    const double hand = BenchRatios::ratio(f[1].hand, f[0].hand);
    if (hand > 0)
        std::printf("the same rows by hand at %d documents vs at %d documents: %.2fx the time\n", large,
                    kSmallDocuments, hand);
    return 0;
}
