/*
 * Books and prints inventory data against a throwaway database and checks the results in three
 * places: query rows, stored tables and the text of the produced reports. Each test builds its own
 * items, holders, documents and cards through the fixture helpers, then runs the code under test.
 * Print functions are not handed their output object; a RecordingReportOutput created before the
 * call collects what they preview or print, and previewText turns the latest preview into
 * searchable text. Tests that read report text need pdftotext and skip themselves without it.
 * Correction tests compare stock, card and correction notes together, because one booking has to
 * change all three or none.
 */
#include "base/RuleRefusal.h"
#include "reports/InquiryFixture.h"
#include "reports/InquiryQueries.h"
#include "reports/LeltarKorr.h"
#include "reports/RecordingReportOutput.h"
#include "reports/TqrCikkKarton.h"
#include "reports/TqrKinelVan.h"
#include "reports/TqrTortenet.h"
#include "reports/Trpt_Bevizsg.h"
#include "reports/Trpt_Leltar.h"
#include "reports/Trpt_LeltarDolgnal.h"
#include "store/QueryModel.h"
#include "support/InjectedFailure.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QTest>

using namespace InquiryFixture;

namespace {

// Runs a statement in the same way as a window does: the lines first, then the named parameters,
// then open. The count is valid only after open.
int rowsOf(const QStringList& lines, const QList<QPair<QString, QVariant>>& params)
{
    QueryModel m;
    m.setSqlLines(lines);
    for (const auto& p : params)
        m.setParam(p.first, p.second);
    m.open();
    return m.rowCount();
}

// The card rows of an item as "prntip:mozgas:nyito:db:zaro:kiadva".
QStringList cardOf(const QString& cikkszam)
{
    // Rows come in key order, so last() in the tests is the card entry booked last. Quantities go
    // through double but whole numbers print without decimals: an issue of 3 from 10 with 4 given
    // out reads "L:1:10:-3:7:4".
    QStringList out;
    QSqlQuery q = RunSql(QStringLiteral("SELECT prntip, mozgas, nyito, db, zaro, kiadva FROM cikkkarton WHERE cikkszam=? "
                                        "ORDER BY cikkkarton"),
                         {cikkszam});
    while (q.next())
        out << QStringLiteral("%1:%2:%3:%4:%5:%6")
                   .arg(q.value(0).toString())
                   .arg(q.value(1).toInt())
                   .arg(q.value(2).toDouble())
                   .arg(q.value(3).toDouble())
                   .arg(q.value(4).toDouble())
                   .arg(q.value(5).toDouble());
    return out;
}

int stockOf(const QString& cikkszam)
{
    // A null value converts to 0, so a result of 0 alone does not prove that the item has a stored
    // stock.
    return QueryValue(QStringLiteral("SELECT keszlet FROM cikkszam WHERE cikkszam=?"), {cikkszam}).toInt();
}

QString previewText(const RecordingReportOutput& output)
{
    // Only the latest preview counts, so one recorder can serve several print calls in a row. With
    // nothing previewed the result is an empty string, which lets any "does not contain" check
    // pass; pair such a check with one for text that must be there.
    return output.previewed.isEmpty() ? QString() : PdfText(output.previewed.last());
}

LeltarKorrNote noteFor(const QString& cikkszam, int db, const QString& text = QString())
{
    // The quantity is kept as typed. Whether it is an issue or a receipt is not part of this
    // helper; the tests pass -1 or 1 to BookLeltarKorr separately. The fixed date is the one
    // correctionContinuesTheCard expects to read back.
    LeltarKorrNote n;
    n.cikkszam = cikkszam;
    n.datum = QDate(2024, 5, 2);
    n.db = db;
    n.megjegyzes = text;
    return n;
}

}

// Qt Test finds the tests through the private slots, and a slot ending in _data supplies the rows
// for the slot of the same name without that ending.
class TestInquiries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and before every data row, so each starts from a new
    // database. This is why the first correction of each test or row can be expected to get number
    // 1.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
    }
    // Runs after a failed test too, so a check that leaves a test early does not carry its
    // database into the next one.
    void cleanup() { m_folder.reset(); }

    // Three pieces at one worker: three rows on screen (one per serial
    // number), one line in the printout.
    void kinelVanListsPiecesOnScreenHoldingsOnPaper()
    {
        // Stands at the top, so without the tool the window checks below are skipped along with
        // the printout checks.
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        addItem(QStringLiteral("MERO-9"), QStringLiteral("Digitális tolómérő"), 0, true);
        const int anna = addHolder(QStringLiteral("Kovács Anna"));
        const int bela = addHolder(QStringLiteral("Bíró Béla"));
        // Holdings and serial numbers are set up separately and have to agree: 3 pieces with GY-1
        // to GY-3 at Anna, 1 piece with GY-4 at Béla. The window then has 3 + 1 = 4 rows, the
        // printout 2 lines.
        addHolding(anna, QStringLiteral("MERO-9"), 3);
        addHolding(bela, QStringLiteral("MERO-9"), 1);
        for (const char* g : {"GY-1", "GY-2", "GY-3"})
            addSerial(QString::fromLatin1(g), QStringLiteral("MERO-9"), anna);
        addSerial(QStringLiteral("GY-4"), QStringLiteral("MERO-9"), bela);

        QueryModel window;
        window.setSqlLines(InquiryQueries::kinelVanWindow());
        window.setParam(QStringLiteral("pcikkszam"), QStringLiteral("MERO-9"));
        window.open();
        QCOMPARE(window.rowCount(), 4);
        // By holder name: Bíró before Kovács.
        QCOMPARE(window.value(0, QStringLiteral("dolgozo_nev")).toString(), QStringLiteral("Bíró Béla"));
        // Row 0 is Béla's only piece and rows 1 to 3 are Anna's, so GY-3 in the last row also
        // checks that serial numbers ascend within a holder.
        QCOMPARE(window.value(3, QStringLiteral("gysz")).toString(), QStringLiteral("GY-3"));

        RecordingReportOutput output;
        // With choice 0 the report ends up in the previewed list, where the checks look for it.
        output.choice = 0;
        PrintKinelVan(QStringLiteral("MERO-9"));
        QCOMPARE(output.previewed.size(), 1);
        QCOMPARE(output.previewed.first().name, QStringLiteral("qrKinelVan"));
        const QString text = previewText(output);
        // Anna holds three pieces, so a count of exactly 1 proves that they were merged into one
        // line.
        QCOMPARE(text.count(QStringLiteral("Kovács Anna")), 1);
        QCOMPARE(text.count(QStringLiteral("Bíró Béla")), 1);
        // The searched text doubles as the failure message, so a failing run names the missing
        // piece.
        for (const char* s : {"Kinél van?", "MERO-9", "Digitális tolómérő", "dolgozó", "qrKinelVan", "oldal: 1"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        QVERIFY(!text.contains(QStringLiteral("GY-1")));
    }

    // The history shows booked documents only; the one-item period report
    // shows the unbooked one too.
    void historyHidesUnbookedPeriodReportShowsThem()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        addItem(QStringLiteral("FURO-1"), QStringLiteral("Ütvefúró"));
        const int anna = addHolder(QStringLiteral("Kovács Anna"));
        addDocument(QStringLiteral("K"), 311, anna, QStringLiteral("FURO-1"), 1, true);
        addDocument(QStringLiteral("K"), 312, anna, QStringLiteral("FURO-1"), 2, false);
        // Document 312 was added with its last argument false and is not booked, so only 311
        // counts here. The period report below must show both, with their numbers padded to six
        // digits.
        QCOMPARE(rowsOf(InquiryQueries::tortenet(), {{QStringLiteral("pdolgozo"), anna}}), 1);

        RecordingReportOutput output;
        output.choice = 0;
        PrintCikkKarton2(QStringLiteral("FURO-1"), QDate(2024, 3, 1), QDate(2024, 3, 31));
        const QString text = previewText(output);
        for (const char* s : {"Egy cikk mozgásai", "2024.03.01 - 2024.03.31", "000311", "000312", "Ütvefúró",
                              "Kovács Anna", "qrCikkkarton2"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);

        // A period whose first day is after its last is empty.
        PrintCikkKarton2(QStringLiteral("FURO-1"), QDate(2024, 3, 31), QDate(2024, 3, 1));
        // The first report is still in the recorder and contains 000311. The check therefore
        // passes only if the second call recorded a new preview, and that one is empty of the
        // document.
        QVERIFY(!previewText(output).contains(QStringLiteral("000311")));
    }

    // A worker's history names what he gave away and, marked, what he
    // received by transfer; an unbooked transfer and another type's second
    // holder are not his history.
    void historyShowsTransfersReceived()
    {
        addItem(QStringLiteral("FURO-1"), QStringLiteral("Ütvefúró"));
        const int anna = addHolder(QStringLiteral("Kovács Anna"));
        const int bela = addHolder(QStringLiteral("Bíró Béla"));
        // addDocument returns the mozgas key, which the update below needs; the number passed in
        // (5, 6, 7) is mozgaz, which the history rows show.
        const int giving = addDocument(QStringLiteral("A"), 5, anna, QStringLiteral("FURO-1"), 2, true);
        const int unbooked = addDocument(QStringLiteral("A"), 6, anna, QStringLiteral("FURO-1"), 1, false);
        const int issue = addDocument(QStringLiteral("K"), 7, anna, QStringLiteral("FURO-1"), 1, true);
        addDocument(QStringLiteral("K"), 8, bela, QStringLiteral("FURO-1"), 1, true);
        // All three of Anna's documents get Béla as second holder, so only the booked state and
        // the type can keep 6 and 7 out of his history.
        for (int d : {giving, unbooked, issue})
            RunSql(QStringLiteral("UPDATE mozgas SET dolgozo2=? WHERE mozgas=?"), {bela, d});
        // Rows are listed in query order as "number type quantity", so the comparisons below check
        // the order as well as the content.
        auto history = [](int worker) {
            QueryModel m;
            m.setSqlLines(InquiryQueries::tortenet());
            m.setParam(QStringLiteral("pdolgozo"), worker);
            m.open();
            QStringList rows;
            for (int r = 0; r < m.rowCount(); ++r)
                rows << QStringLiteral("%1 %2 %3")
                            .arg(m.value(r, QStringLiteral("mozgaz")).toInt())
                            .arg(m.value(r, QStringLiteral("prntip_nev")).toString())
                            .arg(m.value(r, QStringLiteral("db")).toInt());
            return rows;
        };
        // For Béla, 5 is a booked transfer and appears with the mark, 6 is dropped as unbooked, 7
        // as an issue whose second holder does not count, and 8 is his own issue. Anna sees the
        // same document 5 without the mark.
        QCOMPARE(history(bela), QStringList({"5 Átadás (átvett) 2", "8 Kiadás 1"}));
        QCOMPARE(history(anna), QStringList({"5 Átadás 2", "7 Kiadás 1"}));
        // The printout shows the same rows.
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        RecordingReportOutput output;
        // No output choice is set here: with false as the last argument PrintTortenet goes to the
        // preview.
        PrintTortenet(InquiryQueries::tortenet(), bela, false);
        QVERIFY(previewText(output).contains(QStringLiteral("Átadás (átvett)")));
    }

    // Sorted on screen, printed in the same order.
    void sortedHistoryPrintsInThatOrder()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        addItem(QStringLiteral("Z-1"), QStringLiteral("Zsebkés"));
        addItem(QStringLiteral("A-1"), QStringLiteral("Alumínium létra"));
        const int anna = addHolder(QStringLiteral("Kovács Anna"));
        addDocument(QStringLiteral("K"), 1, anna, QStringLiteral("Z-1"), 1, true);
        addDocument(QStringLiteral("V"), 2, anna, QStringLiteral("A-1"), 1, true);
        QStringList lines = InquiryQueries::tortenet();

        RecordingReportOutput output;
        PrintTortenet(lines, anna, false);
        QString text = previewText(output);
        // Without a chosen sort order document 1 (Zsebkés) precedes document 2 (Alumínium létra).
        // Sorting by item name has to turn this round, so the second printout cannot pass by
        // accident.
        QVERIFY(text.indexOf(QStringLiteral("Zsebkés")) < text.indexOf(QStringLiteral("Alumínium létra")));

        // Changes the list in place, and the same list is then handed to the printout; that is how
        // the order on screen reaches the paper.
        SetOrderByClause(lines, InquiryQueries::tortenetOrder(QStringLiteral("cikkszam_nev")));
        PrintTortenet(lines, anna, true);
        QCOMPARE(output.printed.size(), 1);
        // With true as the last argument the report goes straight to the printer, and neither of
        // the two calls has asked for an output choice.
        QCOMPARE(output.choiceAsked, 0);
        text = PdfText(output.printed.first());
        QVERIFY(text.indexOf(QStringLiteral("Alumínium létra")) < text.indexOf(QStringLiteral("Zsebkés")));
        for (const char* s : {"Dolgozó történet", "Kovács Anna", "biz.szám", "Visszavét", "Ügyféltörténet", "qrTortenet"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);

        // Every column the window sorts by runs.
        for (const char* f : {"mozgas", "datum", "mozgaz", "prntip_nev", "cikkszam", "cikkszam_nev", "db"}) {
            // The list still carries the order of the previous round, so the clause has to be
            // replaced; a second ORDER BY would make the statement invalid. Two rows each time
            // show that sorting drops none.
            SetOrderByClause(lines, InquiryQueries::tortenetOrder(QString::fromLatin1(f)));
            QCOMPARE(rowsOf(lines, {{QStringLiteral("pdolgozo"), anna}}), 2);
        }
    }

    void correctionsCountTheirOwnNumbers()
    {
        addItem(QStringLiteral("KALAPACS"), QStringLiteral("Kalapács"), 10);
        addCard(QStringLiteral("KALAPACS"), QStringLiteral("K"), 57, 0, 10);
        // The card already holds document number 57 of type K, yet the correction gets 1. The
        // entry numbered 80 added next must not push the second correction past 2 either.
        QCOMPARE(BookLeltarKorr(noteFor(QStringLiteral("KALAPACS"), 1), 1), 1);
        // Opens at 11 because the correction before it raised the stock from 10 by 1.
        addCard(QStringLiteral("KALAPACS"), QStringLiteral("B"), 80, 11, 1);
        QCOMPARE(BookLeltarKorr(noteFor(QStringLiteral("KALAPACS"), 1), 1), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM leltarkorr WHERE mozgas IN (1, 2)")), 2);
    }

    void correctionContinuesTheCard_data()
    {
        QTest::addColumn<bool>("hasCard");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("stock");
        // The expected entry reads type, number, opening, quantity, closing, given out. Opening 10
        // and given out 4 come from the previous card row, and 10 - 3 = 7 is both the closing and
        // the new stock.
        QTest::newRow("issue of 3 on a card closing at 10") << true << 3 << -1 << "L:1:10:-3:7:4" << 7;
        QTest::newRow("receipt of 2") << true << 2 << 1 << "L:1:10:2:12:4" << 12;
        // Card and stock are carried separately: without a previous row the card runs from 0 to
        // -3, while the item's stock goes from 10 to 7. A negative closing on the card is no
        // reason for refusal.
        QTest::newRow("no card yet starts from 0") << false << 3 << -1 << "L:1:0:-3:-3:0" << 7;
        QTest::newRow("zero is booked as typed") << true << 0 << -1 << "L:1:10:0:10:4" << 10;
    }

    void correctionContinuesTheCard()
    {
        QFETCH(bool, hasCard);
        QFETCH(int, quantity);
        QFETCH(int, direction);
        QFETCH(QString, entry);
        QFETCH(int, stock);
        addItem(QStringLiteral("VESZO"), QStringLiteral("Vésőkészlet"), 10);
        if (hasCard) {
            // The order of the two entries matters, because the correction continues the later
            // one: it closes at 14 - 4 = 10 and carries 4 as given out.
            addCard(QStringLiteral("VESZO"), QStringLiteral("B"), 5, 0, 14, QDate(2024, 1, 2));
            addCard(QStringLiteral("VESZO"), QStringLiteral("K"), 6, 14, -4, QDate(2024, 1, 3), 4);
        }
        // Counted beforehand because the rows start with two card entries or none; in both cases
        // exactly one may be added.
        const int before = cardOf(QStringLiteral("VESZO")).size();
        QCOMPARE(BookLeltarKorr(noteFor(QStringLiteral("VESZO"), quantity, QStringLiteral("számolt")), direction), 1);
        const QStringList card = cardOf(QStringLiteral("VESZO"));
        QCOMPARE(card.size(), before + 1);
        QCOMPARE(card.last(), entry);
        QCOMPARE(stockOf(QStringLiteral("VESZO")), stock);

        LeltarKorrNote read;
        QVERIFY(ReadLeltarKorr(1, read));
        QCOMPARE(read.cikkszam, QStringLiteral("VESZO"));
        // The note gives back the quantity as typed, 3 for an issue stored as -3 on the card; the
        // sign comes back in read.direction.
        QCOMPARE(read.db, quantity);
        QCOMPARE(read.megjegyzes, QStringLiteral("számolt"));
        QCOMPARE(read.datum, QDate(2024, 5, 2));
        // The view's caption follows the stored entry's sign.
        QCOMPARE(LeltarKorrCaption(read.direction),
                 direction < 0 && quantity != 0 ? QStringLiteral("Leltár korrekciós kiadás")
                                                : QStringLiteral("Leltár korrekciós bevét"));
        // Only one correction exists, so asking for number 2 must report false.
        QVERIFY(!ReadLeltarKorr(2, read));
    }

    // A correction never takes the store below zero: the refusal names the
    // stock, and nothing is written. A receipt that leaves a negative stock
    // less negative still passes.
    void correctionKeepsTheStoreAboveZero_data()
    {
        // An empty refusal means that the booking must succeed. Otherwise the text is the second
        // line of the expected message.
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("refusal");
        // What counts is stock plus quantity times direction: 50 - 60 = -10 is refused, while 50 -
        // 50 = 0 in the next row is allowed.
        QTest::newRow("issue of 60 from 50") << 50 << 60 << -1
                                            << "A(z) VESZO raktárkészlete 50 db, a(z) 60 db kiadás után -10 db lenne.";
        QTest::newRow("issue of the whole stock") << 50 << 50 << -1 << QString();
        // A receipt of -3 takes stock away, 2 - 3 = -1, so it is refused too, and the message
        // words it as an issue of 3.
        QTest::newRow("receipt of a negative quantity") << 2 << -3 << 1
                                                        << "A(z) VESZO raktárkészlete 2 db, a(z) 3 db kiadás után -1 db lenne.";
        QTest::newRow("issue from an empty store") << 0 << 1 << -1
                                                   << "A(z) VESZO raktárkészlete 0 db, a(z) 1 db kiadás után -1 db lenne.";
        // The result, -5 + 2 = -3, is still negative but higher than before, so it passes. A plain
        // check for a result below zero would block repairing such a stock step by step.
        QTest::newRow("receipt mending a negative stock") << -5 << 2 << 1 << QString();
        QTest::newRow("thousands named as the lists show them") << 1500 << 2000 << -1
                                                                << "A(z) VESZO raktárkészlete 1 500 db, a(z) 2 000 db kiadás után -500 db lenne.";
    }
    void correctionKeepsTheStoreAboveZero()
    {
        QFETCH(int, stock);
        QFETCH(int, quantity);
        QFETCH(int, direction);
        QFETCH(QString, refusal);
        addItem(QStringLiteral("VESZO"), QStringLiteral("Vésőkészlet"), stock);
        // One opening entry that closes at the item's stock, so the later card count of 1 means
        // that the refused correction added nothing.
        addCard(QStringLiteral("VESZO"), QStringLiteral("B"), 5, 0, stock);
        if (refusal.isEmpty()) {
            QCOMPARE(BookLeltarKorr(noteFor(QStringLiteral("VESZO"), quantity), direction), 1);
            QCOMPARE(stockOf(QStringLiteral("VESZO")), stock + quantity * direction);
            return;
        }
        try {
            BookLeltarKorr(noteFor(QStringLiteral("VESZO"), quantity), direction);
            // Reached only if the booking did not throw; without it a missing refusal would go
            // unnoticed, since the checks in the handler would not run.
            QFAIL("the correction was booked");
        } catch (const RuleRefusal& e) {
            QCOMPARE(e.message(), QStringLiteral("A korrekció után negatív lenne a raktárkészlet.\r\n") + refusal);
        }
        QCOMPARE(stockOf(QStringLiteral("VESZO")), stock);
        QCOMPARE(cardOf(QStringLiteral("VESZO")).size(), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM leltarkorr")), 0);
    }

    // A failure on the way leaves stock, card and notes as they were.
    void failedCorrectionWritesNothing()
    {
        addItem(QStringLiteral("VESZO"), QStringLiteral("Vésőkészlet"), 10);
        addCard(QStringLiteral("VESZO"), QStringLiteral("B"), 5, 0, 10);
        // The failure strikes at the insert into leltarkorr. Checking stock and card afterwards
        // shows that the booking is undone as a whole, in whatever order it writes.
        InjectFailure(QStringLiteral("BEFORE INSERT"), QStringLiteral("leltarkorr"), QString(), QStringLiteral("a lemez megtelt"));
        QVERIFY_THROWS_EXCEPTION(SqlError, BookLeltarKorr(noteFor(QStringLiteral("VESZO"), 3), -1));
        QCOMPARE(stockOf(QStringLiteral("VESZO")), 10);
        QCOMPARE(cardOf(QStringLiteral("VESZO")).size(), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM leltarkorr")), 0);
        // Has to go before the next steps: the unknown item would otherwise fail because of the
        // injected error and prove nothing, and the last booking could not succeed.
        RemoveInjectedFailure(QStringLiteral("leltarkorr"));

        // An item number nobody has is refused, not booked into thin air.
        QVERIFY_THROWS_EXCEPTION(SqlError, BookLeltarKorr(noteFor(QStringLiteral("NINCS-ILYEN"), 3), 1));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM cikkkarton WHERE prntip='L'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM leltarkorr")), 0);

        // The next one still gets number 1.
        QCOMPARE(BookLeltarKorr(noteFor(QStringLiteral("VESZO"), 3), -1), 1);
    }

    void storeCountSheet()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        addItem(QStringLiteral("QQ-POZITIV"), QStringLiteral("Csavarhúzó"), 5);
        addItem(QStringLiteral("QQ-NULLA"), QStringLiteral("Fogó"), 0);
        // The negative stock separates "above zero" from "not zero": with true the sheet must
        // leave out both 0 and -2, with false it lists all three items.
        addItem(QStringLiteral("QQ-NEGATIV"), QStringLiteral("Reszelő"), -2);
        RecordingReportOutput output;
        output.choice = 0;
        PrintLeltar(true);
        QString text = previewText(output);
        QVERIFY(text.contains(QStringLiteral("QQ-POZITIV")));
        QVERIFY(!text.contains(QStringLiteral("QQ-NULLA")));
        QVERIFY(!text.contains(QStringLiteral("QQ-NEGATIV")));
        for (const char* s : {"Leltárfelvételi lap", "valós készlet", "Felvette", "Ellenőrizte", "qrLeltar"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);

        // Uses the same recorder again; previewText then reads this second sheet, not the first.
        PrintLeltar(false);
        text = previewText(output);
        for (const char* s : {"QQ-POZITIV", "QQ-NULLA", "QQ-NEGATIV"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    }

    // A page per holder; a group names its cost centre and responsible, a
    // worker his shift and position; serial numbers on one line.
    void holderCountSheet()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        addItem(QStringLiteral("MERO-9"), QStringLiteral("Digitális tolómérő"), 0, true);
        addItem(QStringLiteral("KESZTYU"), QStringLiteral("Védőkesztyű"), 20);
        const int worker = addHolder(QStringLiteral("Kovács Anna"));
        const int group = addHolder(QStringLiteral("Karbantartó brigád"), true, QStringLiteral("KTGH-42"),
                                    QStringLiteral("Szabó Ferenc"));
        addHolding(worker, QStringLiteral("MERO-9"), 3, QStringLiteral("tokban"));
        for (const char* g : {"GY-1", "GY-2", "GY-3"})
            addSerial(QString::fromLatin1(g), QStringLiteral("MERO-9"), worker);
        addHolding(group, QStringLiteral("KESZTYU"), 6);
        // The numbers are joined with "; " in ascending order, and the worker's sheet below must
        // show exactly this text.
        QCOMPARE(HeldSerialNumbers(QStringLiteral("MERO-9"), worker), QStringLiteral("GY-1; GY-2; GY-3"));

        RecordingReportOutput output;
        output.choice = 0;
        // Labels are checked in both directions: the group's sheet must lack the shift label, the
        // worker's sheet the cost centre label, and neither check could fail if both sheets
        // printed every label.
        PrintLeltarDolgnal(group);
        QString text = previewText(output);
        for (const char* s : {"Karbantartó brigád", "Költséghely", "KTGH-42", "Felelős", "Szabó Ferenc", "felvéve",
                              "Felvette", "Ellenőrizte", "qrLeltarDolgnal"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        QVERIFY(!text.contains(QStringLiteral("Műszak")));
        QVERIFY(!text.contains(QStringLiteral("Kovács Anna")));

        PrintLeltarDolgnal(worker);
        text = previewText(output);
        for (const char* s : {"Kovács Anna", "Műszak", "Beosztás", "GY-1; GY-2; GY-3", "tokban"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        QVERIFY(!text.contains(QStringLiteral("Költséghely")));

        // All holders: the two of ours start pages of their own.
        PrintLeltarDolgnal(-1);
        // Read from the recorded document instead of the extracted text, because page numbers are
        // needed. The reference points into the recorder's list, so no further report should be
        // printed while it is in use.
        const ReportDocument& all = output.previewed.last();
        // -1 stands for "not found" and is ruled out before the pages are compared. The list
        // lookup matches whole texts, so a name has to be printed as a text of its own.
        int annaPage = -1, groupPage = -1;
        for (int p = 0; p < all.pageCount(); ++p) {
            const QStringList texts = all.pageTexts(p);
            if (texts.contains(QStringLiteral("Kovács Anna")))
                annaPage = p;
            if (texts.contains(QStringLiteral("Karbantartó brigád")))
                groupPage = p;
        }
        QVERIFY(annaPage >= 0 && groupPage >= 0);
        QVERIFY(annaPage != groupPage);
    }

    void inspectionList()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        addItem(QStringLiteral("QQ-BENT"), QStringLiteral("Nyomatékkulcs"));
        addItem(QStringLiteral("QQ-KINT"), QStringLiteral("Szigetelésmérő"));
        // Taken once, so that the due dates, the period and the expected caption agree even if
        // midnight passes during the test.
        const QDate today = QDate::currentDate();
        // Due in 10 days, inside the one-month period used below; the other item is due in 3
        // months and falls outside it.
        RunSql(QStringLiteral("UPDATE cikkszam SET kellbevizsg='I', dat_kellbevizsg=? WHERE cikkszam='QQ-BENT'"),
               {DateValue(today.addDays(10))});
        RunSql(QStringLiteral("UPDATE cikkszam SET kellbevizsg='I', dat_kellbevizsg=? WHERE cikkszam='QQ-KINT'"),
               {DateValue(today.addMonths(3))});
        RecordingReportOutput output;
        output.choice = 0;
        // The period is asked first: a cancel ends without output.
        PrintBevizsg(1);
        QCOMPARE(output.choiceAsked, 0);

        // Until this is set the recorder answers the period question with a cancel, which is what
        // the call above relies on.
        output.periodAccepted = true;
        output.periodFirst = today;
        output.periodLast = today.addMonths(1);
        PrintBevizsg(1);
        QString text = previewText(output);
        QVERIFY(text.contains(QStringLiteral("QQ-BENT")));
        QVERIFY(!text.contains(QStringLiteral("QQ-KINT")));
        QVERIFY(text.contains(today.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ")
                              + today.addMonths(1).toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" időszakban")));
        for (const char* s : {"Esedékes bevizsgálások", "bevizsgálás esedékes", "qrBevizsg"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);

        // With -1 the list has no period limit, so the item due in 3 months appears and the period
        // caption is gone.
        PrintBevizsg(-1);
        text = previewText(output);
        QVERIFY(text.contains(QStringLiteral("QQ-KINT")));
        QVERIFY(!text.contains(QStringLiteral("időszakban")));
    }

    // The printed card: one item, both days included, through the output
    // choice; "Excelbe (CSV)" hands over exactly the report's rows.
    void printedStockCard()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        addItem(QStringLiteral("VESZO"), QStringLiteral("Vésőkészlet"));
        addItem(QStringLiteral("MAS"), QStringLiteral("Más cikk"));
        // Entries 41 and 42 lie on the first and last day of the period and must both appear.
        // Entry 43 is one day late and 44 belongs to another item; each must be missing for its
        // own reason.
        addCard(QStringLiteral("VESZO"), QStringLiteral("B"), 41, 0, 14, QDate(2024, 3, 1));
        addCard(QStringLiteral("VESZO"), QStringLiteral("K"), 42, 14, -4, QDate(2024, 3, 31));
        addCard(QStringLiteral("VESZO"), QStringLiteral("K"), 43, 10, -1, QDate(2024, 4, 1));
        addCard(QStringLiteral("MAS"), QStringLiteral("K"), 44, 10, -1, QDate(2024, 3, 10));
        RecordingReportOutput output;
        output.choice = 0;
        PrintCikkKarton(QStringLiteral("VESZO"), QDate(2024, 3, 1), QDate(2024, 3, 31));
        const QString text = previewText(output);
        for (const char* s : {"Cikk karton", "Vésőkészlet", "00041", "00042", "Bevétel", "Kiadás", "qrCikkszam"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        QVERIFY(!text.contains(QStringLiteral("00043")));
        QVERIFY(!text.contains(QStringLiteral("00044")));

        // Opens the report's data without printing, with the selection set before open. The 2 rows
        // are entries 41 and 42.
        TqrCikkKarton report;
        report.setSelection(QStringLiteral("VESZO"), QDate(2024, 3, 1), QDate(2024, 3, 31));
        report.open();
        QCOMPARE(report.dataset().rowCount(), 2);
        report.close();
    }

    // The window's card statement for an item, in ledger order, and every
    // column it sorts by.
    void cardStatement()
    {
        // The apostrophe is deliberate: cikkKarton takes the item number itself and no parameter
        // is set afterwards, so the number becomes part of the statement, where an unescaped quote
        // would end the text too early.
        addItem(QStringLiteral("O'HARA"), QStringLiteral("Idézőjeles cikk"));
        addCard(QStringLiteral("O'HARA"), QStringLiteral("B"), 1, 0, 5);
        addCard(QStringLiteral("O'HARA"), QStringLiteral("K"), 2, 5, -1);
        addCard(QStringLiteral("MAS"), QStringLiteral("K"), 3, 5, -1);
        QStringList lines = InquiryQueries::cikkKarton(QStringLiteral("O'HARA"));
        QueryModel m;
        m.setSqlLines(lines);
        m.open();
        QCOMPARE(m.rowCount(), 2);
        // Row 1 is the issue booked after the receipt, which checks the ledger order.
        QCOMPARE(m.value(1, QStringLiteral("prntip")).toString(), QStringLiteral("K"));
        QVERIFY(m.value(1, QStringLiteral("megjegyzes")).toString().isEmpty());
        for (const char* f : {"cikkkarton", "prntip", "mozgaz", "datum", "ugyfel_nev", "sor", "nyito", "db", "zaro",
                              "kiadva", "gysz"}) {
            // Edits the model's own statement in place, so opening it again runs the new order.
            // Each column must be sortable and still give both rows.
            SetOrderByClause(m.sqlLines(), InquiryQueries::cikkKartonOrder(QString::fromLatin1(f)));
            m.open();
            QCOMPARE(m.rowCount(), 2);
        }
        // An item without card entries gives an empty result, not an error.
        QCOMPARE(rowsOf(InquiryQueries::cikkKarton(QStringLiteral("NINCS")), {}), 0);
    }

private:
    // Owned here and replaced by init for each test, so nothing taken from the database may be
    // kept from one test to the next.
    std::unique_ptr<TestFolder> m_folder;
};

// Supplies main with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestInquiries)
#include "tst_Inquiries.moc"
