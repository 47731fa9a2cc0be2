// The two longest reports of a store with ten years of history, laid out a
// page at a time: the movement list of type K for one year
// (TqrMozgasLista) and the stock list of every item (Trpt_Keszlet).
// For each:
// - the peak memory of the whole run to a PDF file (dataset read, pages
//   laid out and written), against 150 MB;
// - the PDF writing (the run to PDF less the layout alone) against the
//   layout alone of the same pages, target <= 2x;
// - beside them, the same laid out whole first and then written;
// - the preview: from the window's start until its first page is shown,
//   against 1 s (the dataset's reading, done before the output choice is
//   asked, printed beside it), and the peak memory with every page of the
//   preview laid out.
//
// Each memory figure comes from a process of its own (the benchmark starts
// itself again on the same store), so that no run inherits another's heap.
//
// Run with QT_QPA_PLATFORM=offscreen and KELVORA_BENCH_CACHE set (the large
// store is built once and copied afterwards). KELVORA_BENCH_DOCUMENTS sets
// the size (1,000,000 when unset).
#include "LargeStore.h"

#include "base/AppPaths.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPreviewLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/TqrMozgasLista.h"
#include "reports/Trpt_Keszlet.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "store/Database.h"
#include "store/QueryModel.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

double peakRssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Lets the peak of what follows be read alone (Linux: "5" resets VmHWM).
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct Case {
    const char* name;
    const char* key; // the benchmarks' name
    std::function<std::unique_ptr<ReportDefinition>()> make;
    std::unique_ptr<ReportDefinition> report; // opened for the timed runs
    int rows = 0;
    int pages = 0;
    double pdfPeakMb = 0;
    double previewPeakMb = 0;
    double openMs = 0;
    double firstPageMs = 0;
    double previewAllMs = 0;
    double packedMb = 0;
    double wholePeakMb = 0;
};

std::vector<Case> g_cases;
QString g_pdf;

std::unique_ptr<ReportDefinition> movementList()
{
    auto r = std::make_unique<TqrMozgasLista>();
    r->select(QStringLiteral("K"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    return r;
}

std::unique_ptr<ReportDefinition> stockList()
{
    return std::make_unique<Trpt_Keszlet>();
}

// The whole run as the program makes it, in a fresh report: memory.
void measurePdf(Case& c)
{
    resetPeak();
    {
        auto report = c.make();
        report->open();
        QString error;
        if (!ReportRenderer::writeReportPdf(*report, g_pdf, &error))
            std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(error));
        report->close();
    }
    c.pdfPeakMb = peakRssMb();
}

// The same laid out whole first, then written (as before the pages were
// streamed): the figure to compare with.
void measureWhole(Case& c)
{
    resetPeak();
    {
        auto report = c.make();
        report->open();
        const ReportDocument doc = LayoutReport(*report);
        if (!ReportRenderer::writePdf(doc, g_pdf))
            std::fprintf(stderr, "%s: the PDF failed\n", c.name);
        report->close();
    }
    c.wholePeakMb = peakRssMb();
}

// The preview window on a fresh report: the first page, then every page.
void measurePreview(Case& c)
{
    resetPeak();
    auto report = c.make();
    QElapsedTimer clock;
    clock.start();
    report->open();
    c.openMs = clock.nsecsElapsed() / 1e6;
    {
        clock.restart();
        ReportPreviewWindow window(*report);
        window.show();
        QCoreApplication::processEvents();
        c.firstPageMs = clock.nsecsElapsed() / 1e6;
        while (!window.pages().isDone())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        c.previewAllMs = clock.nsecsElapsed() / 1e6;
        c.pages = window.pageCount();
        c.packedMb = window.pages().packedBytes() / 1048576.0;
        c.previewPeakMb = peakRssMb();
    }
    report->close();
}

void BM_Layout(benchmark::State& state, Case* c)
{
    int pages = 0;
    for (auto _ : state) {
        ReportPager pager(*c->report);
        ReportPage page;
        while (pager.nextPage(page))
            benchmark::DoNotOptimize(page.items.size());
        pages = pager.pagesGiven();
    }
    state.counters["pages"] = pages;
}

void BM_ToPdf(benchmark::State& state, Case* c)
{
    for (auto _ : state) {
        QString error;
        if (!ReportRenderer::writeReportPdf(*c->report, g_pdf, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["kB"] = double(QFile(g_pdf).size()) / 1024;
}

void BM_WholeToPdf(benchmark::State& state, Case* c)
{
    for (auto _ : state) {
        const ReportDocument doc = LayoutReport(*c->report);
        if (!ReportRenderer::writePdf(doc, g_pdf))
            state.SkipWithError("the PDF failed");
    }
}

// The child's run: one measurement on the store in KELVORA_BENCH_STORE,
// its figures printed on one line for the parent.
int measureAlone(const QString& what)
{
    QString error;
    if (!Database::open(qEnvironmentVariable("KELVORA_BENCH_STORE"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString key = what.section(QLatin1Char(':'), 0, 0);
    Case c{"", "", key == QLatin1String("Mozgas") ? movementList : stockList};
    const double before = peakRssMb();
    g_pdf = QDir::current().filePath(QStringLiteral("alone.pdf"));
    if (what.endsWith(QLatin1String(":pdf")))
        measurePdf(c);
    else if (what.endsWith(QLatin1String(":whole")))
        measureWhole(c);
    else
        measurePreview(c);
    std::printf("figures %.1f %.1f %.1f %.1f %.1f %d %.2f\n", before, c.pdfPeakMb, c.previewPeakMb, c.openMs,
                c.firstPageMs, c.pages, c.packedMb);
    std::printf("all %.1f %.1f\n", c.previewAllMs, c.wholePeakMb);
    QFile::remove(g_pdf);
    Database::close();
    return 0;
}

bool runAlone(Case& c, const QString& dataFolder, const char* what, double* start)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELVORA_BENCH_MEASURE"), QString::fromLatin1(c.key) + QLatin1Char(':') + QLatin1String(what));
    env.insert(QStringLiteral("KELVORA_BENCH_STORE"), dataFolder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return false;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.value(0) == "figures" && f.size() >= 8) {
            *start = f.at(1).toDouble();
            if (qstrcmp(what, "pdf") == 0) {
                c.pdfPeakMb = f.at(2).toDouble();
            } else if (qstrcmp(what, "preview") == 0) {
                c.previewPeakMb = f.at(3).toDouble();
                c.openMs = f.at(4).toDouble();
                c.firstPageMs = f.at(5).toDouble();
                c.pages = f.at(6).toInt();
                c.packedMb = f.at(7).toDouble();
            }
        } else if (f.value(0) == "all" && f.size() >= 2) {
            if (qstrcmp(what, "preview") == 0)
                c.previewAllMs = f.at(1).toDouble();
            if (qstrcmp(what, "whole") == 0)
                c.wholePeakMb = f.value(2).toDouble();
        }
    }
    return true;
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("KELVORA_BENCH_MEASURE"))
        return measureAlone(qEnvironmentVariable("KELVORA_BENCH_MEASURE"));
    benchmark::Initialize(&argc, argv);
    QTemporaryDir root(QDir::current().filePath(QStringLiteral("bench-root-XXXXXX")));
    qputenv("KELVORA_ROOT", root.path().toUtf8());
    AppPaths::locate(QDir(root.path()).filePath(QStringLiteral("bin/Kelvora")));
    g_pdf = root.filePath(QStringLiteral("report.pdf"));
    const int documents = qEnvironmentVariableIsSet("KELVORA_BENCH_DOCUMENTS")
        ? qEnvironmentVariableIntValue("KELVORA_BENCH_DOCUMENTS")
        : 1000000;
    const auto dir = LargeStore::build(LargeStore::Size::forDocuments(documents));

    g_cases.push_back({"TqrMozgasLista (K, 2024)", "Mozgas", movementList});
    g_cases.push_back({"Trpt_Keszlet", "Keszlet", stockList});
    // Memory first, each in a process of its own.
    const QString dataFolder = dir->path();
    Database::close();
    double start = 0;
    for (Case& c : g_cases)
        if (!runAlone(c, dataFolder, "pdf", &start) || !runAlone(c, dataFolder, "preview", &start)
            || !runAlone(c, dataFolder, "whole", &start))
            std::fprintf(stderr, "%s: the measuring process failed\n", c.name);
    QString error;
    if (!Database::open(dataFolder, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (Case& c : g_cases) {
        c.report = c.make();
        c.report->open();
        c.rows = c.report->dataset().rowCount();
        const std::string name = c.key;
        benchmark::RegisterBenchmark(("BM_Layout/" + name).c_str(), BM_Layout, &c)
            ->Unit(benchmark::kMillisecond)->Iterations(2);
        benchmark::RegisterBenchmark(("BM_ToPdf/" + name).c_str(), BM_ToPdf, &c)
            ->Unit(benchmark::kMillisecond)->Iterations(2);
        benchmark::RegisterBenchmark(("BM_WholeToPdf/" + name).c_str(), BM_WholeToPdf, &c)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    BenchRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (Case& c : g_cases) {
        const std::string name = std::string(c.key) + "/iterations:2";
        std::printf("%s: %d rows, %d pages; dataset read in %.0f ms\n", c.name, c.rows, c.pages, c.openMs);
        std::printf("%s: peak memory to PDF %.1f MB, ratio to 150 MB: %.2f (target <= 1); the process before it: "
                    "%.1f MB; laid out whole first: %.1f MB\n",
                    c.name, c.pdfPeakMb, c.pdfPeakMb / 150.0, start, c.wholePeakMb);
        const double whole = reporter.realNs("BM_WholeToPdf/" + std::string(c.key) + "/iterations:1");
        if (whole > 0)
            std::printf("%s: laid out whole first, then written: %.0f ms\n", c.name, whole / 1e6);
        const double layout = reporter.realNs("BM_Layout/" + name);
        const double pdf = reporter.realNs("BM_ToPdf/" + name);
        if (layout > 0 && pdf > 0) {
            std::printf("%s: PDF writing %.0f ms / layout %.0f ms: %.2fx (target <= 2x); the whole run to PDF %.0f ms\n",
                        c.name, (pdf - layout) / 1e6, layout / 1e6, (pdf - layout) / layout, pdf / 1e6);
            std::printf("%s: the same with the dataset's reading counted in the layout: %.2fx\n", c.name,
                        (pdf - layout) / (layout + c.openMs * 1e6));
        }
        std::printf("%s: preview's first page %.0f ms, ratio to 1 s: %.2f (target <= 1); every page %.0f ms, "
                    "peak memory %.1f MB (its pages packed: %.1f MB)\n",
                    c.name, c.firstPageMs, c.firstPageMs / 1000.0, c.previewAllMs, c.previewPeakMb, c.packedMb);
    }
    for (Case& c : g_cases)
        c.report->close();
    Database::close();
    return 0;
}
