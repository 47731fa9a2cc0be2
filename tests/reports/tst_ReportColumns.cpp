// Every column of the printed lists keeps to its width: the longest item
// number (25 characters) and name (50) wrap within their columns, and
// what stands under them moves down, so that nothing prints over anything.
// Checked on the PDF with pdftotext's word boxes.
#include "movements/PostingFixture.h"
#include "reports/RecordingReportOutput.h"
#include "reports/ReportLayout.h"
#include "reports/TqrCikkKarton.h"
#include "reports/TqrKinelVan.h"
#include "reports/TqrMozgasLista.h"
#include "reports/Trpt_Bevizsg.h"
#include "reports/Trpt_Keszlet.h"
#include "reports/Trpt_Leltar.h"
#include "reports/Trpt_LeltarDolgnal.h"
#include "reports/Trpt_MinKeszlet.h"
#include "reports/Trpt_MozgasOssz1.h"
#include "reports/Trpt_SzerszamDolgnal.h"
#include "store/SqlHelpers.h"
#include "support/PdfWords.h"
#include "support/TestFolder.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Six groups of "WMW-" and a last "W" make 6 * 4 + 1 = 25 characters. With no blank in it, the
// text can only wrap inside the number itself.
const QString kLongItem = QStringLiteral("WMW-WMW-WMW-WMW-WMW-WMW-W");
// Eight words, all different, so printedWhole() can tick them off one by one when the name wraps.
const QString kLongName = QStringLiteral("Mérőórás tolómérő MWM 0-150 mm digitális IP67 MWMW");
const QString kNote = QStringLiteral("Kalibrálva a gyártónál, tokban tárolandó, ütéstől óvni");
const QString kWorker = QStringLiteral("Szentgyörgyi-Kovács Mária Magdolna");

using Word = PdfWord;

// The words of every page of the report's PDF.
QList<QList<Word>> pdfWords(const ReportDocument& doc)
{
    // The folder goes when the function returns. The words are read in the return statement,
    // before that happens, so the file is still there.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("report.pdf"));
    // A failed write gives an empty list, which the caller rejects before it looks for overprints.
    if (!ReportRenderer::writePdf(doc, file))
        return {};
    return PdfWords(file);
}

// Whether the text is printed whole: its words (or, for a text without
// blanks, its pieces broken over lines) are all on one page in reading order.
bool printedWhole(const QList<QList<Word>>& pages, const QString& text)
{
    // Pages are judged one at a time: a text begun on one page and ended on the next does not
    // count as whole.
    for (const QList<Word>& words : pages) {
        QList<Word> pieces;
        // Keeps the words that occur somewhere in the text. Short words from other cells, such as
        // a lone "0" for the long name, can get in too.
        for (const Word& w : words)
            if (text.contains(w.text))
                pieces << w;
        // Tops no more than 1 apart count as one line, where the left edge decides: 100.0 and
        // 100.6 are side by side, 100 and 112 are one above the other.
        std::stable_sort(pieces.begin(), pieces.end(), [](const Word& a, const Word& b) {
            return a.box.top() < b.box.top() - 1 || (qAbs(a.box.top() - b.box.top()) <= 1 && a.box.left() < b.box.left());
        });
        QString joined;
        for (const Word& w : pieces)
            joined += w.text;
        // The pieces are joined without blanks, so the blanks of the text go too. "WMW-WMW-" over
        // "WMW-WMW-" over "WMW-WMW-W" joins to the full item number. Being contained is enough, so
        // stray pieces before or after it do no harm.
        if (QString(joined).contains(QString(text).remove(QLatin1Char(' '))))
            return true;
        // Words of one text in a column are read column-wise: compare as a set.
        QStringList need = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Takes out one entry per printed word, so a word needed twice would have to be printed
        // twice. A word broken over two lines matches nothing here.
        for (const Word& w : words)
            need.removeOne(w.text);
        // A text without blanks has to pass the joined check above; the set of words is for names.
        if (need.isEmpty() && text.contains(QLatin1Char(' ')))
            return true;
    }
    return false;
}

using Build = std::function<std::unique_ptr<ReportDefinition>(int holder)>;

}

class TestReportColumns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The widths under test depend on these lengths, so an edit that shortens a constant fails
        // here first. size() counts UTF-16 units, one for each accented letter in the name.
        QCOMPARE(kLongItem.size(), 25);
        QCOMPARE(kLongName.size(), 50);
    }

    // The rows carry factories, not finished reports: QTest runs this function before the test
    // body, when neither the database nor the holder's number exists yet.
    void nothingOverprints_data()
    {
        QTest::addColumn<Build>("build");
        const QDate d1(2001, 1, 1), d2(2001, 1, 31);
        QTest::newRow("count sheet") << Build([](int) { return std::make_unique<Trpt_Leltar>(false); });
        QTest::newRow("count sheet at workers") << Build([](int h) { return std::make_unique<Trpt_LeltarDolgnal>(h); });
        QTest::newRow("inspection list") << Build([](int) { return std::make_unique<Trpt_Bevizsg>(); });
        QTest::newRow("minimum stock") << Build([](int) { return std::make_unique<Trpt_MinKeszlet>(); });
        // The dates are captured by value because the factory runs after this function has
        // returned.
        QTest::newRow("movement summary") << Build([d1, d2](int) {
            auto r = std::make_unique<Trpt_MozgasOssz1>();
            r->setPeriod(d1, d2);
            return r;
        });
        QTest::newRow("movement list") << Build([d1, d2](int) {
            auto r = std::make_unique<TqrMozgasLista>();
            r->select(QStringLiteral("K"), d1, d2);
            return r;
        });
        QTest::newRow("stock list") << Build([](int) { return std::make_unique<Trpt_Keszlet>(); });
        QTest::newRow("tools at workers") << Build([](int) {
            auto r = std::make_unique<Trpt_SzerszamDolgnal>();
            r->select(SzerszamDolgnalMode::All, 0);
            return r;
        });
        QTest::newRow("who holds it") << Build([](int) {
            auto r = std::make_unique<TqrKinelVan>();
            r->setItem(kLongItem);
            return r;
        });
        QTest::newRow("stock card") << Build([](int) {
            auto r = std::make_unique<TqrCikkKarton>();
            // Ending tomorrow keeps today inside the range whether or not the last day itself
            // counts.
            r->setSelection(kLongItem, QDate(2000, 1, 1), QDate::currentDate().addDays(1));
            return r;
        });
    }
    void nothingOverprints()
    {
        QFETCH(Build, build);
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        // Declared before the fixture and the report, so it is destroyed after them.
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        PostingFixture f;
        // Two items, so that a short row stands beside the wrapped one and would be printed over
        // if it did not move. The minimum of 50 lies above every quantity posted below, the
        // largest being 10.
        for (const QString& item : {kLongItem, QStringLiteral("RÖVID-1")})
            RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, megjegyzes, mert, keszlet, kiadva, "
                                  "nyilv_ar, minkeszlet, kellbevizsg, dat_bevizsg, dat_kellbevizsg, vangysz, torolve) "
                                  "VALUES (?, ?, ?, 'db', 0, 0, 45000, 50, 'I', '2000-12-01', '2001-01-20', 'N', False)"),
                   {item, item == kLongItem ? kLongName : QStringLiteral("Kalapács"), kNote});
        // One arg() call fills both places of %1. The items have to be in the table already, since
        // the postings name them.
        f.setup(QStringLiteral("B - %1:10 RÖVID-1:4;K W1 %1:3 RÖVID-1:1").arg(kLongItem));
        const int holder = f.holder(QStringLiteral("W1"));
        // Gives the worker a long name before the report is built and opened, so that this column
        // has to wrap as well.
        RunSql(QStringLiteral("UPDATE dolgozo SET dolgozo_nev=?, dolgozo_azon='T-1001' WHERE dolgozo=?"), {kWorker, holder});

        const std::unique_ptr<ReportDefinition> report = build(holder);
        report->open();
        const ReportDocument doc = LayoutReport(*report);
        const QList<QList<Word>> pages = pdfWords(doc);
        // Without this check a PDF that could not be written would pass as one with no overprints.
        QVERIFY(!pages.isEmpty());
        const QStringList over = PdfOverprints(pages);
        QVERIFY2(over.isEmpty(), qPrintable(over.join(QLatin1Char('\n'))));
        // A report with no rows has no overprints either; asking for the long texts proves that
        // they were really printed, and not cut off.
        QVERIFY2(printedWhole(pages, kLongItem), qPrintable(kLongItem));
        QVERIFY2(printedWhole(pages, kLongName), qPrintable(kLongName));
    }
};

QTEST_MAIN(TestReportColumns)
#include "tst_ReportColumns.moc"
