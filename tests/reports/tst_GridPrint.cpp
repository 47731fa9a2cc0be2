/*
 * Tests how a grid becomes a printed list: first the arithmetic that spreads the columns over the
 * page, then the whole way from a DataGrid to a report. The second test opens a QueryModel on
 * beszallito, shows it in a grid, checks the columns that GridPrintColumns reads and prints with
 * PrintGrid. A RecordingReportOutput catches the document, whose heads are measured by their
 * rectangles and whose text is read back from a PDF.
 */
#include "reports/RecordingReportOutput.h"
#include "reports/TqrGridPrint.h"
#include "reports/ui/PrintGrid.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

class TestGridPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
    }
    void cleanup() { m_folder.reset(); }

    // Each column's share of the usable width, rounded to the nearest unit
    // with halves to even; the next column 4 units further right.
    void widths_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("lefts");
        // Portrait has 575 units: 100 x 575 / 400 = 143.75 gives 144, and 200 x 575 / 400 = 287.5
        // gives the even 288. The lefts follow from the rounded widths: 0 + 144 + 4 = 148, then
        // 148 + 144 + 4 = 296.
        QTest::newRow("100/100/200 of 400, portrait")
            << QList<int>{100, 100, 200} << 400 << false << QList<int>{144, 144, 288} << QList<int>{0, 148, 296};
        // The wider page changes the widths but not the gap: 210 + 4 = 214 and 214 + 210 + 4 =
        // 428.
        QTest::newRow("landscape") << QList<int>{100, 100, 200} << 400 << true << QList<int>{210, 210, 419}
                                   << QList<int>{0, 214, 428};
        // 575 x 2 / 2300 = 0.5 and 575 x 6 / 2300 = 1.5: halves go to the even neighbour.
        QTest::newRow("halves to even") << QList<int>{2, 6, 10} << 2300 << false << QList<int>{0, 2, 2}
                                        << QList<int>{0, 4, 10};
    }

    void widths()
    {
        QFETCH(QList<int>, columns);
        QFETCH(int, gridWidth);
        QFETCH(bool, landscape);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, lefts);
        const QList<GridPrintPlace> places = TqrGridPrint::places(columns, gridWidth, landscape);
        // A differing size ends the test here, so the loop below cannot index past the expected
        // lists.
        QCOMPARE(places.size(), columns.size());
        for (int i = 0; i < places.size(); ++i) {
            QCOMPARE(places.at(i).width, widths.at(i));
            QCOMPARE(places.at(i).left, lefts.at(i));
        }
    }

    // A grid on screen printed: its columns in display order without the
    // hidden one, at their share of the grid's width, every row, the title
    // and subtitle; the grid's dataset stays open.
    void printsWhatTheGridShows()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        RunSql(QStringLiteral("INSERT INTO beszallito (beszallito_nev, cim_varos, cim_irsz) VALUES "
                              "('Alfa Bt.', 'Győr', '9021'), ('Béta Kft.', 'Pécs', '7621'), ('Rejtett Zrt.', 'Eger', '3300')"));
        QueryModel model;
        model.setSql(QStringLiteral("SELECT beszallito_nev, cim_varos, cim_irsz FROM beszallito ORDER BY beszallito_nev"));
        model.setColumns({{QStringLiteral("beszallito_nev"), QStringLiteral("beszállító")},
                          {QStringLiteral("cim_varos"), QStringLiteral("város")},
                          {QStringLiteral("cim_irsz"), QStringLiteral("irsz.")}});
        model.open();
        DataGrid grid;
        grid.setQueryModel(&model);
        // The three columns add up to the grid's 400 pixels, so their shares are a quarter, a half
        // and a quarter.
        grid.resize(400, 200);
        grid.setColumnWidth(0, 100);
        grid.setColumnWidth(1, 200);
        grid.setColumnWidth(2, 100);
        // Moving a section changes only its place on screen. The logical numbers stay, so column 1
        // is still cim_varos and column 2 still cim_irsz in the calls below.
        grid.horizontalHeader()->moveSection(2, 1); // irsz. now second on screen
        grid.setColumnHidden(1, false);

        const QList<GridPrintColumn> columns = GridPrintColumns(&grid);
        QCOMPARE(columns.size(), 3);
        QCOMPARE(columns.at(0).field, QStringLiteral("beszallito_nev"));
        QCOMPARE(columns.at(1).field, QStringLiteral("cim_irsz"));
        QCOMPARE(columns.at(2).field, QStringLiteral("cim_varos"));
        QCOMPARE(columns.at(2).width, 200);

        // Hiding cim_irsz does not widen the others: shares are still taken of 400, not of the 300
        // left visible, so cim_varos gets 288 units.
        grid.setColumnHidden(2, true);
        // The recorder registers itself when constructed, so it has to exist before PrintGrid is
        // called.
        RecordingReportOutput output;
        PrintGrid(&grid, false, false, QStringLiteral("ABC rendben"), 8, QStringLiteral("Beszállítók"));
        QCOMPARE(output.previewed.size(), 1);
        const ReportDocument& doc = output.previewed.first();
        QCOMPARE(doc.name, QStringLiteral("qrGridPrint"));
        QCOMPARE(doc.orientation, QPageLayout::Portrait);
        // The heads sit where the widths put them: 144 units at 0, 288 at 148.
        const double mm = (210.0 - 20.0) / 575.0;
        // An A4 page is 210 mm wide with 10 mm left free on each side, and the remaining 190 mm
        // carry 575 units. Taking 10 off the left edge and dividing by mm turns a rectangle back
        // into the units of the widths test.
        for (const ReportPageItem& item : doc.pages.first().items) {
            if (item.text == QStringLiteral("beszállító")) {
                QCOMPARE(qRound(item.rect.width() / mm), 144);
                QCOMPARE(qRound((item.rect.left() - 10) / mm), 0);
            } else if (item.text == QStringLiteral("város")) {
                QCOMPARE(qRound(item.rect.width() / mm), 288);
                QCOMPARE(qRound((item.rect.left() - 10) / mm), 148);
            }
        }
        const QString text = PdfText(doc, true);
        for (const char* part : {"Beszállítók", "ABC rendben", "beszállító", "város", "Alfa Bt.", "Béta Kft.",
                                 "Rejtett Zrt.", "Pécs", "qrGridPrint", "oldal: 1"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        QVERIFY(!text.contains(QStringLiteral("7621"))); // the hidden column
        QVERIFY(model.isOpen());
        QCOMPARE(model.rowCount(), 3);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestGridPrint)
#include "tst_GridPrint.moc"
