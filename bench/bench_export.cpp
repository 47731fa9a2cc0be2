// Delimited and worksheet export of 10,000 and 100,000 rows beside the bare
// read of the same rows. Prints the ratio of each export to the read.
#include "export/DelimitedExport.h"
#include "export/TDataToXLS.h"
#include "base/AppPaths.h"
#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Times two file exports against two ways of reading the same rows: values taken from a dataset
// already open, and a query run afresh. main opens a store in a temporary folder and fills it
// before any benchmark starts, since the models query it on first use. The in-memory read and both
// exports share the open models, while the query read makes its own. BenchRatios collects the CPU
// times by run name, and main turns them into ratios once all runs are over.
QString g_out;
std::map<int, std::unique_ptr<QueryModel>> g_models;

// In a table that starts empty the rowids run from 1 without gaps, so the rowid limit is also the
// number of rows returned.
const char* kSql = "SELECT cikkszam, cikkszam_nev, mert, nyilv_ar, keszlet, kiadva, dat_bevizsg, kategoria\n"
                   "FROM cikkszam\nWHERE rowid <= %1\nORDER BY rowid";

void fill(int rows)
{
    // One transaction around all the inserts; otherwise SQLite would commit each row separately.
    WriteTransaction tr;
    QSqlQuery q(Database::connection());
    q.prepare("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, nyilv_ar, keszlet, kiadva, dat_bevizsg, kategoria, "
              "torolve) VALUES (?, ?, ?, ?, ?, ?, ?, ?, False)");
    for (int i = 0; i < rows; ++i) {
        q.addBindValue(QStringLiteral("CIKK-%1").arg(i, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Akkus fúró-csavarozó %1 V, kofferben").arg(i % 97));
        q.addBindValue(i % 3 ? QStringLiteral("db") : QStringLiteral("pár"));
        q.addBindValue(i % 5 ? 64900 + i : 120000 + i);
        q.addBindValue(i % 41);
        // Every seventh row gets a typed null, the others a fraction: row 8 gives 8.5.
        q.addBindValue(i % 7 ? QVariant(i % 13 + 0.5) : QVariant(QMetaType(QMetaType::Double)));
        // Days stop at 28 so that the date is valid in every month: row 30 gives 2024-07-03.
        q.addBindValue(QStringLiteral("2024-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10,
                                                                                               QLatin1Char('0')));
        q.addBindValue(QStringLiteral("GEP"));
        if (!q.exec())
            qFatal("insert failed");
    }
    tr.commit();
}

QueryModel& model(int rows)
{
    // The first request for a size creates an empty pointer, filled in place through the
    // reference. Callers ask for the model before their timed loop, so opening it is not measured.
    auto& m = g_models[rows];
    if (!m) {
        m = std::make_unique<QueryModel>();
        m->setSql(QString::fromLatin1(kSql).arg(rows));
        m->open();
    }
    return *m;
}

// The floor: every value of every row read from the open dataset.
void BM_BareRead(benchmark::State& state)
{
    QueryModel& m = model(int(state.range(0)));
    for (auto _ : state) {
        qint64 sum = 0;
        for (int r = 0; r < m.rowCount(); ++r)
            for (int f = 0; f < m.fieldCount(); ++f) {
                const QVariant v = m.value(r, f);
                // The sum only gives the values a use, so the compiler cannot drop the reads.
                sum += v.typeId();
            }
        benchmark::DoNotOptimize(sum);
    }
}

// The same rows read from the database: running the query and loading them.
void BM_QueryRead(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        // A new model in each iteration, so that no rows loaded earlier are reused.
        QueryModel m;
        m.setSql(QString::fromLatin1(kSql).arg(rows));
        m.open();
        benchmark::DoNotOptimize(m.rowCount());
    }
}

void BM_Delimited(benchmark::State& state)
{
    QueryModel& m = model(int(state.range(0)));
    DelimitedOptions o;
    for (int f = 0; f < m.fieldCount(); ++f)
        o.fields << m.fieldName(f);
    const QString file = g_out + "/out.csv";
    for (auto _ : state)
        WriteDelimitedFile(m, o, file, [](int, int) { return true; });
}

void BM_Worksheet(benchmark::State& state)
{
    QueryModel& m = model(int(state.range(0)));
    const QString file = g_out + "/out.xls";
    for (auto _ : state) {
        TDataToXLS xls;
        xls.DataSet = &m;
        xls.OnProgress = [](int, int) { return true; };
        xls.SaveToFile(file);
    }
}

// The argument is both the row count and the suffix of the run's name, as in "BM_BareRead/10000",
// by which main finds the times.
BENCHMARK(BM_BareRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delimited)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Worksheet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratios can be printed.
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    qputenv("KELVORA_ROOT", root.path().toUtf8());
    AppPaths::locate(QDir(root.path()).filePath("bin/Kelvora"));
    const QString data = QDir(root.path()).filePath("Data");
    QDir().mkpath(data);
    QString error;
    if (!Database::open(data, &error))
        qFatal("%s", qPrintable(error));
    g_out = root.path();
    // Must cover the largest benchmark argument, or that run would get fewer rows than its name
    // says.
    fill(100000);

    benchmark::Initialize(&argc, argv);
    BenchRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios of CPU time (target: each export <= 3x the read)\n");
    // A worksheet holds 65,535 data rows below its title row; beyond them
    // the export stops, so its ratio is taken per row written.
    for (const int n : {10000, 100000}) {
        const std::string arg = "/" + std::to_string(n);
        const double bare = reporter.cpuNs("BM_BareRead" + arg);
        const double query = reporter.cpuNs("BM_QueryRead" + arg);
        for (const char* e : {"BM_Delimited", "BM_Worksheet"}) {
            const bool sheet = std::string(e) == "BM_Worksheet";
            const int written = sheet ? std::min(n, TDataToXLS::MaxRows - 1) : n;
            // Scales the time up to n rows: for 100,000 rows with 65,535 written, by about 1.53.
            // Multiplying the double first avoids an integer division.
            const double t = reporter.cpuNs(std::string(e) + arg) * n / written;
            // A read that failed or was filtered out has time 0, and its ratios are skipped.
            if (bare > 0 && query > 0)
                std::printf("%-10s %6d rows (%6d written): %5.2fx the in-memory read, %5.2fx the query read\n",
                            e + 3, n, written, t / bare, t / query);
        }
    }
    // The models are global, so they are released here, before the database they read from closes.
    g_models.clear();
    Database::close();
    return 0;
}
