/*
 * Checks how long issued work clothing has to last: first the date arithmetic alone, then one
 * worker's list, both as data and as its window shows it. The list test writes workers, items and
 * stock card rows straight into the tables instead of posting documents, so it can choose the type
 * and day of each movement. These helpers need an open database, so the TestFolder has to be
 * opened before they are called.
 */
#include "movements/WearPeriods.h"
#include "movements/ui/Tfrm_Kihordas.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

namespace {
// Gives each card() call a new document. The key is 1000 more than the number (first 1001 and 1),
// so mixing up mozgas and mozgaz cannot match by accident.
int g_document = 0;

// A posted document of one line as the stock card keeps it.
void card(const QString& type, int holder, const QString& item, const QString& day)
{
    ++g_document;
    RunSql(QStringLiteral("INSERT INTO mozgas (mozgas, mozgaz, prntip, dolgozo, datum, konyvelve) "
                          "VALUES (?, ?, ?, ?, ?, True)"),
           {1000 + g_document, g_document, type, holder, day});
    RunSql(QStringLiteral("INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, db, datum) "
                          "VALUES (?, ?, 1, ?, ?, 1, ?)"),
           {item, 1000 + g_document, g_document, type, day});
}

int worker(const QString& name)
{
    RunSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, torolve, csoport) VALUES (?, ?, False, 'N')"),
           {name, name.left(3)});
    // Takes the highest key as that of the row just inserted, which relies on keys growing.
    return QueryInt(QStringLiteral("SELECT MAX(dolgozo) FROM dolgozo"));
}

void item(const QString& number, bool clothing, int months)
{
    RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, munkaruha, kihordas, keszlet, kiadva, "
                          "torolve) VALUES (?, ?, 'db', ?, ?, 0, 0, False)"),
           {number, number + QStringLiteral(" név"), clothing ? "I" : "N", months});
}
} // namespace

class TestWearPeriods : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void periodEnd_data()
    {
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("expected");
        // Six months on there is no 31 February, so the end falls back to the month's last day:
        // the 28th in 2026, the 29th in leap year 2024.
        QTest::newRow("31 Aug + 6") << QDate(2025, 8, 31) << 6 << QDate(2026, 2, 28);
        QTest::newRow("31 Aug + 6, leap year") << QDate(2023, 8, 31) << 6 << QDate(2024, 2, 29);
        QTest::newRow("same day") << QDate(2025, 3, 15) << 12 << QDate(2026, 3, 15);
        // Zero months end on the day of issue itself.
        QTest::newRow("no period") << QDate(2025, 3, 15) << 0 << QDate(2025, 3, 15);
    }
    void periodEnd()
    {
        QFETCH(QDate, issued);
        QFETCH(int, months);
        QFETCH(QDate, expected);
        QCOMPARE(WearPeriodEnd(issued, months), expected);
    }

    // Only the worker's own issues and exchanges of work clothing count;
    // a newer issue moves the day, a transfer or a return does not show.
    void listOfOneWorker()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        const int anna = worker(QStringLiteral("Kiss Anna"));
        const int bela = worker(QStringLiteral("Nagy Béla"));
        item(QStringLiteral("KABAT"), true, 6);
        item(QStringLiteral("CIPO"), true, 12);
        item(QStringLiteral("KALAPACS"), false, 6);
        card(QStringLiteral("K"), anna, QStringLiteral("KABAT"), QStringLiteral("2025-02-01"));
        card(QStringLiteral("K"), anna, QStringLiteral("KABAT"), QStringLiteral("2025-08-31"));
        card(QStringLiteral("V"), anna, QStringLiteral("KABAT"), QStringLiteral("2025-10-01"));
        card(QStringLiteral("C"), anna, QStringLiteral("CIPO"), QStringLiteral("2025-05-10"));
        // Issued like the others but not work clothing, so it must be missing from the two rows
        // expected below.
        card(QStringLiteral("K"), anna, QStringLiteral("KALAPACS"), QStringLiteral("2025-05-10"));
        // Béla received a coat from Anna: the transfer's document is Anna's.
        card(QStringLiteral("A"), anna, QStringLiteral("KABAT"), QStringLiteral("2025-09-01"));

        const WearPeriodList a = ReadWearPeriods(anna);
        QCOMPARE(a.dolgozoNev, QStringLiteral("Kiss Anna"));
        QCOMPARE(a.rows.size(), 2);
        // Rows follow the item, not the end date: CIPO comes first though it ends in May 2026,
        // after KABAT.
        QCOMPARE(a.rows.at(0).cikkszam, QStringLiteral("CIPO"));
        QCOMPARE(a.rows.at(0).lejarat, QDate(2026, 5, 10));
        QCOMPARE(a.rows.at(1).cikkszam, QStringLiteral("KABAT"));
        // The later of the two issues counts, and neither the transfer in September nor the return
        // in October moves it. From 31 August 6 months lead to 28 February; the February issue
        // would have ended on 1 August 2025.
        QCOMPARE(a.rows.at(1).utolsoKivet, QDate(2025, 8, 31));
        QCOMPARE(a.rows.at(1).lejarat, QDate(2026, 2, 28));

        const WearPeriodList b = ReadWearPeriods(bela);
        QVERIFY(b.rows.isEmpty());
        // With no rows the name is empty too, although the worker exists.
        QVERIFY(b.dolgozoNev.isEmpty());

        Tfrm_Kihordas w;
        w.showWorker(anna);
        QCOMPARE(w.workerName(), QStringLiteral("Kiss Anna"));
        QCOMPARE(w.grid()->model()->rowCount(), 2);
        // Row 1 is KABAT and column 4 its end date, shown with dots, unlike the dashed form in the
        // tables.
        QCOMPARE(w.grid()->model()->index(1, 4).data().toString(), QStringLiteral("2026.02.28"));
        QCOMPARE(w.grid()->model()->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("utolsó kivét"));
    }
};

QTEST_MAIN(TestWearPeriods)
#include "tst_WearPeriods.moc"
