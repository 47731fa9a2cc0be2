// The number columns' search at two sizes of history: the movements list by
// biz.szám (shown zero-padded) and by gépi kód (newest first), and the store
// list by készlet and nyilv.ár (grouped), each searched for a set of typed
// beginnings, some found, some matching nothing. Target: each column's
// search at 1,000,000 documents within 1.5x of the same at 10,000 (the
// cost does not grow with the rows). Printed beside it, the same searches
// on a list just opened (after a posting, a title click): the first search
// that lands deep in the list finds the marks of its order up to there.
//
// Run with KELVORA_BENCH_CACHE set (the large store is built once).
#include "BenchRatios.h"
#include "LargeStore.h"

#include "app/MainQueries.h"
#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace MainQueries;

struct Column {
    const char* label;
    bool movements;
    const char* field;
};
const Column kColumns[] = {
    {"movements by biz.szám", true, "mozgaz"},
    {"movements by gépi kód", true, "mozgas"},
    {"store by készlet", false, "keszlet"},
    {"store by nyilv.ár", false, "nyilv_ar"},
};
const char* const kTyped[] = {"1", "12", "123", "1234", "9", "00042", "0", "x", "5 0", "999999999", "-1"};

std::unique_ptr<QueryModel> openList(const Column& c)
{
    auto m = std::make_unique<QueryModel>();
    const QString field = QString::fromLatin1(c.field);
    if (c.movements) {
        QStringList lines = movementLines();
        SetOrderByClause(lines, movementOrder(field));
        m->setSqlLines(lines);
        m->setColumns(movementColumns());
        m->openWindowed(movementKeyOrder(field));
    } else {
        QStringList lines = storeLines();
        SetOrderByClause(lines, storeOrder(field));
        m->setSqlLines(lines);
        m->setColumns(storeColumns());
        m->openWindowed(storeKeyOrder());
    }
    return m;
}

void search(benchmark::State& state, Column c)
{
    const auto m = openList(c);
    long long found = 0;
    for (auto _ : state)
        for (const char* typed : kTyped)
            found += m->locatePrefix(QString::fromLatin1(c.field), QString::fromLatin1(typed)) >= 0;
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

// The same searches, each round on a list opened anew (the opening itself
// not timed).
void searchFresh(benchmark::State& state, Column c)
{
    long long found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto m = openList(c);
        state.ResumeTiming();
        for (const char* typed : kTyped)
            found += m->locatePrefix(QString::fromLatin1(c.field), QString::fromLatin1(typed)) >= 0;
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

void measure(BenchRatios& reporter, const char* label, const LargeStore::Size& s)
{
    const auto dir = LargeStore::build(s);
    for (const Column& c : kColumns)
        benchmark::RegisterBenchmark((std::string(label) + "/" + c.label).c_str(), search, c)
            ->Unit(benchmark::kMillisecond);
    for (const Column& c : kColumns)
        benchmark::RegisterBenchmark((std::string(label) + "/fresh list/" + c.label).c_str(), searchFresh, c)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    Database::close();
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchRatios reporter(benchmark::ConsoleReporter::OO_Tabular);
    measure(reporter, "small", LargeStore::Size::forDocuments(10000));
    measure(reporter, "large", LargeStore::Size::forDocuments(1000000));
    benchmark::Shutdown();
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\nload average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    for (const Column& c : kColumns) {
        const double small = reporter.realNs(std::string("small/") + c.label);
        const double large = reporter.realNs(std::string("large/") + c.label);
        if (small > 0 && large > 0)
            std::printf("%s, %zu searches: %.2f ms at 1,000,000 documents, %.2f ms at 10,000: %.2fx (target <= 1.5)\n",
                        c.label, std::size(kTyped), large / 1e6, small / 1e6, large / small);
    }
    for (const Column& c : kColumns) {
        const double small = reporter.realNs(std::string("small/fresh list/") + c.label);
        const double large = reporter.realNs(std::string("large/fresh list/") + c.label);
        if (small > 0 && large > 0)
            std::printf("%s on a list just opened, %zu searches: %.2f ms at 1,000,000 documents, %.2f ms at 10,000: "
                        "%.2fx (shown, no target)\n",
                        c.label, std::size(kTyped), large / 1e6, small / 1e6, large / small);
    }
    return 0;
}
