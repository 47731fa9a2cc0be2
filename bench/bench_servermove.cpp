// "Átköltöztetés kiszolgálóra" of a large folder store onto a throw-away
// PostgreSQL server, beside the floor of the same data: pg_restore of a
// dump of the moved store into an empty database of the same server (the
// server's own fastest way in: COPY, indexes built after the rows).
// Target: the move at most 2x the restore.
//
// The store is bench/LargeStore.h at full size (100,000 items, 1,000,000
// documents); KELVORA_BENCH_DOCUMENTS gives a smaller one, KELVORA_BENCH_CACHE
// a folder of generated stores to copy from. Each side runs once: minutes,
// not a loop.
#include "maintenance/MaintenanceProgress.h"
#include "maintenance/ServerMove.h"
#include "platform/RunProgram.h"
#include "store/Database.h"
#include "store/SqlHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include "BenchRatios.h"
#include "LargeStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_serverDir;
std::unique_ptr<QTemporaryDir> g_store;
constexpr int kPort = 55498;

int runScript(const QString& command)
{
    return QProcess::execute(QStringLiteral("bash"),
                             {QStringLiteral(KELVORA_PG_SCRIPT), command, g_serverDir->path()});
}

QString address(const QString& database)
{
    return QStringLiteral("postgresql://postgres@") + QString::fromUtf8(QUrl::toPercentEncoding(g_serverDir->path()))
        + QStringLiteral(":%1/").arg(kPort) + database;
}

void adminExec(const QString& sql)
{
    QSqlDatabase admin = QSqlDatabase::database(QStringLiteral("admin"));
    QSqlQuery q(admin);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

void createDatabase(const QString& name)
{
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' "
                             "LC_CTYPE 'C.UTF-8'")
                  .arg(name));
}

void startServer()
{
    // Short: the socket's path must fit in 107 bytes.
    g_serverDir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/kbm-XXXXXX"));
    QFile::setPermissions(g_serverDir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                   | QFileDevice::WriteOther);
    qputenv("KELVORA_TEST_PG_FSYNC", "on");
    qputenv("KELVORA_TEST_PG_PORT", QByteArray::number(kPort));
    if (runScript(QStringLiteral("start")) != 0 || !QFile::exists(g_serverDir->filePath(QStringLiteral("ready")))) {
        std::fprintf(stderr, "cannot start a PostgreSQL server\n");
        std::exit(1);
    }
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
    admin.setHostName(g_serverDir->path());
    admin.setPort(kPort);
    admin.setUserName(QStringLiteral("postgres"));
    admin.setDatabaseName(QStringLiteral("postgres"));
    if (!admin.open()) {
        std::fprintf(stderr, "cannot reach the server\n");
        std::exit(1);
    }
}

void runProgram(const QString& name, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(FindPostgresProgram(name), arguments);
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(name));
        std::exit(1);
    }
}

QStringList serverArguments(const QString& database)
{
    return {QStringLiteral("-h"), g_serverDir->path(), QStringLiteral("-p"), QString::number(kPort),
            QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), database};
}

// The move as the maintenance tool runs it, timed whole (the long-text
// scan, the tables made, every row, the key sequences, the comparison).
void BM_Move(benchmark::State& state)
{
    for (auto _ : state) {
        createDatabase(QStringLiteral("moved"));
        QString error;
        QSqlDatabase target = Database::openExtra(address(QStringLiteral("moved")), QStringLiteral("target"), &error);
        if (!target.isOpen()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        MaintenanceProgress progress;
        const ServerMove::Result r = ServerMove::run(Database::connection(), target, progress);
        target.close();
        if (!r.done)
            state.SkipWithError(qPrintable(r.error));
    }
}

// pg_restore of the moved store's dump (made untimed) into an empty database.
void BM_Restore(benchmark::State& state)
{
    const QString dump = g_serverDir->filePath(QStringLiteral("moved.dump"));
    runProgram(QStringLiteral("pg_dump"), serverArguments(QStringLiteral("moved")) + QStringList{QStringLiteral("-Fc"),
                                                                                                  QStringLiteral("-f"), dump});
    for (auto _ : state) {
        createDatabase(QStringLiteral("restored"));
        runProgram(QStringLiteral("pg_restore"),
                   serverArguments(QStringLiteral("restored")) + QStringList{QStringLiteral("--no-owner"), dump});
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const LargeStore::Size size = qEnvironmentVariableIsSet("KELVORA_BENCH_DOCUMENTS")
        ? LargeStore::Size::forDocuments(qEnvironmentVariableIntValue("KELVORA_BENCH_DOCUMENTS"))
        : LargeStore::Size{};
    g_store = LargeStore::build(size);
    startServer();
    std::printf("store: %d items, %d workers, %d documents\n", size.items, size.workers, size.documents);
    benchmark::RegisterBenchmark("BM_Move", BM_Move)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Restore", BM_Restore)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    BenchRatios reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Database::close();
    QSqlDatabase::database(QStringLiteral("admin")).close();
    runScript(QStringLiteral("stop"));

    const double ratio = BenchRatios::ratio(reporter.realNs("BM_Move/iterations:1"),
                                            reporter.realNs("BM_Restore/iterations:1"));
    std::printf("\n");
    if (ratio > 0)
        std::printf("move of %d documents onto a server vs pg_restore of the same data: %.2fx (target <= 2)\n",
                    size.documents, ratio);
    return 0;
}
