// "Karbantartás" of Kelvora_Upd on a store of ten years (100,000 items,
// 1,000,000 documents) beside the same steps done by the standard tools on
// a copy of the same folder: the zip command at the archive's compression
// level, and the sqlite3 shell's REINDEX, PRAGMA integrity_check and
// VACUUM, each a run of its own. Also the largest the rollback journal
// grew in either, and the phases the tool showed with their times.
// Target: the whole run within 1.3x of the sum of the tools' steps.
//
// KELVORA_BENCH_DOCUMENTS sets the size of the store (1,000,000 when
// unset); KELVORA_BENCH_CACHE keeps the generated store between runs.
#include "BenchRatios.h"
#include "LargeStore.h"

#include "base/Prompter.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceProgress.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// The messages of the run: its final report is expected, anything else is
// printed.
class CountingPrompter : public Prompter
{
public:
    PromptAnswer ask(const Prompt& p) override
    {
        ++asked;
        std::fprintf(stderr, "message: %s\n", qPrintable(QString(p.text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        return {true, p.value};
    }
    int asked = 0;
};

// Every phase the tool names, with when it began; how often the bar moved
// and whether a time left was given.
class RecordingProgress : public MaintenanceProgress
{
public:
    struct Phase {
        QString name;
        double startSeconds = 0;
        int moves = 0;
        bool estimated = false;
    };
    RecordingProgress() { m_clock.start(); }
    std::vector<Phase> phases;

protected:
    void showStatus(const QString& text) override
    {
        if (!text.isEmpty())
            phases.push_back({text, m_clock.elapsed() / 1000.0, 0, false});
    }
    void showProgress(int, int) override
    {
        if (phases.empty())
            return;
        ++phases.back().moves;
        phases.back().estimated = phases.back().estimated || !remainingText().isEmpty();
    }

private:
    QElapsedTimer m_clock;
};

// The largest size a file reached while watched.
class SizeWatch
{
public:
    explicit SizeWatch(const QString& file)
        : m_file(file)
        , m_thread([this] {
            while (!m_stop) {
                m_largest = std::max<qint64>(m_largest, QFileInfo(m_file).size());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }
    ~SizeWatch() { stop(); }
    qint64 stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_largest;
    }

private:
    QString m_file;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_largest{0};
    std::thread m_thread;
};

QString g_source;   // the generated database file
QString g_work;     // where the copies are made
double g_toolJournalMb = 0;
double g_shellJournalMb = 0;
std::vector<RecordingProgress::Phase> g_phases;
double g_toolSeconds = 0;

QString freshFolder(const QString& name)
{
    const QString folder = QDir(g_work).filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!QFile::copy(g_source, QDir(folder).filePath(Database::fileName()))) {
        std::fprintf(stderr, "cannot copy the store into %s\n", qPrintable(folder));
        std::exit(1);
    }
    return folder;
}

bool runProgram(const QString& program, const QStringList& args, const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAll().constData());
        return false;
    }
    return true;
}

QString shellFolder()
{
    return QDir(g_work).filePath(QStringLiteral("shell"));
}

bool shell(const QString& statement)
{
    const QString db = QDir(shellFolder()).filePath(Database::fileName());
    return runProgram(QStringLiteral("sqlite3"),
                      {db, QStringLiteral(".load ") + QStringLiteral(KELVORA_SQLITE_EXT), statement}, shellFolder());
}

// The tools' steps, one after the other on one copy, as the tool does them.
void zipCommand(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshFolder(QStringLiteral("shell"));
        const QString zip = QDir(g_work).filePath(QStringLiteral("shell.zip"));
        QFile::remove(zip);
        state.ResumeTiming();
        // The archive's level (FolderZip packs at 9).
        if (!runProgram(QStringLiteral("zip"), {QStringLiteral("-9"), QStringLiteral("-q"), QStringLiteral("-r"), zip,
                                                QStringLiteral(".")},
                        folder))
            state.SkipWithError("zip");
    }
}

void shellStep(benchmark::State& state, const char* statement)
{
    const QString journal = QDir(shellFolder()).filePath(Database::fileName() + QStringLiteral("-journal"));
    for (auto _ : state) {
        SizeWatch watch(journal);
        if (!shell(QString::fromLatin1(statement)))
            state.SkipWithError(statement);
        g_shellJournalMb = std::max(g_shellJournalMb, watch.stop() / 1048576.0);
    }
}

void karbantartas(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshFolder(QStringLiteral("tool"));
        const QString archives = QDir(g_work).filePath(QStringLiteral("archives"));
        QDir(archives).removeRecursively();
        QDir().mkpath(archives);
        CountingPrompter prompter;
        Prompter* previous = SetPrompter(&prompter);
        RecordingProgress progress;
        SizeWatch watch(QDir(folder).filePath(Database::fileName() + QStringLiteral("-journal")));
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const MaintenanceActions::Outcome outcome =
            MaintenanceActions::run(MaintenanceActions::Action::Rebuild, folder, archives, progress);
        state.PauseTiming();
        g_toolSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_toolJournalMb = watch.stop() / 1048576.0;
        SetPrompter(previous);
        g_phases = progress.phases;
        if (!outcome.done || prompter.asked != 1)
            state.SkipWithError("the maintenance did not end with its one report");
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int documents = qEnvironmentVariableIsSet("KELVORA_BENCH_DOCUMENTS")
        ? qEnvironmentVariableIntValue("KELVORA_BENCH_DOCUMENTS")
        : 1000000;
    const auto store = LargeStore::build(LargeStore::Size::forDocuments(documents));
    Database::close();
    g_source = QDir(store->path()).filePath(Database::fileName());
    QTemporaryDir work(QDir::current().filePath(QStringLiteral("bench_maintenance-XXXXXX")));
    g_work = work.path();

    benchmark::RegisterBenchmark("tools/zip -9", zipCommand)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("tools/REINDEX", shellStep, "REINDEX")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("tools/integrity_check", shellStep, "PRAGMA integrity_check")
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("tools/VACUUM", shellStep, "VACUUM")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("Karbantartas", karbantartas)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
    BenchRatios reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double tools = 0;
    for (const char* step : {"tools/zip -9", "tools/REINDEX", "tools/integrity_check", "tools/VACUUM"}) {
        const double s = reporter.realNs(std::string(step) + "/iterations:1") / 1e9;
        std::printf("%-24s %7.1f s\n", step, s);
        tools = s > 0 && tools >= 0 ? tools + s : -1;
    }
    std::printf("\nphases of \"Karbantartás\" (seconds from the start; bar moves; time left shown):\n");
    for (size_t i = 0; i < g_phases.size(); ++i) {
        const double end = i + 1 < g_phases.size() ? g_phases[i + 1].startSeconds : g_toolSeconds;
        std::printf("  %7.1f s %6.1f s  %4d  %s  %s\n", g_phases[i].startSeconds, end - g_phases[i].startSeconds,
                    g_phases[i].moves, g_phases[i].estimated ? "yes" : "no ", qPrintable(g_phases[i].name));
    }
    std::printf("\nlargest journal: the tool %.0f MB, the sqlite3 shell's steps %.0f MB; database %.0f MB\n",
                g_toolJournalMb, g_shellJournalMb, QFileInfo(g_source).size() / 1048576.0);
    const double tool = reporter.realNs("Karbantartas/iterations:1") / 1e9;
    if (tool > 0 && tools > 0)
        std::printf("\"Karbantartás\" at %d documents vs the standard tools' steps: %.2fx (%.1f s against %.1f s; "
                    "target <= 1.3)\n",
                    documents, tool / tools, tool, tools);
    return 0;
}
