/*
 * Checks what the label printing paths produce: CSV, DYMO batch lines, Zebra jobs, DYMO labels and
 * the label sheet. Each test starts with a new folder, an empty item table and a known owner name,
 * then adds items whose label counts decide what is printed. For a sheet, fillLabelTable() has to
 * run before the report is opened; the report is then laid out and inspected directly or written
 * as a PDF. Python, pdftotext and a barcode reader serve as independent judges of the results.
 */
#include "labels/DymoBatch.h"
#include "labels/DymoLabelReport.h"
#include "labels/LabelCounts.h"
#include "labels/LabelCsv.h"
#include "labels/LabelJobs.h"
#include "labels/LabelSettings.h"
#include "labels/LabelSheet.h"
#include "labels/TqrCimkeC.h"
#include "labels/ZebraJob.h"
#include "base/CodePage.h"
#include "base/IniFile.h"
#include "base/TextHelpers.h"
#include "reports/Code128.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportRun.h"
#include "reports/RecordingReportOutput.h"
#include "support/PdfWords.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"
#include "LabelTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>

namespace {

// Splits a command line the way a Windows program's runtime does for the
// plain cases a batch line holds (quoted arguments, no escapes), after the
// batch file has turned "%%" back into "%".
QStringList WindowsArguments(QByteArray line)
{
    // The batch file handles percent signs before the program sees its arguments, so this comes
    // before the splitting.
    line.replace("%%", "%");
    QStringList args;
    QByteArray current;
    // "any" records that an argument has begun, even an empty one: "" in quotes gives an empty
    // argument, while several blanks in a row give none.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                args << QString::fromLatin1(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last argument has no blank after it and is added here. Latin-1 maps each byte to one
    // character, so bytes of code page 852 can be compared unchanged.
    if (any)
        args << QString::fromLatin1(current);
    return args;
}

// Looks only among the items to print, so a deleted item is not found. An unknown number gives an
// empty item, not an error.
LabelCounts::Item FindItem(const QString& cikkszam)
{
    for (const LabelCounts::Item& item : LabelCounts::itemsToPrint())
        if (item.cikkszam() == cikkszam)
            return item;
    return {};
}

}

class TestLabelOutputs : public QObject
{
    Q_OBJECT

private:
    // Created in init() and deleted in cleanup(), which Qt Test calls around each test and each
    // data row, so no database or file is carried over.
    TestFolder* m_folder = nullptr;

private Q_SLOTS:
    void init()
    {
        m_folder = new TestFolder;
        QVERIFY(m_folder->openDatabase());
        // The tests compare totals over the whole table, so it must start empty.
        ExecSql(QStringLiteral("DELETE FROM cikkszam"));
        // The owner name is printed on labels, and several expected texts below contain it.
        SetOwnerName(QStringLiteral("Szerszám Kft."));
    }
    void cleanup()
    {
        delete m_folder;
        m_folder = nullptr;
    }

    void code128SymbolTableIsSound()
    {
        QSet<QString> seen;
        // The 107 symbols are the values 0 to 102, three start symbols and the stop symbol 106,
        // which has one more bar and so 13 modules instead of 11.
        for (int v = 0; v < 107; ++v) {
            const QString p = Code128::pattern(v);
            int modules = 0, bars = 0;
            for (int i = 0; i < p.size(); ++i) {
                modules += p.at(i).digitValue();
                // The digits are widths that alternate between bar and space, starting with a bar,
                // so the even positions are the bars.
                if (i % 2 == 0)
                    bars += p.at(i).digitValue();
            }
            QCOMPARE(modules, v == 106 ? 13 : 11);
            QCOMPARE(bars % 2, 0); // the bars of every symbol take an even number of modules
            QVERIFY2(!seen.contains(p), qPrintable(QString::number(v)));
            seen.insert(p);
        }
        // Set A with its check character: start A, "A" (33), "1" (17); (103 + 33 + 2*17) % 103 = 67.
        QCOMPARE(Code128::symbols(QStringLiteral("A1")), (QList<int>{103, 33, 17, 67, 106}));
        // A small letter is shifted into set B for that one character, not
        // drawn as another character of set A.
        QCOMPARE(Code128::symbols(QStringLiteral("Ab")).mid(0, 4), (QList<int>{103, 33, 98, 66}));
        // An empty text draws nothing, not a start and stop with no content.
        QVERIFY(Code128::modules(QString()).isEmpty());
    }

    void settingsSectionsAndDefaults()
    {
        const QString iniFile = m_folder->path(QStringLiteral("labels.ini"));
        QFile f(iniFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // "BarCode" and "Barcode" are one section; "Barcoode" is another.
        f.write("[BARCODE]\r\nVK_Top=12,5\r\nVK_Column=3\r\n[Barcode]\r\nVK_Hanyadik=7\r\n[Barcoode]\r\nVK_Size=12\r\n"
                "[Dymo]\r\nFile=/nincs/ilyen.lwl\r\nkategoria=1\r\n[Label]\r\nl2Top=50\r\nl5Left=28\r\nl5Top=125\r\n");
        f.close();
        IniFile ini(iniFile);
        LabelSettings s;
        s.load(ini, m_folder->root());
        QCOMPARE(s.top, 12.5);
        QCOMPARE(s.columns, 3);
        // The 7 stands under a second heading of the same section and is not picked up, so the
        // position stays 1.
        QCOMPARE(s.hanyadik, 1);
        QCOMPARE(s.fontSize, 12);
        QCOMPARE(s.left, 10.0);
        QVERIFY(s.file.isEmpty()); // a missing template is dropped
        QVERIFY(s.used[int(LabelField::Kategoria)]);
        QVERIFY(s.used[int(LabelField::Cikkszam)]);
        // Stored positions are kept; the others are the new file's layout.
        QCOMPARE(s.texts[1], QPoint(8, 50));
        QCOMPARE(s.texts[4], QPoint(28, 125));
        QCOMPARE(s.texts[3], QPoint(8, 65));
        // The sheet test further down relies on this default when it works out where the bars
        // start.
        QCOMPARE(s.barcode, QPoint(0, 4));

        s.texts[2] = QPoint(40, 60);
        s.left = 7.5;
        s.hanyadik = 5;
        s.save(ini);
        LabelSettings again;
        // A new IniFile on the same path shows that the values reached the file and not just the
        // object in memory.
        again.load(IniFile(iniFile), m_folder->root());
        QCOMPARE(again.texts[2], QPoint(40, 60));
        QCOMPARE(again.left, 7.5);
        QCOMPARE(again.hanyadik, 5);
        QCOMPARE(again.barcodeType, 14);
    }

    void sizeLine_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("expected");
        // A4 less two margins of 10 mm is 190 x 277 mm: 190 / 4 = 47.5 wide, and 277 / 30 = 9.23
        // gives 9 whole rows, so 9 * 4 = 36.
        QTest::newRow("defaults") << 10.0 << 4 << "30" << "47.50 x 30: 36 pcs";
        // Zero columns or zero height give zero labels instead of a division by zero.
        QTest::newRow("no columns") << 10.0 << 0 << "30" << "0.00 x 30: 0 pcs";
        QTest::newRow("no height") << 10.0 << 4 << "0" << "47.50 x 0: 0 pcs";
        // 277 / 37 = 7.49 rows, 2 columns of 95 mm.
        QTest::newRow("two columns") << 10.0 << 2 << "37" << "95.00 x 37: 14 pcs";
    }
    void sizeLine()
    {
        QFETCH(double, left);
        QFETCH(int, columns);
        QFETCH(QString, height);
        QFETCH(QString, expected);
        // The height goes in twice: the text is shown as it was typed, the number is used for
        // counting.
        QCOMPARE(LabelSheet::sizeLine(left, 10, columns, height, TextToFloat(height), QLatin1Char('.')), expected);
    }

    // Sends the same item through CSV, DYMO batch and Zebra. The CSV repeats its line for each
    // label, while the other two write it once with a number of copies.
    void oneItemThreeLabelsEverywhere()
    {
        AddLabelItem(QStringLiteral("CS-100"), QStringLiteral("Csavarhúzó"), 3, 1500, QStringLiteral("KÉZI"));
        AddLabelItem(QStringLiteral("TOROLT"), QStringLiteral("Törölt"), 2, 0, QString(), true);
        AddLabelItem(QStringLiteral("NULLA"), QStringLiteral("Nincs címke"), 0);
        // The total includes the deleted item, 3 + 2 + 0 = 5, although itemsToPrint() leaves it
        // out. It is therefore not the number of labels these outputs print.
        QCOMPARE(LabelCounts::total(), 5);

        LabelSettings s;
        s.printer = QStringLiteral("DYMO LabelWriter 450");
        s.file = QStringLiteral("C:/Kelvora/cimke.lwl");
        // Switches the price on, so "brutto" appears in the CSV. The category stays off, and
        // "KÉZI" must not show up.
        s.used[int(LabelField::Ar)] = true;
        const QList<LabelCounts::Item> items = LabelCounts::itemsToPrint();
        QCOMPARE(items.size(), 1); // the deleted item is left out

        const QByteArray csv = LabelCsv::content(s, items, LabelCounts::ownerName());
        QCOMPARE(csv, QByteArray("cikkszam;cikkszam_nev;brutto;tulajdonos;\r\n")
                          + CodePage::toCp1250(QStringLiteral("CS-100;Csavarhúzó;1500;Szerszám Kft.;\r\n")).repeated(3));

        const QByteArray bat = DymoBatch::batch(s, items, LabelCounts::ownerName());
        QCOMPARE(bat.count("\r\n"), 1);
        QVERIFY(bat.startsWith("printlabel /printer \"DYMO LabelWriter 450\" /tray 0 /copies 3 /objdata \"cikkszam=CS-100\" "));
        // The path may be written with the separators of the platform, so both forms pass.
        QVERIFY(bat.endsWith(" \"C:\\Kelvora\\cimke.lwl\"\r\n") || bat.endsWith(" \"C:/Kelvora/cimke.lwl\"\r\n"));

        // Placeholders match whatever their case, and an unknown one such as [nincs] stays as it
        // is. The closing P line carries the label count.
        const QByteArray job = ZebraJob::fill("N\r\nA10,10,0,3,1,1,N,\"[CIKKSZAM]\"\r\nA10,40,0,3,1,1,N,\"[cikkszam_nev] [Nyilv_Ar] [tulajdonos] [nincs]\"\r\n",
                                              items.first(), LabelCounts::ownerName());
        QCOMPARE(job, QByteArray("N\r\nA10,10,0,3,1,1,N,\"CS-100\"\r\nA10,40,0,3,1,1,N,\"Csavarh\xfaz\xf3 1500 Szersz\xe1m Kft. [nincs]\"\r\nP3\r\n"));

        QList<QByteArray> sent;
        QTemporaryDir dir;
        const QString templ = QDir(dir.path()).filePath(QStringLiteral("cimke.epl"));
        QFile t(templ);
        QVERIFY(t.open(QIODevice::WriteOnly));
        // The template has bare line feeds; the job must still end its lines with CR LF.
        t.write("N\n[cikkszam]\n");
        t.close();
        s.file = templ;
        QStringList printers;
        // The callback stands in for the printer and collects what would be sent. The result 1
        // counts the items sent, not their three labels.
        QCOMPARE(LabelJobs::printZebra(s, [&](const QString& printer, const QByteArray& data) {
                     printers << printer;
                     sent << data;
                     return true;
                 }),
                 1);
        QCOMPARE(printers, QStringList{s.printer});
        QCOMPARE(sent, (QList<QByteArray>{"N\r\nCS-100\r\nP3\r\n"}));
    }

    // A value in a Zebra job stays inside its command's quoted text: a line
    // break never starts a command of its own, a quote or backslash is
    // escaped as EPL wants. Python's csv reader (EPL's escapes are its
    // escapechar) reads each command line back to the value.
    void zebraValuesStayInTheirCommand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown"); // as the printer prints it
        QTest::newRow("quote") << QStringLiteral("Fúró 10\" hosszú") << QStringLiteral("Fúró 10\" hosszú");
        QTest::newRow("backslash before the closing quote") << QStringLiteral("C:\\mappa\\") << QStringLiteral("C:\\mappa\\");
        QTest::newRow("a pasted line that is a command") << QStringLiteral("Kalapács\nP999") << QStringLiteral("Kalapács P999");
        // Each control character becomes one blank, so CR LF leaves two. The NUL is appended as a
        // QChar to make it part of the text.
        QTest::newRow("CR LF, tab, NUL") << QStringLiteral("a\r\nb\tc") + QChar(0) + QStringLiteral("d")
                                          << QStringLiteral("a  b c d");
        QTest::newRow("line separator") << QStringLiteral("x") + QChar(0x2028) + QStringLiteral("y") << QStringLiteral("x y");
    }
    void zebraValuesStayInTheirCommand()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // Built by hand, so the name reaches fill() exactly as given, without passing through the
        // database.
        LabelCounts::Item item;
        item.fields.insert(QStringLiteral("cikkszam"), QStringLiteral("Z-1"));
        item.fields.insert(QStringLiteral("cikkszam_nev"), name);
        item.count = 2;
        const QByteArray job = ZebraJob::fill("N\r\nA10,40,0,3,1,1,N,\"[cikkszam_nev]\"\r\nB10,80,0,1,2,4,50,B,\"[cikkszam]\"\r\n",
                                              item, QString());
        const QList<QByteArray> lines = job.split('\n');
        // A line break let through from the name would add a line and raise this count.
        QCOMPARE(lines.size(), 5); // N, A, B, P2 and the empty rest after the last CR LF
        QCOMPARE(lines.at(3), QByteArray("P2\r"));
#ifdef Q_OS_WIN
        QSKIP("reads the job back with python3's csv module, a Linux program here");
#else
        QProcess python;
        // The script takes the second line of the job, parses it as CSV with backslash as the
        // escape sign, and prints the last field, which is the name.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv,sys; data=sys.stdin.buffer.read().decode('cp1250'); "
                                     "row=next(csv.reader([data.split('\\r\\n')[1]], escapechar='\\\\', doublequote=False)); "
                                     "sys.stdout.buffer.write(row[-1].encode('utf-8'))")});
        QVERIFY(python.waitForStarted());
        python.write(job);
        // The script reads its input to the end, so without closing the channel it would wait
        // until the timeout.
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished(30000));
        // Compared before the output, so that an error in Python is reported with its own message.
        QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()), shown);
#endif
    }

    void dymoValuesAreSafe()
    {
        // The name holds what a quoted batch argument cannot carry as it is: double quotes, which
        // must arrive as apostrophes, and a percent sign, which must survive the batch file.
        AddLabelItem(QStringLiteral("F-1"), QStringLiteral("Fúró 10\" 50% \"x\" őr"), 1);
        LabelSettings s;
        s.printer = QStringLiteral("Címke");
        s.file = QStringLiteral("cimke.lwl");
        const QByteArray line = DymoBatch::commandLine(s, FindItem(QStringLiteral("F-1")), LabelCounts::ownerName());
        QVERIFY(line.contains('\x8b')); // ő in code page 852
        const QStringList args = WindowsArguments(line);
        // The whole list is compared, so a value that broke out of its quotes would show up as an
        // extra argument. The template file comes last.
        QCOMPARE(args, (QStringList{QStringLiteral("printlabel"), QStringLiteral("/printer"),
                                    QString::fromLatin1(ToCodePage852(QStringLiteral("Címke"))), QStringLiteral("/tray"),
                                    QStringLiteral("0"), QStringLiteral("/copies"), QStringLiteral("1"),
                                    QStringLiteral("/objdata"), QStringLiteral("cikkszam=F-1"), QStringLiteral("/objdata"),
                                    QString::fromLatin1(ToCodePage852(QStringLiteral("cikkszam_nev=Fúró 10' 50% 'x' őr"))),
                                    QStringLiteral("/objdata"),
                                    QString::fromLatin1(ToCodePage852(QStringLiteral("tulajdonos=Szerszám Kft."))),
                                    QStringLiteral("cimke.lwl")}));
    }

    void checksInOrderAndReset()
    {
        LabelSettings s;
        // There is no printer and no file yet either, so this shows that the label count is
        // checked first; the next lines add what was missing one step at a time.
        QCOMPARE(LabelJobs::check(s, 0), LabelJobs::Check::NoLabels);
        QCOMPARE(LabelJobs::check(s, 2), LabelJobs::Check::NoPrinter);
        s.printer = QStringLiteral("Zebra");
        s.file = m_folder->path(QStringLiteral("nincs.epl"));
        // A file that is named but does not exist counts as no file.
        QCOMPARE(LabelJobs::check(s, 2), LabelJobs::Check::NoFile);
        // Our own DYMO label reads no label file; DYMO's printlabel does.
        QCOMPARE(LabelJobs::check(s, 2, LabelJobs::Job::Dymo),
                 LabelJobs::hasDymoCommandLine() ? LabelJobs::Check::NoFile : LabelJobs::Check::Ok);
        QCOMPARE(LabelJobs::check(s, 0, LabelJobs::Job::Dymo), LabelJobs::Check::NoLabels);
        QCOMPARE(LabelJobs::checkMessage(LabelJobs::Check::NoFile), QStringLiteral("Válassz címke file-t!"));

        AddLabelItem(QStringLiteral("A"), QStringLiteral("a"), 4);
        AddLabelItem(QStringLiteral("B"), QStringLiteral("b"), 2, 0, QString(), true);
        LabelCounts::setCount(QStringLiteral("A"), 6);
        // 6 for A and 2 for the deleted B.
        QCOMPARE(LabelCounts::total(), 8);
        LabelCounts::resetAll();
        QCOMPARE(LabelCounts::total(), 0);
        // Asks the table itself, so that deleted items are seen to be reset as well.
        QCOMPARE(QueryInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE vkod<>0")), 0);
    }

    // "Hányadik?" 5 leaves four positions empty, in the order the columns
    // fill (down the first column), and an item with 3 labels gives three.
    void sheetStartsAtTheChosenPosition()
    {
        AddLabelItem(QStringLiteral("K1"), QStringLiteral("Kalapács"), 3);
        AddLabelItem(QStringLiteral("K0"), QStringLiteral("Törölt, de címkét kér"), 1, 0, QString(), true);
        // Four empty places, three labels for K1 and one for K0 make 8. Unlike itemsToPrint(), the
        // sheet includes a deleted item that has a label count.
        QCOMPARE(LabelSheet::fillLabelTable(5, LabelCounts::ownerName()), 8);
        QCOMPARE(LabelSheet::fillLabelTable(5, LabelCounts::ownerName()), 8); // refilled, not added to

        LabelSettings s;
        TqrCimkeC report(s);
        // Declared after the report, so it is destroyed first, while the report still exists.
        ReportCloser closer(report);
        report.open();
        const ReportDocument doc = LayoutReport(report);
        QCOMPARE(doc.pageCount(), 1);
        QList<QPointF> bars;
        double module = 0;
        for (const ReportPageItem& item : doc.pages.first().items)
            if (item.kind == ReportPageItem::Barcode) {
                bars << item.rect.topLeft();
                // The text of a barcode item holds one character per module, so width divided by
                // length is the module width in mm.
                module = item.rect.width() / item.text.size();
            }
        // The four empty places draw no barcode.
        QCOMPARE(bars.size(), 4);
        // The symbol and its quiet zones span the label.
        QVERIFY(qAbs(module * (Code128::modules("K1").size() + 20) - LabelSheet::labelWidth(10, 4)) < 0.01);
        // The bars start after the 10 mm margin and the left quiet zone; downwards, after the
        // margin and the barcode's own offset of 4 pixels.
        const double x = 10 + 10 * module;
        const double y0 = 10 + LabelPixelsToMm(4);
        QVERIFY(qAbs(bars.at(0).x() - x) < 0.01);
        QVERIFY(qAbs(bars.at(0).y() - (y0 + 4 * 30)) < 0.01); // fifth place of the first column
        // The fourth label is in the eighth place, still in the first column because nine rows of
        // 30 mm fit.
        QVERIFY(qAbs(bars.at(3).y() - (y0 + 7 * 30)) < 0.01);
        QStringList texts = doc.pageTexts(0);
        QCOMPARE(texts.count(QStringLiteral("K1")), 3);
        QCOMPARE(texts.count(QStringLiteral("K0")), 1);
    }

    // The barcodes read back by an independent reader from the printed sheet.
    void sheetBarcodesDecode()
    {
        // The numbers mix digits, punctuation, a blank, brackets and small letters, so the shift
        // into set B is read back too.
        const QStringList numbers{QStringLiteral("12345"), QStringLiteral("AB-12/3.5"), QStringLiteral("X_Y+Z (2)"),
                                  QStringLiteral("M8X1,25-DIN933"), QStringLiteral("Kulcs17")};
        for (const QString& n : numbers)
            AddLabelItem(n, QStringLiteral("Cikk ") + n, 1, 990);
        LabelSettings s;
        s.columns = 3;
        LabelSheet::fillLabelTable(2, LabelCounts::ownerName());
        TqrCimkeC report(s);
        ReportCloser closer(report);
        report.open();
        const QString pdf = m_folder->path(QStringLiteral("lap.pdf"));
        QVERIFY(ReportRenderer::writePdf(LayoutReport(report), pdf));
        REQUIRE_HOST_READER("pdftoppm/zbarimg");
        QStringList codes = DecodeBarcodes(pdf);
        // The reader's order need not be that of the sheet, so both lists are sorted before
        // comparing.
        codes.sort();
        QStringList expected = numbers;
        expected.sort();
        QCOMPARE(codes, expected);
    }

    // At the layout of a new settings file every text stays on its own
    // label and off the others, the longest item number and name included.
    // A barcode that the window does not warn of reads back at 300 dpi; one
    // it warns of is the one too narrow for that.
    void defaultSheetKeepsToItsLabels_data()
    {
        QTest::addColumn<int>("columns");
        QTest::newRow("4 columns (default)") << 4;
        QTest::newRow("3 columns") << 3;
    }
    void defaultSheetKeepsToItsLabels()
    {
        QFETCH(int, columns);
#ifdef Q_OS_WIN
        QSKIP("pdftotext, pdftoppm and zbarimg are Linux programs here");
#endif
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        SetOwnerName(QStringLiteral("Magyar Szerszám- és Mérőeszköz-kereskedelmi Kft."));
        QStringList codes;
        for (int i = 1; i <= 6; ++i) {
            const QString code = QStringLiteral("HILTI-TE70-ATC-AVR-SDSM-%1").arg(i);
            // Whether a warning is due depends on the length, so a changed sample must not slip by
            // unnoticed.
            QCOMPARE(code.size(), 25);
            codes << code;
            AddLabelItem(code, QStringLiteral("Akkumulátoros ütvecsavarozó kofferben, %1 darabos!").arg(i, 2, 10, QLatin1Char('0')),
                         1, 1234567, QStringLiteral("ELEKTROMOS"));
        }
        LabelSettings s;
        s.columns = columns;
        LabelSheet::fillLabelTable(1, LabelCounts::ownerName());
        TqrCimkeC report(s);
        ReportCloser closer(report);
        report.open();
        const QString pdf = m_folder->path(QStringLiteral("lap.pdf"));
        QVERIFY(ReportRenderer::writePdf(LayoutReport(report), pdf));

        const QList<QList<PdfWord>> pages = PdfWords(pdf);
        QCOMPARE(pages.size(), 1);
        const QStringList over = PdfOverprints(pages);
        QVERIFY2(over.isEmpty(), qPrintable(over.join(QLatin1Char('\n'))));
        // PDF positions are in points, 72 to the inch, while the settings are in millimetres.
        const double pt = 72 / 25.4;
        const double width = LabelSheet::labelWidth(s.left, s.columns);
        for (const PdfWord& w : pages.first()) {
            // Labels fill down the first column: label n is row n, column 0.
            const QRectF box = w.box.adjusted(0.2, 0.2, -0.2, -0.2);
            // The word's top left corner picks the label, and the whole box must then lie inside
            // it, so a text that runs over to the right or below is caught.
            const int column = int((box.left() / pt - s.left) / width);
            const int row = int((box.top() / pt - s.top) / s.height);
            const QRectF label(QPointF((s.left + column * width) * pt, (s.top + row * s.height) * pt),
                               QSizeF(width * pt, s.height * pt));
            QVERIFY2(label.contains(box), qPrintable(w.text));
        }
        const bool warned = LabelSheet::barcodeWarnings(s).contains(codes.first());
        // In set A, 25 characters with start and check are 27 * 11 modules, plus 13 for the stop
        // and 20 quiet ones: 330. That leaves about 0.144 mm per module with four columns and
        // 0.192 mm with three.
        QCOMPARE(warned, columns == 4);
        QStringList read = DecodeBarcodes(pdf);
        read.sort();
        if (!warned)
            QCOMPARE(read, codes);
    }

    // The window is told which codes a scanner will not read as they are:
    // too narrow for the label, or with letters beyond ASCII.
    void barcodeWarnings_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<bool>("accented");
        QTest::newRow("short") << "K1" << 4 << false << false;
        QTest::newRow("16 characters") << "M8X1,25-DIN933-A" << 4 << false << false;
        QTest::newRow("25 characters") << "HILTI-TE70-ATC-AVR-SDSM-1" << 4 << true << false;
        QTest::newRow("25 characters, two columns") << "HILTI-TE70-ATC-AVR-SDSM-1" << 2 << false << false;
        QTest::newRow("accented") << QString::fromUtf8("ÉK-Ő-2") << 4 << false << true;
    }
    void barcodeWarnings()
    {
        QFETCH(QString, code);
        QFETCH(int, columns);
        QFETCH(bool, narrow);
        QFETCH(bool, accented);
        AddLabelItem(code, QStringLiteral("Cikk"), 2);
        // A second item with a short plain code, which the warning must not name.
        AddLabelItem(QStringLiteral("A-1"), QStringLiteral("Rövid"), 1);
        LabelSettings s;
        s.columns = columns;
        LabelSheet::fillLabelTable(3, LabelCounts::ownerName());
        const QString text = LabelSheet::barcodeWarnings(s);
        QCOMPARE(text.contains(QStringLiteral("keskenyebbek lesznek")), narrow);
        QCOMPARE(text.contains(QStringLiteral("ékezetes betű")), accented);
        // The code is named if either reason applies, and left out if neither does.
        QCOMPARE(text.contains(code), narrow || accented);
        QVERIFY(!text.contains(QStringLiteral("A-1")));
        // The width calculation has to agree with the wording, so the warning and the limit cannot
        // drift apart.
        QCOMPARE(LabelSheet::barcodeModuleMm(code, s) < LabelSheet::kMinModuleMm, narrow);
    }

    void linuxDymoLabelDecodes()
    {
        AddLabelItem(QStringLiteral("987654"), QStringLiteral("Mérőszalag 5 m"), 2, 2490, QStringLiteral("MÉRŐ"));
        AddLabelItem(QStringLiteral("TÖRÖLT-1"), QStringLiteral("x"), 1, 0, QString(), true);
        LabelSettings s;
        s.printer = QStringLiteral("DYMO_LabelWriter_450");
        s.used[int(LabelField::Ar)] = true;
        // Takes the place of the printer for as long as it exists, so it has to be created before
        // the printing call.
        RecordingReportOutput output;
        QVERIFY(LabelJobs::printDymoLabels(s, QSizeF(36, 89)));
        QCOMPARE(output.printedOn, QStringList{s.printer});
        const ReportDocument doc = output.printed.first();
        QCOMPARE(doc.pageCount(), 2); // two copies, the deleted item left out
        // The label size is given as 36 x 89, and the page comes out turned, 89 wide and 36 high.
        QCOMPARE(doc.paperSize, QSizeF(89, 36));
        QVERIFY(doc.pageTexts(0).contains(QStringLiteral("Mérőszalag 5 m")));
        // The price 2490 is shown with its thousands grouped.
        QVERIFY(doc.pageTexts(0).contains(QStringLiteral("2 490")));
        const QString pdf = m_folder->path(QStringLiteral("dymo.pdf"));
        QVERIFY(ReportRenderer::writePdf(doc, pdf));
        REQUIRE_HOST_READER("pdftoppm/zbarimg");
        // Each copy is a page of its own, so the same code is read twice.
        QCOMPARE(DecodeBarcodes(pdf), (QStringList{QStringLiteral("987654"), QStringLiteral("987654")}));
    }
};

// Laying out and drawing text needs fonts, and so a GUI application object, unlike tests that get
// by with QTEST_GUILESS_MAIN.
QTEST_MAIN(TestLabelOutputs)
#include "tst_LabelOutputs.moc"
