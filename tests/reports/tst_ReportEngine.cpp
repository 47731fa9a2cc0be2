/*
 * Lays out small reports over generated SQL rows and checks the pages, either through the
 * document's own texts and rectangles or by reading the written PDF back with pdftotext. Before
 * each test a new folder gets an open database, which supplies the datasets and the owner's data.
 * A test defines a report, sets its options, opens it and then lays it out, sometimes more than
 * once from the same opened report. The last test hands over unopened reports instead, since
 * RunReport does the opening and closing itself. Tests that need pdftotext are skipped where it is
 * missing.
 */
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Services.h"
#include "reports/RecordingReportOutput.h"
#include "reports/ReportCsvExport.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportFrame.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPreviewLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "support/PdfWords.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// n numbered rows, ten to a group, with a value of i * 1000.
QString numbersSql(int n)
{
    // The integer division changes group after each tenth row: rows 1 to 10 give 0, row 11 gives
    // 1, row 120 gives 11. The recursion emits its first row before it looks at the limit, so n =
    // 0 still yields one row.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
                          "SELECT i, (i - 1) / 10 AS csoport, 'tétel ' || i AS nev, i * 1000 AS ertek FROM n\n"
                          "ORDER BY i;")
        .arg(n);
}

// A catalogue-like report: header with the owner, groups with totals,
// summary and the common footer.
class NumbersReport : public ReportDefinition
{
public:
    explicit NumbersReport(int rows)
        : ReportDefinition(QStringLiteral("qrSzamok"), QStringLiteral("Számok listája"))
    {
        dataset().setSql(numbersSql(rows));
        pageHeader.addLabel(QRectF(0, 0, 80, 6), QStringLiteral("Számok fejléce")).bold().size(12);
        AddOwnerBlock(*this, pageHeader, OwnerAddressForm::A);
        Group& g = addGroup(QStringLiteral("csoport"));
        g.header.height = 6;
        g.header.addExpression(QRectF(0, 1, 80, 5), [](const ReportContext& c) {
            return QStringLiteral("csoport ") + c.text(QStringLiteral("csoport"));
        });
        // The footer holds nothing but the total, so in the page texts the sum stands directly
        // before the next group's header unless a page ends there. groupsTotalsAndPages relies on
        // this.
        g.footer.height = 6;
        g.footer.addTotal(QRectF(100, 1, 40, 5), ReportAggregate::Sum, QStringLiteral("ertek"), QStringLiteral("### ### ##0"))
            .right().named(QStringLiteral("QRGroupSum"));
        detail.height = 5;
        // Leading zeros make row numbers recognisable among the other texts. A value such as 1 000
        // is five characters long too, but its space keeps it from parsing as a number.
        detail.addField(QRectF(0, 0, 20, 5), QStringLiteral("i"), QStringLiteral("00000"));
        detail.addField(QRectF(25, 0, 60, 5), QStringLiteral("nev"));
        detail.addField(QRectF(100, 0, 40, 5), QStringLiteral("ertek"), QStringLiteral("### ### ##0")).right();
        summary.height = 8;
        summary.addExpression(QRectF(0, 1, 100, 5), [](const ReportContext& c) {
            return QStringLiteral("Összesen ") + QString::number(c.count()) + QStringLiteral(" sor");
        });
        summary.addTotal(QRectF(100, 1, 40, 5), ReportAggregate::Sum, QStringLiteral("ertek"), QStringLiteral("### ### ##0"))
            .right();
        AddCommonPageFooter(*this);
    }
};

}

class TestReportEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each test function and each data row, so a case that rewrites the
    // owner table does not disturb the next. When the QVERIFY fails, the test function is not run.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        // The maker's address the footer prints is the installation's setting.
        AppPaths::ini().writeString(QStringLiteral("Kapcsolat"), QStringLiteral("Honlap"), QStringLiteral("www.varnelt.hu"));
    }
    void cleanup() { m_folder.reset(); }

    void reportWithoutRowsPrintsHeaderAndFooter()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        // The row count does not matter, as the next line replaces the SQL. The substitute must
        // keep the four column names, which the fields and totals look up; WHERE 1 = 0 takes away
        // its only row.
        NumbersReport report(1);
        report.dataset().setSql(QStringLiteral("SELECT 1 AS i, 0 AS csoport, '' AS nev, 0 AS ertek WHERE 1 = 0"));
        report.open();
        const ReportDocument doc = LayoutReport(report, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        QCOMPARE(doc.pageCount(), 1);
        const QString text = PdfText(doc);
        for (const char* part : {"Számok fejléce", "Saját cég neve", "oldal: 1", "Kelvora", "www.varnelt.hu",
                                 "Számok listája", "2024.03.05 14:07:09", "qrSzamok", "Összesen 0 sor"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        // Without rows there is no group, so no group header may print, while the summary still
        // appears with a count of 0.
        QVERIFY(!text.contains(QStringLiteral("csoport ")));
    }

    void ownerAddressForms_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("cim");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("absent");
        const QString street = QStringLiteral("Fő utca 1.");
        QTest::newRow("A: town and street") << int(OwnerAddressForm::A) << street
                                            << QStringList{QStringLiteral("Győr"), street}
                                            << QStringList{QStringLiteral("9021 Győr")};
        QTest::newRow("B: one line") << int(OwnerAddressForm::B) << street
                                     << QStringList{QStringLiteral("9021 Győr, Fő utca 1.")} << QStringList{};
        QTest::newRow("C: one line") << int(OwnerAddressForm::C) << street
                                     << QStringList{QStringLiteral("9021 Győr, Fő utca 1.")} << QStringList{};
        // The empty cim is stored as NULL. The comma after the town stays although nothing follows
        // it.
        QTest::newRow("C: missing street") << int(OwnerAddressForm::C) << QString()
                                           << QStringList{QStringLiteral("9021 Győr,")} << QStringList{};
        QTest::newRow("postcode, town") << int(OwnerAddressForm::PostcodeTown) << street
                                        << QStringList{QStringLiteral("9021, Győr"), street}
                                        << QStringList{QStringLiteral("9021 Győr")};
    }

    void ownerAddressForms()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        QFETCH(int, form);
        QFETCH(QString, cim);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        RunSql(QStringLiteral("UPDATE tulajdonos SET tulajdonos = ?, irsz = ?, varos = ?, cim = ?, telefon = ?"),
               {QStringLiteral("Szerszám Kft."), QStringLiteral("9021"), QStringLiteral("Győr"),
                cim.isEmpty() ? QVariant() : QVariant(cim), QStringLiteral("+36 96 123 456")});
        ReportDefinition report(QStringLiteral("qrProba"));
        report.dataset().setSql(QStringLiteral("SELECT 1 AS x"));
        AddOwnerBlock(report, report.pageHeader, OwnerAddressForm(form));
        report.open();
        const QString text = PdfText(LayoutReport(report));
        // An expected text must equal a whole printed line: "9021 Győr," would otherwise also be
        // found inside "9021 Győr, Fő utca 1.". The absent texts are searched for in the whole
        // text, so even part of a line counts against them.
        const QStringList printed = text.split(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("Szerszám Kft.")));
        QVERIFY(text.contains(QStringLiteral("+36 96 123 456")));
        for (const QString& line : lines)
            QVERIFY2(printed.contains(line), qPrintable(line + QStringLiteral(" in ") + text));
        for (const QString& line : absent)
            QVERIFY2(!text.contains(line), qPrintable(line));
    }

    void groupsTotalsAndPages()
    {
        // The detail bands alone take 120 × 5 = 600 of height against a page of 297, so the report
        // must break across pages.
        NumbersReport report(120);
        report.open();
        const ReportDocument doc = LayoutReport(report);
        QVERIFY(doc.pageCount() >= 2);
        QStringList all;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList texts = doc.pageTexts(p);
            QVERIFY2(texts.contains(QStringLiteral("Számok fejléce")), "page header on every page");
            QVERIFY2(texts.contains(QStringLiteral("oldal: %1").arg(p + 1)), "page number on every page");
            all << texts;
        }
        // Every row once, in order; a group header before each tenth row.
        int lastRow = 0;
        for (const QString& t : all) {
            bool ok = false;
            // toInt fails on letters and spaces, and the length check drops other plain numbers,
            // so only the padded row numbers remain. Comparing with lastRow + 1 finds a missing,
            // repeated or misplaced row.
            const int n = t.toInt(&ok);
            if (ok && t.size() == 5) {
                QCOMPARE(n, lastRow + 1);
                lastRow = n;
            }
        }
        QCOMPARE(lastRow, 120);
        // The list compares whole texts, so "csoport 1" is not mixed up with "csoport 11", the
        // group of row 120.
        QCOMPARE(all.count(QStringLiteral("csoport 0")), 1);
        QCOMPARE(all.count(QStringLiteral("csoport 11")), 1);
        // Group footer of the first ten rows, then the next group's header.
        const qsizetype second = all.indexOf(QStringLiteral("csoport 1"));
        // This holds while the first two groups meet on one page; a page break between them would
        // put footer and header texts here.
        QCOMPARE(all.at(second + 1), QStringLiteral("00011"));
        QCOMPARE(all.at(second - 1), QStringLiteral("55 000"));
        // Group of rows 1..10: 55 000; the whole: 7 260 000, on the last page.
        QVERIFY(doc.pageTexts(doc.pageCount() - 1).contains(QStringLiteral("7 260 000")));
        QVERIFY(doc.pageTexts(doc.pageCount() - 1).contains(QStringLiteral("Összesen 120 sor")));
        // Nothing runs into the page footer.
        const double footerTop = 297 - report.margins.bottom() - report.pageFooter.height;
        for (const ReportPage& page : doc.pages)
            for (const ReportPageItem& item : page.items)
                if (item.text.size() == 5 && item.text.toInt() > 0)
                    QVERIFY(item.rect.bottom() <= footerTop + 0.01);
    }

    // A report written page by page as it is laid out (straight to the PDF,
    // or through the preview's packed pages) reads page for page as the
    // report laid out whole: rows, group totals, page numbers, summary.
    void streamedPagesMatchWholeLayout_data()
    {
        QTest::addColumn<bool>("groupPerPage");
        QTest::newRow("flowing groups") << false;
        QTest::newRow("a page per group") << true;
    }

    void streamedPagesMatchWholeLayout()
    {
        REQUIRE_HOST_READER("pdftotext");
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        QFETCH(bool, groupPerPage);
        NumbersReport report(400);
        report.groups.first().newPage = groupPerPage;
        report.open();
        // All three outputs get the same time. With the current time instead, the footers could
        // differ by a second and the pages would not compare equal.
        const QDateTime printed(QDate(2024, 3, 5), QTime(14, 7, 9));
        const ReportDocument whole = LayoutReport(report, printed);
        // 400 rows make 40 groups, so a page for each group needs at least 40 pages.
        QVERIFY(whole.pageCount() >= (groupPerPage ? 40 : 8));
        QTemporaryDir dir;
        const QString streamedFile = dir.filePath(QStringLiteral("streamed.pdf"));
        QVERIFY(ReportRenderer::writeReportPdf(report, streamedFile, nullptr, printed));
        // The order matters: start must leave at least one page to show, writePdf then runs before
        // finish, and the page count is compared only after finish.
        ReportPreviewLayout preview(report, nullptr, printed);
        preview.start();
        QVERIFY(preview.pageCount() >= 1);
        const QString previewFile = dir.filePath(QStringLiteral("preview.pdf"));
        QVERIFY(preview.writePdf(previewFile));
        QVERIFY(preview.finish());
        QCOMPARE(preview.pageCount(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p) {
            QStringList shown;
            for (const ReportPageItem& item : preview.page(p).items)
                if (item.kind == ReportPageItem::Text)
                    shown << item.text;
            QCOMPARE(shown, whole.pageTexts(p));
        }

        const QStringList expected = PdfText(whole).split(QLatin1Char('\f'));
        const QStringList streamed = PdfFileText(streamedFile).split(QLatin1Char('\f'));
        const QStringList previewed = PdfFileText(previewFile).split(QLatin1Char('\f'));
        QCOMPARE(expected.size(), whole.pageCount() + 1); // a form feed ends every page
        QCOMPARE(streamed.size(), expected.size());
        QCOMPARE(previewed.size(), expected.size());
        for (int p = 0; p < whole.pageCount(); ++p) {
            QCOMPARE(streamed.at(p), expected.at(p));
            QCOMPARE(previewed.at(p), expected.at(p));
            // The newline ends the number, so page 1 is not satisfied by "oldal: 10".
            QVERIFY2(expected.at(p).contains(QStringLiteral("oldal: %1\n").arg(p + 1)), qPrintable(expected.at(p)));
        }
        const QString last = expected.at(whole.pageCount() - 1);
        QVERIFY(last.contains(QStringLiteral("Összesen 400 sor")));
        // The sum of 1 to 400 is 400 × 401 / 2 = 80 200, times 1000.
        QVERIFY(last.contains(QStringLiteral("80 200 000")));
        QVERIFY(expected.join(QString()).contains(QStringLiteral("55 000")));
    }

    // Every line of the PDF reads back as it was laid out, accents and all,
    // and stands where the layout put it: left, right and centred, in plain
    // and bold, underlined, beside lines and shapes, and Greek, which a Latin
    // font's own glyphs may not give.
    void pdfTextReadsBackWhereLaidOut()
    {
        REQUIRE_HOST_READER("pdftotext");
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        ReportDefinition report(QStringLiteral("qrBetuk"));
        report.dataset().setSql(QStringLiteral(
            "SELECT 'Árvíztűrő tükörfúrógép' AS nev, 1234567.5 AS ertek UNION ALL\n"
            "SELECT 'ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP', 0.25 UNION ALL\n"
            "SELECT 'őű „idéző” – 5 € … AV To', -42 UNION ALL\n"
            "SELECT 'Ωmega Δelta', 7"));
        // The texts fill 0 to 5 and 6 to 11 of the band, with the line at 5.5 between them. Their
        // boxes must not overlap, because words are assigned to items by position below.
        report.detail.height = 12;
        report.detail.addField(QRectF(0, 0, 70, 5), QStringLiteral("nev"));
        report.detail.addLine(QPointF(0, 5.5), QPointF(180, 5.5));
        report.detail.addField(QRectF(75, 0, 40, 5), QStringLiteral("ertek"), QStringLiteral("### ### ##0.00")).right();
        report.detail.addField(QRectF(120, 0, 60, 5), QStringLiteral("nev")).center().bold();
        report.detail.addShape(QRectF(0, 6, 30, 5)).fill(Qt::lightGray);
        report.detail.addField(QRectF(35, 6, 80, 5), QStringLiteral("nev")).italic();
        ReportElement& underlined = report.detail.addLabel(QRectF(120, 6, 60, 5), QStringLiteral("Aláhúzott Őrség"));
        underlined.font.underline = true;
        report.open();
        const ReportDocument doc = LayoutReport(report);
        QCOMPARE(doc.pageCount(), 1);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("betuk.pdf"));
        QVERIFY(ReportRenderer::writePdf(doc, file));
        const QList<QList<PdfWord>> pages = PdfWords(file);
        QCOMPARE(pages.size(), 1);
        // The word boxes are in points and the layout in millimetres, about 2.835 points to each.
        const double ptPerMm = 72 / 25.4;
        int checked = 0;
        for (const ReportPageItem& item : doc.pages.first().items) {
            if (item.kind != ReportPageItem::Text)
                continue;
            QVERIFY(item.advance >= 0);
            const double width = item.advance * 25.4 / ReportMeasureDpi;
            // The expected start of the text follows from its alignment. With a width of 20, text
            // in a box from 75 to 115 starts at 75 when left-aligned, at 95 when right-aligned and
            // at 85 when centred.
            double left = item.rect.left();
            if (item.alignment & Qt::AlignRight)
                left = item.rect.right() - width;
            else if (item.alignment & Qt::AlignHCenter)
                left += (item.rect.width() - width) / 2;
            // A word belongs to the item whose rectangle holds its centre, so a glyph box reaching
            // slightly over the edge does not lose the word.
            QList<PdfWord> words;
            for (const PdfWord& w : pages.first())
                if (item.rect.contains(QPointF(w.box.center().x() / ptPerMm, w.box.center().y() / ptPerMm)))
                    words << w;
            // The order in which the words were read is not relied on. Sorting by the left edge is
            // enough because each item here is a single line.
            std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
            QStringList read;
            for (const PdfWord& w : words)
                read << w.text;
            QCOMPARE(read.join(QLatin1Char(' ')), item.text);
            // The comparison above ends the test when no word was found, since no item text here
            // is empty, so first() and last() have an element to return.
            QVERIFY2(qAbs(words.first().box.left() / ptPerMm - left) < 0.05, qPrintable(item.text));
            QVERIFY2(qAbs(words.last().box.right() / ptPerMm - (left + width)) < 0.05, qPrintable(item.text));
            ++checked;
        }
        // Four rows with five texts each: nev three times, ertek and the label. Without this
        // count, a page with no text items would pass the loop unchecked.
        QCOMPARE(checked, 4 * 5);
        QVERIFY(PdfFileText(file).contains(QStringLiteral("Árvíztűrő tükörfúrógép")));
    }

    void newspaperColumnsAndGrowingBands()
    {
        ReportDefinition report(QStringLiteral("qrHasab"));
        report.dataset().setSql(numbersSql(300));
        report.columns = 3;
        report.detail.height = 5;
        report.detail.addField(QRectF(0, 0, 20, 5), QStringLiteral("i"), QStringLiteral("00000"));
        report.open();
        const ReportDocument columns = LayoutReport(report);
        report.columns = 1;
        const ReportDocument single = LayoutReport(report);
        // Adding 2 before the integer division rounds up: 6 single-column pages become 2, and 7
        // become (7 + 2) / 3 = 3.
        QCOMPARE(columns.pageCount(), (single.pageCount() + 2) / 3);
        QSet<int> lefts;
        for (const ReportPageItem& item : columns.pages.first().items)
            lefts.insert(int(item.rect.left()));
        QCOMPARE(lefts.size(), 3);

        // A wrapping element makes its band grow; a band suppressed for a
        // row takes no room.
        ReportDefinition grow(QStringLiteral("qrNo"));
        grow.dataset().setSql(QStringLiteral("SELECT 1 AS i, 'rövid' AS t UNION ALL SELECT 2, 'hosszú szöveg, amely "
                                             "több sorba törik, mert nem fér el a keskeny mezőben' UNION ALL "
                                             "SELECT 3, 'kimarad' UNION ALL SELECT 4, 'utolsó' ORDER BY 1"));
        grow.detail.height = 5;
        grow.detail.canGrow = true;
        grow.detail.printIf = [](const ReportContext& c) { return c.value(QStringLiteral("i")).toInt() != 3; };
        grow.detail.addField(QRectF(0, 0, 30, 5), QStringLiteral("t")).wrap();
        grow.open();
        const ReportDocument doc = LayoutReport(grow);
        QVector<double> tops;
        QStringList texts;
        for (const ReportPageItem& item : doc.pages.first().items) {
            tops << item.rect.top();
            texts << item.text;
        }
        QVERIFY(!texts.contains(QStringLiteral("kimarad")));
        QVERIFY(texts.size() >= 5); // the long text took at least three lines
        const int last = int(texts.indexOf(QStringLiteral("utolsó")));
        // Besides the first and last rows, texts holds only the wrapped lines, hence size - 2.
        // With three of them the last row must start at least 5 + 3 × 3 = 14 below the first.
        QVERIFY(tops.at(last) >= tops.at(0) + 5 + (texts.size() - 2) * 3.0);
        for (int i = 1; i < tops.size(); ++i)
            QVERIFY(tops.at(i) > tops.at(i - 1));
    }

    void runOrderChoicesAndClosing()
    {
        RecordingReportOutput output;
        QueryModel* exported = nullptr;
        QString suggested;
        int exportedRows = -1;
        // The rows are counted inside the callback because the report is closed by the time
        // RunReport returns. The pointer only shows that the call happened: after the loop its
        // report is gone, so it must not be followed.
        services().reportCsvExporter = [&](QueryModel& data, const QString& file) {
            exported = &data;
            exportedRows = data.rowCount();
            suggested = file;
        };
        // Each answer gets a fresh report. Together the four runs give one preview, one print and
        // an export. Whatever the answer, RunReport returns it and leaves the report and its owner
        // lookup closed.
        for (int choice : {0, 1, 2, -1}) {
            NumbersReport report(12);
            output.choice = choice;
            QCOMPARE(RunReport(report), choice);
            QVERIFY(!report.isOpen());
            QVERIFY(!report.lookup(OwnerLookupName())->isOpen());
        }
        QCOMPARE(output.choiceAsked, 4);
        QCOMPARE(output.previewed.size(), 1);
        QCOMPARE(output.printed.size(), 1);
        QCOMPARE(output.printedOn, QStringList{QString()});
        QVERIFY(output.previewed.first().pageTexts(0).contains(QStringLiteral("Számok fejléce")));
        QVERIFY(exported);
        QCOMPARE(exportedRows, 12);
        QVERIFY(suggested.endsWith(QStringLiteral("File001.csv")));
        // The exporter refers to locals of this function, so it is taken out while they still
        // exist.
        services().reportCsvExporter = nullptr;

        // A failing query is reported; the owner table opened before it is
        // closed again and nothing is shown.
        ScriptedPrompter prompter;
        prompter.expectError(QStringLiteral("nincs_ilyen"));
        NumbersReport broken(5);
        broken.dataset().setSql(QStringLiteral("SELECT * FROM nincs_ilyen"));
        // The loop left choice at -1, which RunReport would return anyway. With 0 set here, the -1
        // below can only come from the failed query.
        output.choice = 0;
        QCOMPARE(RunReport(broken), -1);
        QVERIFY(!broken.isOpen());
        QCOMPARE(output.previewed.size(), 1);
        QVERIFY(prompter.verify());
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestReportEngine)
#include "tst_ReportEngine.moc"
