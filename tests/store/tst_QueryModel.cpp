/*
 * Checks a query model against sample rows: loading, formatting, finding rows, named parameters, a
 * failing statement and the reuse of kept rows. The tests set the statement first and then call
 * open(), and they open the model again after changing the statement or the data. Each test makes
 * its own folder, so the row inserted by the last one cannot upset the counts of the others.
 */
#include "store/QueryModel.h"
#include "store/Database.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QTest>

class TestQueryModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsRowsFormatsAndLocates()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase("Data", true));
        QueryModel m;
        // WHERE stands on a line of its own, and the test later replaces that clause through
        // sqlLines().
        m.setSql("SELECT cikkszam.*, cikkszam.keszlet+cikkszam.kiadva AS teljeskeszlet\nFROM cikkszam\n"
                 "WHERE torolve=False\nORDER BY cikkszam;");
        m.setColumns({{"cikkszam", "cikkszám"}, {"nyilv_ar", "nyilv.ár", "### ### ##0"}, {"dat_kellbevizsg", "dátum"}});
        m.open();
        QVERIFY(m.rowCount() > 5);
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("nyilv.ár"));
        const int row = m.locate("cikkszam", "FURO-AKKU-18");
        QVERIFY(row >= 0);
        // The format groups digits by three, so a price of 64900 is shown as "64 900".
        QCOMPARE(m.displayText(row, 1), QString("64 900"));
        // cikkszam_nev is not one of the three shown columns; value() reaches any selected field
        // by name.
        QCOMPARE(m.value(row, "cikkszam_nev").toString(), QString::fromUtf8("Akkus fúró-csavarozó 18 V"));
        QCOMPARE(m.fieldType(m.fieldIndex("teljeskeszlet")), QMetaType::Double); // INT + FLOAT
        // The prefix is in lower case while the stored key is FURO-AKKU-18, so the match must
        // ignore case.
        QCOMPARE(m.locatePrefix("cikkszam", "furo-a"), row);
        QCOMPARE(m.locate("cikkszam", "NINCS"), -1);
        const int mero = m.locate("cikkszam", "TOLOMERO-150");
        QVERIFY(m.displayText(mero, 2).contains('.'));

        // The statement's lines are rewritten and the model reopened.
        SetWhereClause(m.sqlLines(), "torolve=False AND vangysz='I'");
        m.open();
        // The count does not filter on torolve, so the two sides agree only while no sample item
        // with vangysz='I' is marked as torolve.
        QCOMPARE(m.rowCount(), QueryInt("SELECT count(*) FROM cikkszam WHERE vangysz='I'"));
    }

    void namedParameters()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase("Data", true));
        QueryModel m;
        m.setSql("SELECT * FROM dolgozo\nWHERE dolgozo=:pdolgozo\nORDER BY dolgozo;");
        // The name is given without the colon it has in the statement.
        m.setParam("pdolgozo", 2);
        m.open();
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.value(0, "dolgozo").toInt(), 2);
        // Wrapping the steps in a lambda called on the spot makes them one expression for the
        // macro.
        QVERIFY_THROWS_EXCEPTION(SqlError, [] { QueryModel bad; bad.setSql("SELECT * FROM nincs"); bad.open(); }());
    }

    // A list kept while hidden is taken back only while nobody wrote: a
    // write on this connection, or another seat's, makes it read again.
    void keptRowsAreReadAgainAfterAnyWrite_data()
    {
        QTest::addColumn<bool>("otherSeat");
        QTest::newRow("this seat") << false;
        QTest::newRow("another seat") << true;
    }
    void keptRowsAreReadAgainAfterAnyWrite()
    {
        QFETCH(bool, otherSeat);
        TestFolder folder;
        QVERIFY(folder.openDatabase("Data", true));
        QueryModel m;
        m.setKeepRowsWhenClosed(true);
        m.setSql("SELECT dolgozo, dolgozo_nev FROM dolgozo\nWHERE torolve=False\nORDER BY dolgozo;");
        m.open();
        const int before = m.rowCount();
        m.close();
        // A closed model reports no rows even when it is set to keep them.
        QCOMPARE(m.rowCount(), 0);
        m.open();
        QCOMPARE(m.rowCount(), before);
        m.close();
        const QString insert = QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, torolve, csoport) VALUES ('Új Ember', False, 'N')");
        if (otherSeat) {
            QString error;
            // A second connection under its own name plays the other seat, so the insert does not
            // pass through the connection the model reads on.
            QSqlDatabase seat = Database::openExtra(Database::dataFolder(), QStringLiteral("masik_gep"), &error);
            QVERIFY2(seat.isOpen(), qPrintable(error));
            RunSql(insert, {}, seat);
            seat.close();
        } else {
            ExecSql(insert);
        }
        m.open();
        QCOMPARE(m.rowCount(), before + 1);
        // Rows count from 0 and the new one sorts last by dolgozo: with 5 rows before, it is at
        // index 5.
        QCOMPARE(m.value(before, "dolgozo_nev").toString(), QStringLiteral("Új Ember"));
    }
};

// No widgets are used here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestQueryModel)
#include "tst_QueryModel.moc"
