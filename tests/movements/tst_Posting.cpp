/*
 * Posts stock documents written in a short text notation and checks what posting leaves in stock,
 * holdings, serial numbers and card rows. A test opens its own database folder, puts a
 * PostingFixture on it, and usually lets the fixture create items, post a setup and save one more
 * document. That document then goes either through PostDocument(), whose error boxes a
 * ScriptedPrompter takes, or straight through PostingEngine, whose result or SqlError reaches the
 * test. The outcome is held against a table of expectations, a snapshot taken before, a model kept
 * in memory, or the line-by-line LinePosting. The folder must be open before the fixture is used,
 * and expected boxes must be scripted before the posting.
 */
#include "LinePosting.h"
#include "PostingFixture.h"

#include "movements/Posting.h"
#include "support/ScriptedPrompter.h"
#include "support/InjectedFailure.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSet>
#include <optional>
#include <QTest>

#include <cstdio>

#include <libpq-fe.h>

// The class has no fields: folder, fixture and prompter are locals of the test that uses them, so
// a test can run alone or in another order. In a local scope they are also destroyed in reverse,
// the fixture before its database folder.
class TestPosting : public QObject
{
    Q_OBJECT
private:
    // "N1=7/3" keszlet/kiadva, "W1.N1=3" holding ("-" for no row),
    // "SN1=W1/I/N" serial: holder ("store" for -1), kiadva, torolve;
    // "posted" or "unposted".
    void checkExpectations(PostingFixture& f, int doc, const QString& expect)
    {
        const QString today = DateValue(QDate::currentDate());
        // Tokens are checked one by one in the order written. A failing check returns from this
        // helper but not from the test that called it, so the caller still goes on to compare the
        // card rows.
        for (const QString& token : expect.split(' ', Qt::SkipEmptyParts)) {
            if (token == "posted" || token == "unposted") {
                QCOMPARE(QueryBool(QString("SELECT konyvelve FROM mozgas WHERE mozgas=%1").arg(doc)), token == "posted");
                continue;
            }
            // The key is what stands before the first '=', the wanted text all that follows:
            // "SN1=W1/I/N" gives "SN1" and "W1/I/N".
            const QString key = token.section('=', 0, 0), want = token.section('=', 1);
            QString got;
            // The order of the cases matters. A dot marks a holding, so "W1.S1" is settled first;
            // then "SN1" is a serial number by its prefix, while "S1" lacks the N and falls
            // through to the item case.
            if (key.contains('.')) {
                const QVariant v = QueryValue("SELECT db FROM dolgozo_cikkszam WHERE dolgozo=? AND cikkszam=?",
                                              {f.holder(key.section('.', 0, 0)), key.section('.', 1)});
                // An invalid value means that the query found no row, which is written "-". A row
                // holding 0 gives "0" instead, so "W1.N1=-" demands that the row is gone and not
                // merely emptied.
                got = v.isValid() ? ValueToText(v) : "-";
            } else if (key.startsWith("SN")) {
                QSqlQuery q = RunSql("SELECT dolgozo, kiadva, torolve, dat_kiadva, dat_torolve FROM gysz WHERE gysz=?", {key});
                QVERIFY2(q.next(), qPrintable(key));
                got = f.holderName(q.value(0).toInt()) + '/' + q.value(1).toString() + '/' + q.value(2).toString();
                // The dates must agree with the flags: an issued piece carries today as its issue
                // date and any other piece carries none, and the same goes for scrapping.
                // "SN1=store/N/I" thus also demands an empty dat_kiadva and today in dat_torolve.
                QCOMPARE(ValueToText(q.value(3)), q.value(1).toString() == "I" ? today : QString());
                QCOMPARE(ValueToText(q.value(4)), q.value(2).toString() == "I" ? today : QString());
            } else {
                got = QueryStr("SELECT keszlet || '/' || CAST(kiadva AS INTEGER) FROM cikkszam WHERE cikkszam=" + SqlQuote(key));
            }
            QVERIFY2(got == want, qPrintable(key + ": " + got + ", expected " + want));
        }
    }

    // Turns the card rows of a document into short texts, in the order of their keys: type,
    // partner, item, opening stock, closing stock, issued quantity. "K W1 N1 10 7 3" is an issue
    // to W1 that took N1 from 10 to 7 and left 3 issued.
    QStringList cardRows(int doc)
    {
        QStringList rows;
        const int number = QueryInt(QString("SELECT mozgaz FROM mozgas WHERE mozgas=%1").arg(doc));
        QSqlQuery q = RunSql("SELECT prntip, ugyfel_nev, cikkszam, nyito, zaro, kiadva, datum, torol, mozgaz, gysz "
                             "FROM cikkkarton WHERE mozgas=? ORDER BY cikkkarton",
                             {doc});
        while (q.next()) {
            // A missing partner becomes "-" so that the text keeps six fields, as in "S - S1 1 0
            // 0" for a scrapping.
            const QString partner = ValueToText(q.value(1));
            rows << QStringList{q.value(0).toString(), partner.isEmpty() ? "-" : partner, q.value(2).toString(),
                                ValueToText(q.value(3)), ValueToText(q.value(4)), ValueToText(q.value(5))}
                        .join(' ');
            // The day of posting, whatever day the document carries.
            if (q.value(6).toString() != DateValue(QDate::currentDate()) || q.value(7).toString() != "N"
                || q.value(8).toInt() != number)
                rows << "bad row: " + q.value(6).toString() + ' ' + q.value(7).toString() + ' ' + q.value(8).toString();
        }
        return rows;
    }

private Q_SLOTS:
    // A document reads "TYPE HOLDER ITEM:QUANTITY[:SERIAL[:RETURNED SERIAL]]", with "W1>W2" for
    // giver and receiver of a transfer and "-" where no holder is named. Setup entries are
    // separated by ';', and an H entry puts down a holdings row with the given quantity, zero
    // included. "expect" must begin with "posted" or "unposted", because typeEffects() reads the
    // wanted result from it.
    void typeEffects_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("expect");
        QTest::addColumn<QStringList>("card");
        QTest::addColumn<QStringList>("messages");
        // The two headings differ by one space before the line break. The first is followed by one
        // item with its name, the second by a list of item keys; the shown texts are compared in
        // full, so they can't be swapped.
        const QString shortOne = "Nincs elegendő készlet:\r\n";
        const QString shortList = "Nincs elegendő készlet: \r\n";

        QTest::newRow("issue creates a holding") << "B - N1:10" << "K W1 N1:3" << "posted N1=7/3 W1.N1=3"
                                                 << QStringList{"K W1 N1 10 7 3"} << QStringList{};
        QTest::newRow("second issue adds to it") << "B - N1:10;K W1 N1:3" << "K W1 N1:2" << "posted N1=5/5 W1.N1=5"
                                                 << QStringList{"K W1 N1 7 5 5"} << QStringList{};
        // A consumable leaves the stock (10 - 4 = 6) without counting as issued: kiadva stays 0
        // and W1's holdings row keeps its 2. The card's last figure is that 2, not the 4 just
        // handed out.
        QTest::newRow("consumable issue") << "B - C1:10;H W1 C1 2" << "K W1 C1:4" << "posted C1=6/0 W1.C1=2"
                                          << QStringList{"K W1 C1 10 6 2"} << QStringList{};
        QTest::newRow("serial issue") << "B - S1:1:SN1" << "K W1 S1:1:SN1" << "posted S1=0/1 W1.S1=1 SN1=W1/I/N"
                                      << QStringList{"K W1 S1 1 0 1"} << QStringList{};
        QTest::newRow("return of all, zero row removed") << "B - N1:10;K W1 N1:3" << "V W1 N1:3" << "posted N1=10/0 W1.N1=-"
                                                         << QStringList{"V W1 N1 7 10 0"} << QStringList{};
        // A consumable may come back from someone without a holdings row, and the stock simply
        // grows from 5 to 7. For N1 the same situation is refused, see "return without a holding
        // row".
        QTest::newRow("consumable never held") << "B - C1:5" << "V W1 C1:2" << "posted C1=7/0 W1.C1=-"
                                               << QStringList{"V W1 C1 5 7 0"} << QStringList{};
        // The row falls from 3 to 1, but the card shows 3, the quantity held before this return.
        QTest::newRow("consumable held row lowered") << "B - C1:5;H W1 C1 3" << "V W1 C1:2" << "posted C1=7/0 W1.C1=1"
                                                     << QStringList{"V W1 C1 5 7 3"} << QStringList{};
        QTest::newRow("serial return") << "B - S1:1:SN1;K W1 S1:1:SN1" << "V W1 S1:1:SN1"
                                       << "posted S1=1/0 W1.S1=- SN1=store/N/N" << QStringList{"V W1 S1 0 1 0"}
                                       << QStringList{};
        // Each line alone fits into the 4 held, but 2 + 3 = 5 does not, so the check has to add up
        // the lines of an item before it compares.
        QTest::newRow("two lines beyond the holding") << "B - N1:10;K W1 N1:4" << "V W1 N1:2 N1:3" << "unposted N1=6/4 W1.N1=4"
                                                      << QStringList{} << QStringList{shortOne + "N1: Név N1"};
        QTest::newRow("return without a holding row") << "B - N1:5" << "V W1 N1:1" << "unposted N1=5/0 W1.N1=-"
                                                      << QStringList{} << QStringList{shortList + "N1\r\n"};
        QTest::newRow("transfer without a holding row") << "B - N1:5;K W2 N1:2" << "A W1>W2 N1:1"
                                                        << "unposted N1=3/2 W2.N1=2" << QStringList{}
                                                        << QStringList{shortList + "N1\r\n"};
        // The boxes come in item order, C1, N1, N2, although the document names N2 first. Nothing
        // is posted even for a part of the lines.
        QTest::newRow("one box per short item") << "B - N1:1;B - N2:1" << "K W1 N2:2 N1:3 C1:1" << "unposted N1=1/0 N2=1/0"
                                                << QStringList{}
                                                << QStringList{shortOne + "C1: Név C1", shortOne + "N1: Név N1",
                                                               shortOne + "N2: Név N2"};
        // In an exchange line the third field is the piece given and the fourth the piece taken
        // back. One S1 goes out and one comes in, so stock and issued both stay 1 while SN2 and
        // SN1 change places.
        QTest::newRow("serial exchange") << "B - S1:1:SN1 S1:1:SN2;K W1 S1:1:SN1" << "C W1 S1:1:SN2:SN1"
                                         << "posted S1=1/1 W1.S1=1 SN2=W1/I/N SN1=store/N/N"
                                         << QStringList{"C W1 S1 1 1 1"} << QStringList{};
        QTest::newRow("exchange without serials") << "B - N1:5;K W1 N1:2" << "C W1 N1:1" << "posted N1=3/2 W1.N1=2"
                                                  << QStringList{"C W1 N1 3 3 2"} << QStringList{};
        QTest::newRow("exchange beyond the holding") << "B - N1:5;K W1 N1:1" << "C W1 N1:2" << "unposted"
                                                     << QStringList{} << QStringList{shortList + "N1\r\n"};
        // All returns are booked before the issues, so the card figures run on: N1 goes 2 to 4
        // when W1 gives back 2, and 4 to 2 when W2 receives them. Issued goes 3, 1, 3 along the
        // way.
        QTest::newRow("transfer: returns, then issues")
            << "B - S1:1:SN1 N1:5;K W1 S1:1:SN1 N1:3" << "A W1>W2 S1:1:SN1 N1:2"
            << "posted S1=0/1 N1=2/3 W1.S1=- W2.S1=1 W1.N1=1 W2.N1=2 SN1=W2/I/N"
            << QStringList{"V W1 S1 0 1 0", "V W1 N1 2 4 1", "K W2 S1 1 0 1", "K W2 N1 4 2 3"} << QStringList{};
        // The giver's row falls from 3 to 1 and the receiver gets no row at all. On the card the
        // return shows the 3 from before it, and the issue to W2 shows the 1 that W1 is left with.
        QTest::newRow("transfer of a consumable") << "B - C1:5;H W1 C1 3" << "A W1>W2 C1:2" << "posted C1=5/0 W1.C1=1 W2.C1=-"
                                                  << QStringList{"V W1 C1 5 7 3", "K W2 C1 7 5 1"} << QStringList{};
        // An existing serial number is reported but does not stop the receipt. Both lines count
        // into the stock, 1 + 2 = 3, while SN1 keeps the row it had and SN2 gets a new one.
        QTest::newRow("receipt of a serial that exists") << "B - S1:1:SN1" << "B - S1:1:SN1 S1:1:SN2"
                                                         << "posted S1=3/0 SN1=store/N/N SN2=store/N/N"
                                                         << QStringList{"B Szállító S1 1 2 0", "B Szállító S1 2 3 0"}
                                                         << QStringList{"Hiba: 'S1': 'SN1'"};
        QTest::newRow("scrapping a serial piece") << "B - S1:1:SN1" << "S - S1:1:SN1" << "posted S1=0/0 SN1=store/N/I"
                                                  << QStringList{"S - S1 1 0 0"} << QStringList{};
        QTest::newRow("scrapping beyond stock") << "B - N1:1" << "S - N1:2" << "unposted N1=1/0" << QStringList{}
                                                << QStringList{shortOne + "N1: Név N1"};
        QTest::newRow("consumable issue beyond stock") << "B - C1:1" << "K W1 C1:2" << "unposted C1=1/0" << QStringList{}
                                                       << QStringList{shortOne + "C1: Név C1"};
        // A draft saved before another posting moved its piece must not move
        // it again: every piece is checked where the document takes it from.
        const QString notInStore = "1. sor: a(z) %1 gyártási számú %2 nem a raktárban van.";
        const QString notHere = "1. sor: a(z) %1 gyártási számú %2 nem ennél a dolgozónál van.";
        QTest::newRow("stale issue of an issued piece")
            << "B - S1:1:SN1 S1:1:SN2;K W2 S1:1:SN1" << "K W1 S1:1:SN1" << "unposted S1=1/1 W2.S1=1 W1.S1=- SN1=W2/I/N"
            << QStringList{} << QStringList{notInStore.arg("SN1", "S1")};
        QTest::newRow("issue of a scrapped piece") << "B - S1:1:SN1 S1:1:SN2;S - S1:1:SN1" << "K W1 S1:1:SN1"
                                                   << "unposted SN1=store/N/I" << QStringList{}
                                                   << QStringList{"1. sor: a(z) SN1 gyártási számú S1 selejtezve van."};
        QTest::newRow("issue of an unknown piece") << "B - S1:1:SN1" << "K W1 S1:1:SN9" << "unposted SN1=store/N/N"
                                                   << QStringList{} << QStringList{"1. sor: a(z) SN9 gyártási szám nincs nyilvántartva."};
        QTest::newRow("piece of another item") << "B - S1:1:SN1 S2:1:SN2" << "K W1 S2:1:SN1" << "unposted S1=1/0 S2=1/0"
                                               << QStringList{}
                                               << QStringList{"1. sor: a(z) SN1 gyártási szám nem a(z) S2 cikkhez tartozik, "
                                                              "hanem a(z) S1 cikkhez."};
        QTest::newRow("one piece on two lines") << "B - S1:1:SN1 S1:1:SN2" << "K W1 S1:1:SN1 S1:1:SN1"
                                                << "unposted S1=2/0 SN1=store/N/N" << QStringList{}
                                                << QStringList{"2. sor: a(z) SN1 gyártási szám már szerepel a(z) 1. sorban."};
        // W1 still has a holdings row for S1 because of SN2, so a check of quantities alone would
        // let this through; it is the place of SN1 itself that refuses it.
        QTest::newRow("stale return of a returned piece")
            << "B - S1:1:SN1 S1:1:SN2;K W1 S1:1:SN1 S1:1:SN2;V W1 S1:1:SN1" << "V W1 S1:1:SN1"
            << "unposted S1=1/1 W1.S1=1 SN1=store/N/N SN2=W1/I/N" << QStringList{}
            << QStringList{notHere.arg("SN1", "S1")};
        QTest::newRow("transfer of another holder's piece")
            << "B - S1:1:SN1 S1:1:SN2;K W1 S1:1:SN1;K W3 S1:1:SN2" << "A W1>W2 S1:1:SN2"
            << "unposted W1.S1=1 W3.S1=1 SN2=W3/I/N" << QStringList{} << QStringList{notHere.arg("SN2", "S1")};
        // SN2 should come from the store but is with W2, and SN3 should come from W1 but is in the
        // store. Both faults are told, the given piece first.
        QTest::newRow("exchange: both pieces checked, one box each")
            << "B - S1:1:SN1 S1:1:SN2 S1:1:SN3;K W1 S1:1:SN1;K W2 S1:1:SN2" << "C W1 S1:1:SN2:SN3"
            << "unposted SN1=W1/I/N SN2=W2/I/N SN3=store/N/N" << QStringList{}
            << QStringList{notInStore.arg("SN2", "S1"), notHere.arg("SN3", "S1")};
        // One piece named as given and returned: the worker holds it, and
        // the box says so rather than that he does not.
        QTest::newRow("exchange giving and taking back one piece")
            << "B - S1:1:SN1 S1:1:SN2;K W1 S1:1:SN1" << "C W1 S1:1:SN1:SN1"
            << "unposted SN1=W1/I/N SN2=store/N/N" << QStringList{}
            << QStringList{notInStore.arg("SN1", "S1"),
                           "1. sor: a(z) SN1 gyártási szám nem lehet egyszerre kiadott és visszavett."};
        QTest::newRow("tracked line without a serial number")
            << "B - S1:1:SN1 N1:5" << "K W1 N1:1 S1:1"
            << "unposted S1=1/0 SN1=store/N/N" << QStringList{}
            << QStringList{"2. sor: a(z) S1 cikkhez nincs megadva gyártási szám."};
        QTest::newRow("exchange without the returned piece")
            << "B - S1:1:SN1 S1:1:SN2;K W1 S1:1:SN1" << "C W1 S1:1:SN2"
            << "unposted SN1=W1/I/N SN2=store/N/N" << QStringList{}
            << QStringList{"1. sor: a(z) S1 cikkhez nincs megadva visszavett gyártási szám."};
        QTest::newRow("scrapping an issued piece") << "B - S1:1:SN1 S1:1:SN2;K W1 S1:1:SN1" << "S - S1:1:SN1"
                                                   << "unposted S1=1/1 SN1=W1/I/N" << QStringList{}
                                                   << QStringList{notInStore.arg("SN1", "S1")};
        QTest::newRow("transfer to the giver") << "B - N1:5;K W1 N1:2" << "A W1>W1 N1:1" << "unposted N1=3/2 W1.N1=2"
                                               << QStringList{}
                                               << QStringList{"Az átadó és az átvevő nem lehet ugyanaz."};
        // A type that posting does not know still gets its posted mark, but touches neither stock
        // nor holdings and writes no card row.
        QTest::newRow("unknown type posts nothing else") << "B - N1:5" << "X W1 N1:3" << "posted N1=5/0 W1.N1=-"
                                                         << QStringList{} << QStringList{};
        // The document has no lines at all, yet W1's zero row is removed, so the cleanup depends
        // on the holder and not on the items listed.
        QTest::newRow("empty return still cleans up") << "H W1 N1 0" << "V W1" << "posted W1.N1=-" << QStringList{}
                                                      << QStringList{};
    }
    // Posts one document of the table on a database of its own. The setup must be posted before
    // the document is saved, and the boxes are scripted before PostDocument() runs.
    void typeEffects()
    {
        QFETCH(QString, setup);
        QFETCH(QString, doc);
        QFETCH(QString, expect);
        QFETCH(QStringList, card);
        QFETCH(QStringList, messages);
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ExecSql("PRAGMA synchronous=OFF"); // durability is tst_PostingProcesses' business
        PostingFixture f;
        f.createItems();
        f.setup(setup);
        const int d = f.document(doc);

        ScriptedPrompter prompter;
        for (const QString& m : messages)
            prompter.expectError(m);
        const bool posted = PostDocument(d);
        QVERIFY(prompter.verify());
        // verify() tells whether the script was kept; this comparison adds the full wording, the
        // number and the order of the boxes.
        QStringList shown;
        for (const Prompt& p : prompter.prompts())
            shown << p.text;
        QCOMPARE(shown, messages);
        // The text "unposted" does not start with "posted", so the first word of the expectation
        // decides the wanted return value.
        QCOMPARE(posted, expect.startsWith("posted"));
        checkExpectations(f, d, expect);
        QCOMPARE(cardRows(d), card);
    }

    void stockOrHolding()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ExecSql("PRAGMA synchronous=OFF"); // durability is tst_PostingProcesses' business
        PostingFixture f;
        f.createItems();
        f.setup("B - N1:7;K W1 N1:3");
        // A holder key of -1 asks for the stock: 7 received less 3 issued is 4. Any other key asks
        // for that holder's row, and a missing row or an unknown item counts as 0. The list below
        // then names N1, since 5 is more than the 4 in stock.
        QCOMPARE(StockOrHolding("N1", -1), 4);
        QCOMPARE(StockOrHolding("N1", f.holder("W1")), 3);
        QCOMPARE(StockOrHolding("N1", f.holder("W2")), 0);
        QCOMPARE(StockOrHolding("NINCS", -1), 0);
        QCOMPARE(ShortItemList(f.document("K W1 N1:5")), QString("N1\r\n"));
    }

    // A statement failing in the middle of a posting takes the whole posting
    // back: posting again afterwards must not apply any line twice.
    void errorHalfwayChangesNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("nested");
        QTest::newRow("card row of line 2") << "B - N1:10 N2:10" << "K W1 N1:2 N2:3"
                                            << "BEFORE INSERT ON cikkkarton WHEN NEW.sor=2" << false;
        QTest::newRow("new holdings row") << "B - N1:10 N2:10" << "K W1 N1:2 N2:3"
                                          << "BEFORE INSERT ON dolgozo_cikkszam WHEN NEW.cikkszam='N2'" << false;
        QTest::newRow("receiver's serial in a transfer") << "B - S1:1:SN1 N1:5;K W1 S1:1:SN1 N1:2" << "A W1>W2 N1:2 S1:1:SN1"
                                                          << "BEFORE UPDATE ON gysz WHEN NEW.kiadva='I'" << false;
        QTest::newRow("zero cleanup") << "B - N1:5;K W1 N1:2" << "V W1 N1:2" << "BEFORE DELETE ON dolgozo_cikkszam" << false;
        QTest::newRow("posted mark") << "B - N1:5" << "K W1 N1:2" << "BEFORE UPDATE OF konyvelve ON mozgas" << false;
        // The existing SN1 is a failure that posting collects and survives, the failing stock
        // update of N1 is one that it does not. What was done around the collected failure must be
        // taken back as well.
        QTest::newRow("receipt after a collected serial failure")
            << "B - S1:1:SN1" << "B - S1:1:SN1 N1:4" << "BEFORE UPDATE OF keszlet ON cikkszam WHEN NEW.cikkszam='N1'"
            << false;
        // The caller already has a transaction open here. The failed posting must undo its own
        // writes and leave that transaction fit to be committed.
        QTest::newRow("inside the caller's transaction") << "B - N1:10 N2:10" << "K W1 N1:2 N2:3"
                                                         << "BEFORE INSERT ON cikkkarton WHEN NEW.sor=2" << true;
    }
    void errorHalfwayChangesNothing()
    {
        QFETCH(QString, setup);
        QFETCH(QString, doc);
        QFETCH(QString, trigger);
        QFETCH(bool, nested);
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ExecSql("PRAGMA synchronous=OFF"); // durability is tst_PostingProcesses' business
        PostingFixture f;
        f.createItems();
        f.setup(setup);
        const int d = f.document(doc);
        // Taken after the document is saved and before it is posted, so the comparisons below see
        // the effects of the posting alone.
        const QStringList before = f.snapshot();
        // "BEFORE INSERT ON cikkkarton WHEN NEW.sor=2": timing, table, condition.
        const QString table = trigger.section(" ON ", 1).section(' ', 0, 0);
        // "BEFORE UPDATE OF konyvelve ON mozgas" splits into the timing "BEFORE UPDATE OF
        // konyvelve", the table "mozgas" and an empty condition, as it has no WHEN part.
        InjectFailure(trigger.section(" ON ", 0, 0), table, trigger.section(" WHEN ", 1), "injected failure");
        {
            // Optional, so that one body serves both cases; the extra scope ends the outer
            // transaction before the second snapshot. The first comparison is made inside it, the
            // second after its commit.
            std::optional<WriteTransaction> outer;
            if (nested)
                outer.emplace();
            try {
                // The engine is called directly so that the SqlError arrives here with its
                // message. The message is checked because another SQL error would otherwise pass
                // for the injected one.
                PostingEngine().post(d);
                QFAIL("the posting went through");
            } catch (const SqlError& e) {
                QVERIFY2(e.message().contains("injected failure"), qPrintable(e.message()));
            }
            QCOMPARE(f.snapshot(), before);
            if (outer)
                outer->commit();
        }
        QCOMPARE(f.snapshot(), before);
        RemoveInjectedFailure(table);
        ScriptedPrompter prompter;
        // The failed attempt must not have registered anything, so the receipt meets the existing
        // SN1 again and reports it again.
        if (doc.startsWith("B"))
            prompter.expectError("Hiba: 'S1': 'SN1'");
        QVERIFY(PostDocument(d));
        QVERIFY(prompter.verify());
        const QStringList broken = f.invariantViolations();
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    }

    // A long seeded run of plausible and implausible documents of every
    // type; whatever is refused or posted, the books must stay balanced and
    // every serial number must be where the last document put it.
    void randomSequenceKeepsTheBooks()
    {
        // The default seed gives the same run each time; the environment variable tries another.
        // Failure texts of the balance checks name the seed, so that the run can be repeated.
        const quint32 seed = qEnvironmentVariableIsSet("KELVORA_SEED") ? qEnvironmentVariableIntValue("KELVORA_SEED")
                                                                       : 20240611u;
        QRandomGenerator rng(seed);
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ExecSql("PRAGMA synchronous=OFF"); // durability is tst_PostingProcesses' business
        PostingFixture f;
        f.createItems();
        const QStringList items{"C1", "C2", "N1", "N2", "N3", "S1", "S2"};
        const QStringList holders{"W1", "W2", "W3", "G1"};
        for (const QString& h : holders)
            f.holder(h);
        // The model's picture of one row of gysz. The defaults describe a piece just received: in
        // the store (-1), not issued, not scrapped.
        struct Piece {
            QString item;
            int holder = -1;
            QString kiadva = "N";
            QString torolve = "N";
        };
        QMap<QString, Piece> pieces;
        int serialCounter = 0, postedCount = 0;

        // Picks a serial number of the item at random, preferably one that meets the condition. If
        // none does, any piece of the item is taken, which makes the implausible documents; with
        // no piece at all the result is a name such as "S1-NINCS". The map is sorted by serial
        // number, so a seed leads to the same choices.
        auto pick = [&](const QString& item, auto pred) {
            QStringList fit, any;
            for (auto it = pieces.cbegin(); it != pieces.cend(); ++it) {
                if (it->item != item)
                    continue;
                any << it.key();
                if (pred(*it))
                    fit << it.key();
            }
            const QStringList& from = fit.isEmpty() ? any : fit;
            return from.isEmpty() ? QString("%1-NINCS").arg(item) : from.at(rng.bounded(int(from.size())));
        };

        // Replays on the model what a posted document does to serial numbers.
        auto replay = [&](const QString& docText, const PostingResult& result) {
            int duplicates = 0;
            const QStringList t = docText.split(' ');
            const QString type = t.at(0);
            const int k1 = f.holder(t.at(1).section('>', 0, 0));
            const int k2 = f.holder(t.at(1).section('>', 1, 1));
            for (int i = 2; i < t.size(); ++i) {
                const QStringList lf = t.at(i).split(':');
                if (lf.size() < 3)
                    continue;
                const QString s = lf.at(2);
                auto move = [&](const QString& serial, int holder, const char* kiadva) {
                    if (pieces.contains(serial)) {
                        pieces[serial].holder = holder;
                        pieces[serial].kiadva = kiadva;
                    }
                };
                if (type == "B") {
                    // A serial number that exists stays as it is in the model, wherever it may be,
                    // and counts as one failure that the engine must report. The total is compared
                    // after the last line.
                    if (pieces.contains(s))
                        ++duplicates;
                    else
                        pieces.insert(s, Piece{lf.at(0)});
                } else if (type == "K") {
                    move(s, k1, "I");
                } else if (type == "V") {
                    move(s, -1, "N");
                } else if (type == "A") {
                    move(s, k2, "I");
                } else if (type == "C") {
                    move(s, k1, "I");
                    move(lf.at(3), -1, "N");
                } else if (type == "S" && pieces.contains(s)) {
                    pieces[s].torolve = "I";
                }
            }
            QCOMPARE(int(result.serialFailures.size()), duplicates);
        };

        // Drafts written now and posted many documents later, when their
        // pieces may have gone elsewhere.
        QList<QPair<int, QString>> drafts;
        for (int n = 0; n < 300; ++n) {
            // About one round in eight posts an old draft instead of writing a new document.
            // Refusal is a normal outcome here, and the model is then left alone.
            if (!drafts.isEmpty() && rng.bounded(8) == 0) {
                const auto [d, docText] = drafts.takeAt(rng.bounded(int(drafts.size())));
                const PostingResult result = PostingEngine().post(d);
                if (!result.posted)
                    continue;
                ++postedCount;
                replay(docText, result);
                continue;
            }
            const int r = rng.bounded(100);
            // Out of 100 draws this gives 18 receipts, 27 issues, 18 returns, 15 transfers, 10
            // exchanges, 9 scrappings and 3 documents of an unknown type.
            const QString type = r < 18 ? "B" : r < 45 ? "K" : r < 63 ? "V" : r < 78 ? "A" : r < 88 ? "C" : r < 97 ? "S" : "X";
            const QString h1 = holders.at(rng.bounded(int(holders.size())));
            QString h2 = holders.at(rng.bounded(int(holders.size())));
            // A transfer to the giver would be refused outright, so an equal draw moves on to the
            // next holder, from the last one, G1, round to W1.
            if (h2 == h1)
                h2 = holders.at((holders.indexOf(h1) + 1) % holders.size());
            const int k1 = f.holder(h1);
            QString docText = type + ' ' + (type == "A" ? h1 + '>' + h2 : (type == "B" || type == "S") ? "-" : h1);
            // 0 to 4 lines, so documents without lines are posted too.
            const int lineCount = rng.bounded(5);
            for (int l = 0; l < lineCount; ++l) {
                const QString item = items.at(rng.bounded(int(items.size())));
                const bool serial = item.startsWith('S');
                // A serial number stands for one piece. Receipts bring 5 to 29 and the other types
                // ask for 1 to 6, which lets the stock grow while single requests can still go
                // beyond it.
                const int qty = serial ? 1 : type == "B" ? 5 + rng.bounded(25) : 1 + rng.bounded(6);
                QString line = item + ':' + QString::number(qty);
                if (serial) {
                    auto inStore = [](const Piece& p) { return p.holder == -1 && p.torolve == "N"; };
                    auto heldBy = [k1](const Piece& p) { return p.holder == k1 && p.torolve == "N"; };
                    // About one receipt line in ten names an existing piece if there is one.
                    // Otherwise the counter, shared by both items, makes a new name such as "S1-1"
                    // and then "S2-2".
                    if (type == "B")
                        line += ':' + (rng.bounded(10) == 0 && !pieces.isEmpty() ? pick(item, inStore)
                                                                             : QString("%1-%2").arg(item).arg(++serialCounter));
                    else if (type == "K" || type == "S")
                        line += ':' + pick(item, inStore);
                    else if (type == "C")
                        line += ':' + pick(item, inStore) + ':' + pick(item, heldBy);
                    else
                        line += ':' + pick(item, heldBy);
                }
                docText += ' ' + line;
            }
            const int d = f.document(docText);
            // About one document in eight is kept back unposted. Its text is stored with its key,
            // because replay() works from the text.
            if (rng.bounded(8) == 0) {
                drafts.append({d, docText});
                continue;
            }
            const PostingResult result = PostingEngine().post(d);
            if (!result.posted)
                continue;
            ++postedCount;
            replay(docText, result);
            // The balance is checked on every 25th round if that round's document was newly
            // written and posted; the check after the loop covers the rest.
            if (n % 25 == 0) {
                const QStringList broken = f.invariantViolations();
                QVERIFY2(broken.isEmpty(), qPrintable(QString("seed %1, document %2 (%3):\n").arg(seed).arg(n).arg(docText)
                                                      + broken.join('\n')));
            }
        }
        const QStringList broken = f.invariantViolations();
        QVERIFY2(broken.isEmpty(), qPrintable(QString("seed %1:\n").arg(seed) + broken.join('\n')));
        QVERIFY2(postedCount > 150, qPrintable(QString::number(postedCount))); // not a run of refusals

        QSqlQuery q = RunSql("SELECT gysz, cikkszam, dolgozo, kiadva, torolve FROM gysz ORDER BY gysz");
        int rows = 0;
        while (q.next()) {
            ++rows;
            // For a serial number unknown to the model, value() returns a default Piece with an
            // empty item, so the comparison fails. The row count at the end catches the reverse, a
            // piece that the table lacks.
            const Piece p = pieces.value(q.value(0).toString());
            QCOMPARE(q.value(1).toString() + ' ' + q.value(2).toString() + ' ' + q.value(3).toString() + ' '
                         + q.value(4).toString(),
                     p.item + ' ' + QString::number(p.holder) + ' ' + p.kiadva + ' ' + p.torolve);
        }
        QCOMPARE(rows, int(pieces.size()));
    }

    // The engine works a document's lines out in memory and writes each
    // table once; the statements of the lines one by one must have written
    // the same rows. Long documents naming items several times, pieces,
    // consumables, zero and doubled holdings rows, all six types.
    void setWritesMatchLineByLine()
    {
        QRandomGenerator rng(20261215u);
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ExecSql("PRAGMA synchronous=OFF"); // durability is tst_PostingProcesses' business
        PostingFixture f;
        f.createItems();
        // 300 of each counted item, and 30 pieces each of S1 and S2, named P1-1 to P1-30 and P2-1
        // to P2-30.
        QString receipt = "B - N1:300 N2:300 N3:300 C1:300 C2:300";
        for (int i = 1; i <= 30; ++i)
            receipt += QString(" S1:1:P1-%1 S2:1:P2-%1").arg(i);
        // Holdings the posting must leave as the lookups find them: a zero
        // row the cleanup removes, and two rows of one item at one holder.
        f.setup(receipt + ";K W1 N1:5 N2:4 N3:3 C1:3 S1:1:P1-1 S1:1:P1-2;K W2 N1:6 S2:1:P2-1;H W2 N3 0;H W1 N1 2;"
                          "H W3 C2 4;H W3 N2 0;H W3 N2 4");
        // First the cases a random document rarely makes: a receiver whose
        // lowest row is a zero the cleanup removes (with and without a row
        // after it), returns that empty a row, an item on many lines.
        const QStringList fixed{"A W1>W3 N2:1 N2:2 C1:1", "A W1>W2 N3:1 N3:1 S1:1:P1-1", "V W2 N1:4 N1:2",
                                "K W2 N1:1 N1:1 N1:1 C2:1 N1:2", "A W3>W2 N2:7 C2:2", "V W1 N1:1 C1:1 C1:1"};
        const QStringList items{"C1", "C2", "N1", "N2", "N3", "S1", "S2"};
        const QStringList holders{"W1", "W2", "W3"};
        // Snapshot rows of the two tables lose their first column, the generated key: "cikkkarton:
        // 12|K" becomes "cikkkarton: K". Otherwise the two ways of posting could differ by key
        // numbers alone.
        auto state = [&] {
            QStringList rows = f.snapshot();
            // The server's key sequences do not roll back with the savepoint.
            for (QString& r : rows) {
                if (r.startsWith("cikkkarton:") || r.startsWith("dolgozo_cikkszam:"))
                    r = r.section(' ', 0, 0) + ' ' + r.section(' ', 1).section('|', 1);
            }
            return rows;
        };
        int posted = 0;
        for (int n = 0; n < 120; ++n) {
            const int r = rng.bounded(100);
            const QString type = r < 10 ? "B" : r < 40 ? "K" : r < 60 ? "V" : r < 80 ? "A" : r < 90 ? "C" : "S";
            const QString h1 = holders.at(rng.bounded(int(holders.size())));
            // The step of 1 or 2 among three holders can't lead back to h1: from W1 it gives W2 or
            // W3.
            const QString h2 = holders.at((holders.indexOf(h1) + 1 + rng.bounded(2)) % holders.size());
            QString docText = type + ' ' + (type == "A" ? h1 + '>' + h2 : (type == "B" || type == "S") ? "-" : h1);
            if (n < fixed.size())
                docText = fixed.at(n);
            QSet<QString> used;
            // Returns the first piece of the item at this holder that the document has not named
            // yet. "used" lives for one document, so no piece is named twice in it; when none is
            // left, "NINCS" makes a line for a piece that does not exist.
            auto piece = [&](const QString& item, int holder) {
                QStringList free;
                QueryToList(QString("SELECT gysz FROM gysz WHERE cikkszam=%1 AND dolgozo=%2 AND torolve='N' ORDER BY gysz")
                                .arg(SqlQuote(item))
                                .arg(holder),
                            "gysz", free);
                for (const QString& s : free) {
                    if (!used.contains(s)) {
                        used.insert(s);
                        return s;
                    }
                }
                return QString("NINCS");
            };
            const int lineCount = n < fixed.size() ? 0 : 1 + rng.bounded(12);
            for (int l = 0; l < lineCount; ++l) {
                const QString item = items.at(rng.bounded(int(items.size())));
                if (item.startsWith('S')) {
                    if (type == "B")
                        docText += QString(" %1:1:%1-U%2").arg(item).arg(rng.bounded(400)); // some exist already
                    else if (type == "C")
                        docText += ' ' + item + ":1:" + piece(item, -1) + ':' + piece(item, f.holder(h1));
                    else
                        docText += ' ' + item + ":1:" + piece(item, (type == "K" || type == "S") ? -1 : f.holder(h1));
                } else {
                    docText += QString(" %1:%2").arg(item).arg(1 + rng.bounded(type == "B" ? 20 : 3));
                }
            }
            const int d = f.document(docText);
            // Both ways must start from the same rows. The engine posts inside a savepoint, its
            // result is noted and rolled back, and then LinePosting works on the restored state.
            // Its rows are the ones kept, so the next round builds on them. ROLLBACK TO leaves the
            // savepoint open, hence the RELEASE at the end.
            WriteTransaction tx;
            ExecSql("SAVEPOINT compared");
            const PostingResult result = PostingEngine().post(d);
            const QStringList sets = state();
            ExecSql("ROLLBACK TO compared");
            if (result.posted) {
                ++posted;
                QCOMPARE(LinePosting().apply(d), result.serialFailures);
                const QStringList lines = state();
                // Runs to the longer of the two lists; value() gives an empty text past the end of
                // the shorter, so a missing row is reported as a difference.
                for (int i = 0; i < std::max(sets.size(), lines.size()); ++i)
                    QVERIFY2(sets.value(i) == lines.value(i), qPrintable(QString("%1\n set: %2\n lines: %3")
                                                                         .arg(docText, sets.value(i), lines.value(i))));
            }
            ExecSql("RELEASE compared");
            tx.commit();
        }
        QVERIFY2(posted > 60, qPrintable(QString::number(posted))); // not a run of refusals
    }

    // On a server every exchange is a wait for the network: a posting of
    // ten lines takes the writer lock and reads its document in one, and
    // writes every table and commits in the other. Counted in libpq's own
    // trace of what the program sends (a Query message each).
    void serverPostingTakesTwoExchanges()
    {
        if (!TestFolder::onServer())
            QSKIP("a server's exchanges");
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        PostingFixture f;
        f.createItems();
        f.setup("B - N1:50 N2:50 N3:50 C1:50 C2:50;K W1 N1:1 N2:1 N3:1 C1:1 C2:1");
        // Ten lines over five items, each item named twice. N2 comes to 2 + 1 = 3 for one posting.
        const QString lines = "N1:1 N2:2 N3:1 C1:1 C2:1 N1:1 N2:1 N3:2 C1:1 C2:2";
        PostingEngine engine;
        QVERIFY(engine.post(f.document("K W1 " + lines)).posted); // statements prepared once
        const int doc = f.document("K W1 " + lines);
        const QVariant handle = Database::connection().driver()->handle();
        // The variant holds the connection pointer itself, so its data is the address of a PGconn
        // pointer and has to be read through once more.
        PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
        QVERIFY(conn);
        const QString traceFile = folder.path("trace.txt");
        FILE* trace = std::fopen(QFile::encodeName(traceFile).constData(), "w");
        QVERIFY(trace);
        PQtrace(conn, trace);
        PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
        const PostingResult r = engine.post(doc);
        // Tracing has to stop before the file is closed, as libpq would otherwise go on writing to
        // a closed stream. Closing also flushes the text that is read below.
        PQuntrace(conn);
        std::fclose(trace);
        QVERIFY(r.posted);
        QFile file(traceFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList sent;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // A trace line is split by tabs: field 0 is the direction, F for what the program
            // sends, and field 2 the message type. Without timestamps these positions hold. A Sync
            // ends a batch of the extended protocol and is answered by the server, so it counts as
            // an exchange like a Query.
            const QList<QByteArray> f = line.split('\t');
            if (f.value(0) == "F" && (f.value(2) == "Query" || f.value(2) == "Sync"))
                sent << QString::fromUtf8(line.left(120));
        }
        QVERIFY2(sent.size() == 2, qPrintable(sent.join('\n')));
        // The lines were cut to 120 characters, so both words must stand near the start of the
        // first message: the lock and the read travel together.
        QVERIFY2(sent.at(0).contains("pg_try_advisory_xact_lock") && sent.at(0).contains("EXECUTE"),
                 qPrintable(sent.at(0)));
        QCOMPARE(QueryInt(QString("SELECT COUNT(*) FROM cikkkarton WHERE mozgas=%1").arg(doc)), 10);
        // 50 received, 1 issued in the setup, then 3 by each of the two postings, which leaves 43.
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N2'"), 50 - 1 - 3 - 3);
    }

    // Each part of a union is planned on its own on the server: the read
    // must take the lines and their items once for all the checks, for a
    // document of either side's checks.
    void serverReadTakesTheLinesOnce_data()
    {
        // An issue is checked against the stock and a transfer against the giver's holdings, so
        // the two rows cover both kinds of check.
        QTest::addColumn<QString>("document");
        QTest::newRow("issue") << "K W1 N1:1 N2:2 C1:1";
        QTest::newRow("transfer") << "A W1>W2 N1:1 N2:1";
    }
    void serverReadTakesTheLinesOnce()
    {
        if (!TestFolder::onServer())
            QSKIP("a server's plan");
        QFETCH(QString, document);
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        PostingFixture f;
        f.createItems();
        f.setup("B - N1:50 N2:50 C1:50;K W1 N1:5 N2:5 C1:1");
        const int doc = f.document(document);
        QString sql = PostingEngine::documentStatementText(true);
        // Each placeholder stands for the document key, so one replacement fills them all and the
        // statement can be explained as plain text.
        sql.replace(QLatin1Char('?'), QString::number(doc));
        QSqlQuery q = RunSql("EXPLAIN (FORMAT JSON) " + sql);
        QVERIFY(q.next());
        const QString plan = q.value(0).toString();
        for (const char* table : {"mozgas_sorok", "cikkszam", "mozgas"})
            QVERIFY2(plan.count(QString("\"Relation Name\": \"%1\"").arg(table)) == 1, table);
    }

    void demoStoreHistoryIsConsistent()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase("Data", true));
        // Neither createItems() nor setup() is called, so the books checked are the ones the
        // folder came with.
        PostingFixture f;
        const QStringList broken = f.invariantViolations();
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
        QCOMPARE(QueryInt("SELECT count(*) FROM mozgas WHERE konyvelve=False"), 0);
        QStringList types;
        QueryToList("SELECT DISTINCT prntip FROM mozgas ORDER BY prntip", "prntip", types);
        QCOMPARE(types.join(""), QString("ABCKSV"));
        // Shows a piece as holder/kiadva/torolve. The store's -1 has no row in dolgozo, so the
        // outer join gives NULL and COALESCE falls back to the number, as in "-1/N/N".
        auto where = [](const char* serial) {
            return QueryStr(QString("SELECT COALESCE(d.dolgozo_azon, CAST(g.dolgozo AS TEXT)) || '/' || g.kiadva || '/' || g.torolve "
                                    "FROM gysz g LEFT JOIN dolgozo d ON d.dolgozo=g.dolgozo WHERE g.gysz='%1'")
                                .arg(serial));
        };
        QCOMPARE(where("AF18-0001"), QString("-1/N/I"));   // exchanged back, then scrapped
        QCOMPARE(where("AF18-0002"), QString("T-1004/I/N")); // transferred from the group
        QCOMPARE(where("AF18-0003"), QString("T-1001/I/N")); // the exchange's new piece
        QCOMPARE(where("MM25-2001"), QString("-1/N/N"));   // returned
        // Counts rows and not pieces: the holdings row has to be gone, a row left at 0 would fail.
        QCOMPARE(QueryInt("SELECT count(*) FROM dolgozo_cikkszam h JOIN dolgozo d ON d.dolgozo=h.dolgozo "
                          "WHERE d.dolgozo_azon='T-1003' AND h.cikkszam='VILLAS-13'"),
                 0); // returned in full
    }
};

// No widgets are created in these tests, so an application object without a graphical interface is
// enough.
QTEST_GUILESS_MAIN(TestPosting)
#include "tst_Posting.moc"
