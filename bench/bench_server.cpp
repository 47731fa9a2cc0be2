// Posting on a PostgreSQL server beside two floors on the same server: the
// raw commit rate (the smallest write transaction: the writers' lock, one
// row changed, a durable commit), and the same row changes a 10-line
// posting makes written by hand in one transaction (the values known, no
// read, no check, the statements sent together with BEGIN and COMMIT).
// Targets: a 10-line posting at >= 0.7x the raw commit rate, and at most
// 1.3x the hand-written transaction. Every posting names items at random.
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

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>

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
// Items enough for the server to find the lines' rows through their
// indexes, as in a real store, not by reading a small table whole.
constexpr int kItems = 5000;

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

// n distinct items at random.
QList<int> randomItems(std::mt19937& rng, int n)
{
    std::vector<int> all(kItems);
    std::iota(all.begin(), all.end(), 1);
    std::shuffle(all.begin(), all.end(), rng);
    return QList<int>(all.begin(), all.begin() + n);
}

int createIssue(std::mt19937& rng, int lines)
{
    return PostingStore::createIssueOf(g_holder, randomItems(rng, lines));
}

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
    g_holder = PostingStore::fill(kItems);
    // A store in use has a history, and the server plans the posting's read
    // by the size its statistics give the tables: a few years of posted
    // documents, then postings of the program, then the statistics.
    ExecSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve) "
                           "SELECT g, 'B', NULL, CURRENT_DATE - 1 - g / 20, True FROM generate_series(1, 20000) g"));
    ExecSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db) "
                           "SELECT m.mozgas, s, 'CIKK-' || (1 + (m.mozgas * 7 + s * 131) % %1), 1 "
                           "FROM mozgas m CROSS JOIN generate_series(1, 10) s")
                .arg(kItems));
    std::mt19937 rng(1);
    PostingEngine engine;
    for (int i = 0; i < 300; ++i)
        engine.post(createIssue(rng, 10));
    ExecSql(QStringLiteral("ANALYZE"));
}

// The transaction a person who knows the values would write for the issue
// of one piece of each item to the holder: the stock card rows, the items'
// stock, the holder's rows (changed where he has one, made where not) and
// the document marked posted.
QString handWrittenPosting(int document, const QList<int>& items)
{
    const QSqlDatabase db = Database::connection();
    const auto lit = [&db](const QVariant& v) { return SqlDialect::literalValue(v, db); };
    QStringList cards;
    QStringList names;
    QStringList holdings;
    QStringList newHoldings;
    const QVariant today = DateValue(QDate::currentDate());
    for (int i = 0; i < items.size(); ++i) {
        const QString item = QStringLiteral("CIKK-%1").arg(items.at(i));
        QSqlQuery q = RunSql(QStringLiteral("SELECT keszlet, (SELECT SUM(db) FROM dolgozo_cikkszam WHERE cikkszam=?), "
                                            "(SELECT MIN(dolgozo_cikkszam) FROM dolgozo_cikkszam WHERE cikkszam=? "
                                            "AND dolgozo=?) FROM cikkszam WHERE cikkszam=?"),
                             {item, item, g_holder, item});
        q.next();
        const qint64 stock = q.value(0).toLongLong();
        const qint64 out = q.value(1).toLongLong();
        cards << QStringLiteral("(%1, %2, %3, 1, 'K', 'Teszt Elek', NULL, 1, 'N', %4, %5, %6, %7)")
                     .arg(lit(item), lit(document), lit(i + 1), lit(today), lit(stock), lit(stock - 1), lit(out + 1));
        names << lit(item);
        if (q.value(2).isNull())
            newHoldings << QStringLiteral("(%1, %2, 1)").arg(lit(g_holder), lit(item));
        else
            holdings << lit(q.value(2));
    }
    QString sql = QStringLiteral("BEGIN;\nINSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, ugyfel_nev, "
                                 "gysz, db, torol, datum, nyito, zaro, kiadva) VALUES ")
        + cards.join(QLatin1Char(',')) + QStringLiteral(";\nUPDATE cikkszam SET keszlet=keszlet-1, kiadva=kiadva+1 "
                                                        "WHERE cikkszam IN (")
        + names.join(QLatin1Char(',')) + QStringLiteral(");\n");
    if (!holdings.isEmpty())
        sql += QStringLiteral("UPDATE dolgozo_cikkszam SET db=db+1 WHERE dolgozo_cikkszam IN (")
            + holdings.join(QLatin1Char(',')) + QStringLiteral(");\n");
    if (!newHoldings.isEmpty())
        sql += QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES ")
            + newHoldings.join(QLatin1Char(',')) + QStringLiteral(";\n");
    return sql + QStringLiteral("UPDATE mozgas SET konyvelve=True WHERE mozgas=%1;\nCOMMIT;").arg(lit(document));
}

void BM_RawCommit(benchmark::State& state)
{
    for (auto _ : state)
        PostingStore::rawCommit();
}

void BM_Posting(benchmark::State& state)
{
    const int lines = int(state.range(0));
    std::mt19937 rng(29);
    PostingEngine engine;
    for (auto _ : state) {
        state.PauseTiming();
        const int doc = createIssue(rng, lines);
        state.ResumeTiming();
        if (!engine.post(doc).posted)
            state.SkipWithError("refused");
    }
}

// A posting and the same row changes written by hand, one after the other
// in each iteration, so that both meet the same disk and the same load (a
// durable commit's time wanders with what else the machine writes); each
// is timed alone, without the documents' making.
void BM_PostingBesideHand(benchmark::State& state)
{
    const int lines = int(state.range(0));
    std::mt19937 rng(29);
    PostingEngine engine;
    double postingNs = 0;
    double handNs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const int doc = createIssue(rng, lines);
        Clock::time_point start = Clock::now();
        if (!engine.post(doc).posted)
            state.SkipWithError("refused");
        postingNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        const QList<int> items = randomItems(rng, lines);
        const int handDoc = PostingStore::createIssueOf(g_holder, items);
        const QString sql = handWrittenPosting(handDoc, items);
        start = Clock::now();
        SqlDialect::runServerScript(Database::connection(), sql);
        handNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["posting_ms"] = postingNs / n / 1e6;
    state.counters["hand_ms"] = handNs / n / 1e6;
}

BENCHMARK(BM_RawCommit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Posting)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PostingBesideHand)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);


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
    double byHand = 0;
    for (const auto& [name, t] : reporter.runs()) {
        if (name.rfind("BM_PostingBesideHand/10/", 0) != 0)
            continue;
        const auto posting = t.counters.find("posting_ms");
        const auto hand = t.counters.find("hand_ms");
        if (posting != t.counters.end() && hand != t.counters.end())
            byHand = BenchRatios::ratio(posting->second, hand->second);
    }
    if (byHand > 0)
        std::printf("server posting 10 lines (random items) vs the same row changes by hand: %.2fx (target <= 1.3)\n",
                    byHand);
    return 0;
}
