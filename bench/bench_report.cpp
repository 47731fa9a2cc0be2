// Rendering a report of 1,000 lines (about 25 pages) to PDF through the
// banded engine, beside the floor: the same texts written to the same
// number of PDF pages with one font, no bands, no formatting. Prints the
// ratio; the target is at most 2x the floor.
//
// The same for the stock list (Trpt_Keszlet) of a store of 100,000 items,
// from its query to the PDF, beside the floor of its own texts.

#include "reports/ReportDefinition.h"
#include "reports/ReportFrame.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/Trpt_Keszlet.h"
#include "store/SqlHelpers.h"
#include "base/AppPaths.h"
#include "store/Database.h"
#include "store/QueryModel.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

// A report whose rows come from a generator query rather than from a table, so the fixture can lay
// it out before the store is filled. The constructor only describes bands and query; rows are read
// once open() is called.
class StockReport : public ReportDefinition
{
public:
    StockReport()
        : ReportDefinition(QStringLiteral("qrBench"), QStringLiteral("Raktári készletek"))
    {
        // Row i=200 has keszlet 7400 % 5000 = 2400, nyilv_ar 1000 + 2600 = 3600, ertek 8,640,000
        // and datum 2024-07-19. The brackets round i % 300 are needed because || binds tighter
        // than % in SQLite.
        dataset().setSql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)\n"
            "SELECT 'CIKK-' || i AS cikkszam, 'Szerszám megnevezése ' || i AS cikkszam_nev, 'db' AS mert, "
            "i * 37 % 5000 AS keszlet, 1000 + i * 13 AS nyilv_ar, (i * 37 % 5000) * (1000 + i * 13) AS ertek, "
            "date('2024-01-01', '+' || (i % 300) || ' days') AS datum FROM n\nORDER BY i;"));
        pageHeader.addLabel(QRectF(0, 0, 100, 7), QStringLiteral("Raktári készletek")).bold().size(14);
        pageHeader.addSystem(QRectF(0, 8, 60, 5), ReportSystemData::PrintDateTime);
        AddOwnerBlock(*this, pageHeader, OwnerAddressForm::A);
        const QStringList heads{"Cikkszám", "Megnevezés", "m.e.", "készlet", "nyilv.ár", "érték", "dátum"};
        // x and w are indexed together with heads and, further down, with fields: all four need
        // the same seven columns in the same order, or the loops read past the arrays. Indexes 3
        // to 5 are the right-aligned number columns.
        const double x[] = {0, 28, 88, 100, 120, 140, 170};
        const double w[] = {27, 59, 11, 18, 18, 28, 20};
        for (int i = 0; i < heads.size(); ++i) {
            ReportElement& e = pageHeader.addLabel(QRectF(x[i], 24, w[i], 5), heads.at(i)).bold();
            if (i >= 3 && i <= 5)
                e.right();
        }
        pageHeader.addLine(QPointF(0, 29.5), QPointF(contentWidth(), 29.5), 0.3);
        pageHeader.height = 31;
        detail.height = 5.8;
        const QStringList fields{"cikkszam", "cikkszam_nev", "mert", "keszlet", "nyilv_ar", "ertek", "datum"};
        for (int i = 0; i < fields.size(); ++i) {
            ReportElement& e = detail.addField(QRectF(x[i], 0.5, w[i], 5), fields.at(i),
                                               i >= 3 && i <= 5 ? QStringLiteral("### ### ##0") : QString());
            if (i >= 3 && i <= 5)
                e.right();
        }
        // Index 5 is ertek, as long as the loop above adds the first elements of this band in the
        // order of fields.
        detail.elements[5].bold();
        summary.height = 8;
        summary.addLabel(QRectF(0, 1, 40, 5), QStringLiteral("Összesen")).bold();
        // The right edge, 120 + 48 = 168, is that of the ertek column, 140 + 28, so the sum stands
        // under its figures.
        summary.addTotal(QRectF(120, 1, 48, 5), ReportAggregate::Sum, QStringLiteral("ertek"),
                         QStringLiteral("### ### ##0")).bold().right();
        AddCommonPageFooter(*this);
    }
};

// 100,000 items, a third of them held by one of 500 workers.
void fillStore()
{
    // One transaction for the three inserts, so that they are committed together instead of one by
    // one.
    ExecSql(QStringLiteral("BEGIN"));
    // Here % is worked out before +, so prices stay between 100 and 90,099: item 100,000 gets 100
    // + 1,300,000 % 90,000 = 40,100. Every 500th item has a stock of 0.
    ExecSql(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, keszlet, nyilv_ar, torolve) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "SELECT printf('C%06d', i), 'Szerszám megnevezése ' || i, 'db', i * 37 % 500, 100 + i * 13 % 90000, False FROM n"));
    ExecSql(QStringLiteral(
        "INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, torolve, csoport) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
        "SELECT 'Dolgozó ' || i, 'D' || i, False, 'N' FROM n"));
    // Steps 1, 4, 7 up to 100,000 give 33,334 rows. Item C001000 goes to worker 1 + 1000 % 500 = 1
    // with a quantity of 1. This relies on the workers above having the keys 1 to 500, and on the
    // same 'C%06d' pattern as the items.
    ExecSql(QStringLiteral(
        "INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 3 FROM n WHERE i < 100000) "
        "SELECT 1 + i % 500, printf('C%06d', i), 1 + i % 4 FROM n"));
    ExecSql(QStringLiteral("COMMIT"));
}

// Holds what the benchmarks share, prepared once outside the timed loops. root is declared first
// and so destroyed last: the folder outlives both reports.
struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<StockReport> report;
    ReportDocument laidOut;
    QVector<QStringList> pageTexts;
    std::unique_ptr<Trpt_Keszlet> keszlet;
    ReportDocument keszletLaidOut;
    QVector<QStringList> keszletTexts;

    Fixture()
    {
        qputenv("KELVORA_ROOT", root.path().toUtf8());
        AppPaths::locate();
        QString error;
        if (!Database::open(root.path(), &error))
            std::fprintf(stderr, "database: %s\n", qPrintable(error));
        report = std::make_unique<StockReport>();
        // Stays open until the end of main: BM_ReportToPdf lays it out again and again without
        // opening it, so opening the query is not in its time.
        report->open();
        laidOut = LayoutReport(*report);
        // The texts are taken from the finished layout, one list per page, so the floor draws the
        // same strings without paying for layout.
        for (int p = 0; p < laidOut.pageCount(); ++p)
            pageTexts << laidOut.pageTexts(p);
        // Must come before the stock list is opened, which would otherwise find no items.
        fillStore();
        keszlet = std::make_unique<Trpt_Keszlet>();
        keszlet->open();
        keszletLaidOut = LayoutReport(*keszlet);
        for (int p = 0; p < keszletLaidOut.pageCount(); ++p)
            keszletTexts << keszletLaidOut.pageTexts(p);
        // Closed again because each pass of BM_KeszletToPdf opens and closes it itself.
        keszlet->close();
    }
};

// Benchmark functions receive only their State, so they reach the fixture through this pointer. It
// points to a local of main and must be set before the benchmarks run.
Fixture* g_fixture = nullptr;

void BM_ReportToPdf(benchmark::State& state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        const ReportDocument doc = LayoutReport(*g_fixture->report);
        // A new buffer for each pass, so bytes is the size of one PDF and not a running sum.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ReportRenderer::writePdf(doc, &buffer);
        bytes = buffer.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages"] = g_fixture->laidOut.pageCount();
    state.counters["kB"] = double(bytes) / 1024;
}

// The floor: the same texts, one font, one after the other down each page.
qint64 plainTextPdf(const ReportDocument& laidOut, const QVector<QStringList>& pageTexts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Set before the painter starts: QPdfWriter applies a layout to the first page only if it is
    // known before painting begins.
    writer.setPageLayout(ReportRenderer::pageLayout(laidOut));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    painter.setFont(font);
    // Device dots per millimetre, used for both axes; at 1200 dpi it is about 47.2.
    const double dotsPerMm = writer.logicalDpiY() / 25.4;
    bool first = true;
    for (const QStringList& texts : pageTexts) {
        // The painter already starts on a first page; a newPage() there would leave it blank and
        // make the page count differ from the report's.
        if (!first)
            writer.newPage();
        first = false;
        int i = 0;
        for (const QString& t : texts) {
            // Columns of 60 texts; i / 60 is meant as an integer division. Text 125 lands in row 5
            // of column 2, at y = 10 + 22.5 = 32.5 mm and x = 10 + 60 = 70 mm.
            const double y = (10 + (i % 60) * 4.5) * dotsPerMm;
            const double x = (10 + (i / 60) * 30) * dotsPerMm;
            painter.drawText(QPointF(x, y), t);
            ++i;
        }
    }
    // Ending the painter finishes the PDF, including its closing tables; the size read before that
    // would be too small.
    painter.end();
    return buffer.size();
}

void runFloor(benchmark::State& state, const ReportDocument& laidOut, const QVector<QStringList>& texts)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = plainTextPdf(laidOut, texts);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages"] = texts.size();
    state.counters["kB"] = double(bytes) / 1024;
}

void BM_PlainTextPdfFloor(benchmark::State& state)
{
    runFloor(state, g_fixture->laidOut, g_fixture->pageTexts);
}

// The stock list of 100,000 items: its query opened, laid out and written.
void BM_KeszletToPdf(benchmark::State& state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        g_fixture->keszlet->open();
        const ReportDocument doc = LayoutReport(*g_fixture->keszlet);
        // The document is rendered after the report is closed, so it must not depend on the open
        // dataset.
        g_fixture->keszlet->close();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ReportRenderer::writePdf(doc, &buffer);
        bytes = buffer.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages"] = g_fixture->keszletLaidOut.pageCount();
    state.counters["kB"] = double(bytes) / 1024;
}

void BM_KeszletPlainTextFloor(benchmark::State& state)
{
    runFloor(state, g_fixture->keszletLaidOut, g_fixture->keszletTexts);
}

// main looks the results up by these function names. Adding Arg() or UseRealTime() appends a
// suffix to the name, and the lookup there has to follow.
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextPdfFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeszletToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeszletPlainTextFloor)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    // Has to precede QGuiApplication, which picks its platform plugin when constructed. A platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Built after the application object, which Qt needs for fonts, and therefore destroyed before
    // it.
    Fixture fixture;
    g_fixture = &fixture;
    std::printf("report: %d rows, %d pages\n", int(fixture.report->dataset().rowCount()), fixture.laidOut.pageCount());
    BenchRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double report = reporter.realNs("BM_ReportToPdf");
    const double floor = reporter.realNs("BM_PlainTextPdfFloor");
    // A benchmark filter on the command line can leave out either side; the ratio is then skipped.
    // A report of 30 ms over a floor of 20 ms prints 1.50x.
    if (report > 0 && floor > 0)
        std::printf("ratio report / floor: %.2fx wall, %.2fx CPU (target <= 2x)\n", report / floor,
                    reporter.cpuNs("BM_ReportToPdf") / reporter.cpuNs("BM_PlainTextPdfFloor"));
    const double keszlet = reporter.realNs("BM_KeszletToPdf");
    const double keszletFloor = reporter.realNs("BM_KeszletPlainTextFloor");
    if (keszlet > 0 && keszletFloor > 0)
        std::printf("ratio Trpt_Keszlet (100,000 items, %d pages) / floor: %.2fx wall, %.2fx CPU (target <= 2x)\n",
                    fixture.keszletLaidOut.pageCount(), keszlet / keszletFloor,
                    reporter.cpuNs("BM_KeszletToPdf") / reporter.cpuNs("BM_KeszletPlainTextFloor"));
    // The report still has its query open, so it is closed before the database; the temporary
    // folder goes afterwards, with the fixture.
    fixture.report->close();
    Database::close();
    return 0;
}
