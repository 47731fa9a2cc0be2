// Posting on a PostgreSQL server beside the raw commit rate of the same
// server: the smallest write transaction (the writers' lock, one row
// changed, a durable commit) is the floor any posting stands on.
// Target: a 10-line posting at >= 0.7x the raw commit rate.
//
// The server: KELVORA_BENCH_SERVER=postgresql://host[:port]/db names an
// empty database; without it a throw-away server with fsync on is started in
// a temporary folder (tests/support/pg_test_server.sh) and stopped at the end.
#include "base/Prompter.h"
#include "movements/PostingEngine.h"
#include "store/Database.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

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

int runScript(const QString& command)
{
    return QProcess::execute(QStringLiteral("bash"), {QStringLiteral(KELVORA_PG_SCRIPT), command, g_dir->path()});
}

QString startServer()
{
    const QString given = qEnvironmentVariable("KELVORA_BENCH_SERVER");
    if (!given.isEmpty())
        return given;
    // Short: the socket's path must fit in 107 bytes.
    g_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/kbs-XXXXXX"));
    QFile::setPermissions(g_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::WriteOther);
    qputenv("KELVORA_TEST_PG_FSYNC", "on");
    qputenv("KELVORA_TEST_PG_PORT", "55499");
    if (runScript(QStringLiteral("start")) != 0 || !QFile::exists(g_dir->filePath(QStringLiteral("ready")))) {
        std::fprintf(stderr, "cannot start a PostgreSQL server\n");
        std::exit(1);
    }
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
    admin.setHostName(g_dir->path());
    admin.setPort(55499);
    admin.setUserName(QStringLiteral("postgres"));
    admin.setDatabaseName(QStringLiteral("postgres"));
    if (!admin.open() || !QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE bench TEMPLATE template0 ENCODING 'UTF8' "
                                                               "LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'"))) {
        std::fprintf(stderr, "cannot create the database\n");
        std::exit(1);
    }
    admin.close();
    return QStringLiteral("postgresql://postgres@") + QString::fromUtf8(QUrl::toPercentEncoding(g_dir->path()))
        + QStringLiteral(":55499/bench");
}

// The empty database is made a store when the program asks.
class YesPrompter : public Prompter
{
public:
    PromptAnswer ask(const Prompt& prompt) override { return {prompt.kind == PromptKind::YesNo, {}}; }
};

void setUpStore(const QString& address)
{
    QString error;
    YesPrompter yes;
    Prompter* previous = SetPrompter(&yes);
    const bool opened = Database::open(address, &error);
    SetPrompter(previous);
    if (!opened) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        std::exit(1);
    }
    g_holder = PostingStore::fill();
}

int createIssue(int lines)
{
    return PostingStore::createIssue(g_holder, lines);
}

void BM_RawCommit(benchmark::State& state)
{
    for (auto _ : state)
        PostingStore::rawCommit();
}

void BM_Posting(benchmark::State& state)
{
    const int lines = int(state.range(0));
    PostingEngine engine;
    for (auto _ : state) {
        state.PauseTiming();
        const int doc = createIssue(lines);
        state.ResumeTiming();
        if (!engine.post(doc).posted)
            state.SkipWithError("refused");
    }
}

BENCHMARK(BM_RawCommit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Posting)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpStore(startServer());
    BenchRatios reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Database::close();
    if (g_dir)
        runScript(QStringLiteral("stop"));

    const double ratio = BenchRatios::ratio(reporter.realMs("BM_RawCommit"), reporter.realMs("BM_Posting/10"));
    std::printf("\n");
    if (ratio > 0)
        std::printf("server posting 10 lines vs raw commit rate: %.2fx (target >= 0.7)\n", ratio);
    return 0;
}
