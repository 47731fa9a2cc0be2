// Posting on a store with ten years of history beside the same posting on a
// young store, and beside the raw commit rate of the same file: the smallest
// durable write transaction (one value changed), the floor of any posting.
// Targets: a 10-line posting at 1,000,000 documents at >= 0.7x the raw
// commit rate, and within 1.5x of the same posting at 5,000 documents
// (posting must not grow with the history).
//
// KELVORA_BENCH_DOCUMENTS sets the size of the large store (1,000,000 when
// unset); the small one always has 5,000 documents.
#include "BenchRatios.h"
#include "LargeStore.h"
#include "PostingStore.h"

#include "movements/DocumentNumbering.h"
#include "movements/PostingEngine.h"
#include "store/Database.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kSmallDocuments = 5000;
constexpr int kLines = 10;

// Database pages the connection wrote to the file so far (the journal holds
// the old contents of the same pages).
long long pagesWritten()
{
    int current = 0;
    int highest = 0;
    sqlite3_db_status(SqliteExtensions::nativeHandle(Database::connection()), SQLITE_DBSTATUS_CACHE_WRITE, &current,
                      &highest, 0);
    return current;
}

void rawCommit(benchmark::State& state)
{
    const long long before = pagesWritten();
    for (auto _ : state)
        PostingStore::rawCommit();
    state.counters["pages"] = benchmark::Counter(double(pagesWritten() - before), benchmark::Counter::kAvgIterations);
}

void posting(benchmark::State& state, LargeStore::Size s)
{
    // The disk's commit time drifts by several times within a minute on a
    // shared machine: a raw commit timed between the postings (outside the
    // posting's time) gives the rate under the same conditions.
    long long pages = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int doc = LargeStore::createIssue(s.items, kLines);
        const auto start = std::chrono::steady_clock::now();
        PostingStore::rawCommit();
        rawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long long before = pagesWritten();
        state.ResumeTiming();
        if (!PostingEngine().post(doc).posted)
            state.SkipWithError("refused");
        pages += pagesWritten() - before;
    }
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

// The number a new issue gets: the largest of its type plus one.
void nextNumber(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(NextDocumentNumber(QStringLiteral("K")));
}

// Builds a store of the given size, runs the raw commit and the posting on it.
void measure(BenchRatios& reporter, const char* label, const LargeStore::Size& s)
{
    const auto dir = LargeStore::build(s);
    PostingStore::addTick();
#ifdef Q_OS_UNIX
    // A store copied from the cache leaves hundreds of megabytes to be
    // written back; the disk writing them would slow the first commits.
    ::sync();
#endif
    const std::string name(label);
    benchmark::RegisterBenchmark((name + "/RawCommit").c_str(), rawCommit)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark((name + "/Posting10").c_str(), posting, s)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark((name + "/NextNumber").c_str(), nextNumber)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    Database::close();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int large = qEnvironmentVariableIsSet("KELVORA_BENCH_DOCUMENTS")
        ? qEnvironmentVariableIntValue("KELVORA_BENCH_DOCUMENTS")
        : 1000000;

    BenchRatios reporter(benchmark::ConsoleReporter::OO_Tabular);
    measure(reporter, "small", LargeStore::Size::forDocuments(kSmallDocuments));
    measure(reporter, "large", LargeStore::Size::forDocuments(large));
    benchmark::Shutdown();

    auto get = [&](const std::string& name) { return reporter.realMs(name); };
    const double commit = get("large/RawCommit"), post = get("large/Posting10");
    const double smallPost = get("small/Posting10");
    std::printf("\nraw durable commit of the large store's file: %.2f ms\n", commit);
    if (commit > 0 && post > 0)
        std::printf("posting %d lines at %d documents vs raw commit rate: %.2fx (target >= 0.7)\n", kLines, large,
                    commit / post);
    const BenchRatios::Times* posting = reporter.find("large/Posting10");
    if (posting && posting->counters.count("raw_ms") && post > 0) {
        const double between = posting->counters.at("raw_ms");
        std::printf("posting %d lines at %d documents vs raw commits timed between the postings: %.2fx "
                    "(%.2f ms against %.2f ms; target >= 0.7)\n",
                    kLines, large, between / post, post, between);
    }
    if (smallPost > 0 && post > 0)
        std::printf("posting %d lines at %d documents vs at %d documents: %.2fx the time (target <= 1.5)\n", kLines,
                    large, kSmallDocuments, post / smallPost);
    const auto pages = [&](const std::string& name) {
        const BenchRatios::Times* t = reporter.find(name);
        return t && t->counters.count("pages") ? t->counters.at("pages") : 0.0;
    };
    std::printf("database pages written per commit at %d documents: posting %.1f, raw commit %.1f\n", large,
                pages("large/Posting10"), pages("large/RawCommit"));
    const double number = reporter.realNs("large/NextNumber");
    if (number > 0)
        std::printf("new document number at %d documents: %.1f us (%.2fx the time at %d documents)\n", large,
                    number / 1e3, BenchRatios::ratio(number, reporter.realNs("small/NextNumber")), kSmallDocuments);
    return 0;
}
