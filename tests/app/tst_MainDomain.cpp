/*
 * Tests the main window's logic without a window: row colours, the statements of the lists, the
 * prefix search, and the settings file. The colour tests are table driven, while the statement
 * tests run each combination against a real database, since an error in a composed statement shows
 * only when it is opened. The prefix search is compared with a plain reading of the same rows. A
 * test makes its own temporary folder when it needs files, so the tests do not depend on each
 * other's data.
 */
#include "app/MainQueries.h"
#include "app/MainSettings.h"
#include "app/PrefixSearch.h"
#include "app/RowColours.h"
#include "base/TBeall.h"
#include "base/IniFile.h"
#include "base/AppPaths.h"
#include "export/GridHtmlPage.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

using namespace MainQueries;

namespace {

// A null pointer gives an invalid QColor, which here means that the row sets no colour of its own.
// It differs from black: c("#000000") is a valid colour.
QColor c(const char* hex) { return hex ? QColor(QString::fromLatin1(hex)) : QColor(); }

// The first row a plain reading finds: the reference of the halving search.
int firstRowByReading(const QueryModel& m, const QString& field, const QString& text)
{
    // Case is folded but accents are kept: "ál" finds "Álom", while "a" does not find "ágy". A
    // NULL reads as empty text and so matches no probe.
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.value(r, field).toString().toUpper().startsWith(text.toUpper()))
            return r;
    return -1;
}

}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestMainDomain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows fix the order of precedence: a warning comes first, then negative stock, then stock
    // below the minimum, then the consumable flag. Several rows meet more than one condition on
    // purpose, so a changed order of the checks makes them fail.
    void storeRowColours_data()
    {
        QTest::addColumn<bool>("fogyo");
        QTest::addColumn<double>("keszlet");
        QTest::addColumn<double>("minkeszlet");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("selected");
        QTest::newRow("plain") << false << 5.0 << 1.0 << false << c(nullptr) << c(nullptr) << c(nullptr);
        // The comparison is strict: 3 against a minimum of 3 is not yet below it.
        QTest::newRow("stock equal to minimum") << false << 3.0 << 3.0 << false << c(nullptr) << c(nullptr) << c(nullptr);
        QTest::newRow("consumable") << true << 5.0 << 1.0 << false << c("#0000FF") << c("#E6F2FF") << c("#00FFFF");
        QTest::newRow("below minimum beats consumable") << true << 0.0 << 1.0 << false << c("#008000") << c("#D9FFEC") << c("#FFFF00");
        QTest::newRow("warning wins") << true << 0.0 << 1.0 << true << c("#000080") << c("#FFE1FF") << c("#00FFFF");
        // -2 is also below the minimum of 5, so this row fails if the minimum is checked before
        // the sign.
        QTest::newRow("negative stock red, not green") << false << -2.0 << 5.0 << false << c("#FF0000") << c("#FFECEC") << c("#FFFF00");
        QTest::newRow("negative consumable") << true << -1.0 << 0.0 << false << c("#FF0000") << c("#FFECEC") << c("#FFFF00");
        QTest::newRow("warning over negative") << false << -1.0 << 0.0 << true << c("#000080") << c("#FFE1FF") << c("#00FFFF");
    }
    // Runs once for each data row. QTEST compares with the column named in its second argument, so
    // the expected colours need no QFETCH.
    void storeRowColours()
    {
        QFETCH(bool, fogyo);
        QFETCH(double, keszlet);
        QFETCH(double, minkeszlet);
        QFETCH(bool, warning);
        const RowStyle s = RowColours::storeRow(RowColours::StoreRow{fogyo, keszlet, minkeszlet, warning});
        QTEST(s.text, "text");
        QTEST(s.background, "background");
        QTEST(s.selectedText, "selected");
    }

    // The flag has three cases: 0 gives the silver of an unposted movement, 1 lets the type letter
    // choose, and a null flag gives no colour even though the type is "B".
    void movementRowColours_data()
    {
        QTest::addColumn<QVariant>("posted");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("selected");
        QTest::newRow("unposted receipt is silver") << QVariant(0) << "B" << c("#C0C0C0") << c(nullptr) << c("#808080");
        QTest::newRow("posted receipt") << QVariant(1) << "B" << c("#000080") << c("#E6F2FF") << c("#FFFF00");
        QTest::newRow("posted exchange") << QVariant(1) << "C" << c("#008000") << c("#D9FFEC") << c("#00FFFF");
        // Black is set explicitly here, with white for the selected text, unlike type "A" below,
        // which leaves all three colours unset.
        QTest::newRow("posted issue") << QVariant(1) << "K" << c("#000000") << c(nullptr) << c("#FFFFFF");
        QTest::newRow("posted scrap") << QVariant(1) << "S" << c("#FF0000") << c("#FFECEC") << c("#FFFF00");
        QTest::newRow("posted return") << QVariant(1) << "V" << c("#0000FF") << c("#FFE1FF") << c("#00FFFF");
        QTest::newRow("posted transfer is plain") << QVariant(1) << "A" << c(nullptr) << c(nullptr) << c(nullptr);
        QTest::newRow("no flag, no colour") << QVariant() << "B" << c(nullptr) << c(nullptr) << c(nullptr);
    }
    void movementRowColours()
    {
        QFETCH(QVariant, posted);
        QFETCH(QString, type);
        const RowStyle s = RowColours::movementRow(posted, type);
        QTEST(s.text, "text");
        QTEST(s.background, "background");
        QTEST(s.selectedText, "selected");
    }

    // Every filter runs with every sort of the store, and each rewrites only
    // its own line of the one statement.
    void storeFiltersAndSortsCombine()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase("Data", true));
        // With every stock at 0, each item with a minimum above 0 counts as below minimum. This
        // gives the last part of the test its rows.
        ExecSql(QStringLiteral("UPDATE cikkszam SET keszlet=0, kiadva=0"));
        for (int filter = 0; filter < kStoreFilterCount; ++filter) {
            for (const GridColumn& col : storeColumns()) {
                QStringList lines = storeLines();
                // The order is set before the condition here and after it in the block below, so
                // neither call may depend on the other having run first.
                SetOrderByClause(lines, storeOrder(col.field));
                SetWhereClause(lines, storeFilterCondition(filter));
                // Exactly one WHERE line must remain for every filter, index 0 included, and the
                // ORDER BY must still be the last line with its closing semicolon. A call that
                // added a line instead of replacing its own would fail here.
                QCOMPARE(lines.filter(QStringLiteral("WHERE ")).size(), 1);
                QCOMPARE(lines.last(), QStringLiteral("ORDER BY ") + storeOrder(col.field) + QLatin1Char(';'));
                QueryModel m;
                m.setSqlLines(lines);
                try {
                    // Opening the statement shows whether the database accepts the combination;
                    // the rows themselves are not looked at in this loop.
                    m.open();
                } catch (const SqlError& e) {
                    QFAIL(qPrintable(e.message() + QStringLiteral(" in ") + lines.join(QLatin1Char(' '))));
                }
            }
        }
        // Below minimum, by name: only such items, in Hungarian order.
        QStringList lines = storeLines();
        // Index 2 is the filter for stock below the minimum, as the loop over the rows below
        // confirms.
        SetWhereClause(lines, storeFilterCondition(2));
        SetOrderByClause(lines, storeOrder(QStringLiteral("cikkszam_nev")));
        QueryModel m;
        m.setSqlLines(lines);
        m.open();
        // Without this an empty result would pass the loop below, which would then compare
        // nothing.
        QVERIFY(m.rowCount() > 2);
        for (int r = 0; r < m.rowCount(); ++r)
            QVERIFY(m.value(r, "minkeszlet").toDouble() > m.value(r, "keszlet").toDouble());
        // Depends on the sample data: the first matching name in Hungarian order begins with
        // "Akkus".
        QVERIFY(m.value(0, "cikkszam_nev").toString().startsWith(QStringLiteral("Akkus")));
    }

    void workerAndMovementOrdersRun()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase("Data", true));
        // Workers and groups share one statement and differ in their condition and their columns,
        // so both modes go through the same steps.
        for (bool groups : {false, true}) {
            for (const GridColumn& col : groups ? groupColumns() : workerColumns()) {
                QStringList lines = workerLines();
                SetWhereClause(lines, workerModeCondition(groups));
                SetOrderByClause(lines, workerOrder(col.field));
                QueryModel m;
                m.setSqlLines(lines);
                try {
                    m.open();
                } catch (const SqlError& e) {
                    QFAIL(qPrintable(col.field + QStringLiteral(": ") + e.message()));
                }
                // Checks that the condition really separates the two: the rows must carry "I" in
                // group mode and "N" in worker mode. An empty list passes.
                for (int r = 0; r < m.rowCount(); ++r)
                    QCOMPARE(m.value(r, "csoport").toString(), groups ? QStringLiteral("I") : QStringLiteral("N"));
            }
        }
        for (const GridColumn& col : movementColumns()) {
            QStringList lines = movementLines();
            SetOrderByClause(lines, movementOrder(col.field));
            QueryModel m;
            m.setSqlLines(lines);
            try {
                m.open();
            } catch (const SqlError& e) {
                QFAIL(qPrintable(col.field + QStringLiteral(": ") + e.message()));
            }
        }
        // Sorted by its own number, the movement list runs from the highest to the lowest.
        QCOMPARE(movementOrder(QStringLiteral("mozgas")), QStringLiteral("mozgas.mozgas DESC"));
    }

    // The halving search finds what reading every row finds, in a list
    // ordered the Hungarian way and in one ordered by code point.
    void prefixSearchMatchesReading()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ExecSql(QStringLiteral("CREATE TABLE nevek (nev CHAR(50))"));
        // The stems mix upper and lower case, accented and plain vowels, the letters cs and zs,
        // hyphens and digits, where the Hungarian order and the code point order differ. By code
        // point "Álom" comes after "zsák", for example.
        const QStringList stems{QStringLiteral("alma"), QStringLiteral("Álom"), QStringLiteral("ágy"), QStringLiteral("Ablak"),
                                QStringLiteral("cső"), QStringLiteral("Csavar"), QStringLiteral("ÉK"), QStringLiteral("ember"),
                                QStringLiteral("őr"), QStringLiteral("Ötös"), QStringLiteral("orr"), QStringLiteral("ütő"),
                                QStringLiteral("Uborka"), QStringLiteral("zsák"), QStringLiteral("Z-kulcs"), QStringLiteral("12-es"),
                                QStringLiteral("1 colos"), QStringLiteral("FUR-HSS-8"), QStringLiteral("fur-hss-10")};
        // The fixed seed gives the same rows in every run, so a failure can be repeated.
        QRandomGenerator rng(7);
        {
            WriteTransaction t;
            // Each name is a stem and a number from 0 to 49, such as "alma 4" or "alma 42". Many
            // rows therefore share a prefix, and the search must return the first of them, not
            // just one that fits.
            for (int i = 0; i < 600; ++i)
                RunSql(QStringLiteral("INSERT INTO nevek VALUES (?)"),
                       {stems.at(int(rng.bounded(stems.size()))) + QStringLiteral(" %1").arg(rng.bounded(50))});
            // A row without a name matches no probe, but the search has to cope with it wherever
            // the order puts it.
            RunSql(QStringLiteral("INSERT INTO nevek VALUES (NULL)"));
            t.commit();
        }
        // The probes use other cases than the stems, and some reach into the number: "alma 4" fits
        // "alma 4" as well as "alma 40" to "alma 49". No stem begins with "x", so that probe
        // expects -1.
        const QStringList probes{QStringLiteral("a"), QStringLiteral("á"), QStringLiteral("Á"), QStringLiteral("ál"),
                                 QStringLiteral("cs"), QStringLiteral("c"), QStringLiteral("é"), QStringLiteral("e"),
                                 QStringLiteral("ő"), QStringLiteral("ö"), QStringLiteral("o"), QStringLiteral("ü"),
                                 QStringLiteral("z-"), QStringLiteral("zs"), QStringLiteral("1"), QStringLiteral("12"),
                                 QStringLiteral("fur-"), QStringLiteral("FUR-HSS-1"), QStringLiteral("x"),
                                 QStringLiteral("alma 4"), QStringLiteral("ablak 49")};
        // The collation passed to the search must be the one the rows are sorted by, since halving
        // relies on their order. In the binary list the matches for "fur-" lie in two separate
        // runs, as "FUR-HSS-8" sorts before "alma" and "fur-hss-10" after it; the first run has to
        // win.
        for (const auto& [order, collation] : {std::pair{QStringLiteral("nev COLLATE HU_CI"), Collation::Hungarian},
                                                std::pair{QStringLiteral("nev"), Collation::Binary}}) {
            QueryModel m;
            m.setSql(QStringLiteral("SELECT nev FROM nevek ORDER BY ") + order);
            m.open();
            int found = 0;
            for (const QString& p : probes) {
                const int expected = firstRowByReading(m, QStringLiteral("nev"), p);
                QVERIFY2(PrefixSearch::firstRow(m, QStringLiteral("nev"), p, collation) == expected,
                         qPrintable(order + QStringLiteral(" / ") + p));
                found += expected >= 0 ? 1 : 0;
            }
            // Guards against a test that passes because nothing is found. Only "x", "alma 4" and
            // "ablak 49" can lack a row, so at least 18 of the 21 probes must have one.
            QVERIFY(found >= probes.size() - 3);
        }
    }

    void settingsDefaultsAndRoundTrip()
    {
        // The folder is new and has no settings file, so the first loadIni shows the defaults:
        // font size 9, both picture strips on, and the archive and HTML folders below the given
        // root.
        QTemporaryDir dir;
        IniFile ini(QDir(dir.path()).filePath(QStringLiteral("Kelvora.ini")));
        TBeall b;
        MainSettings::PictureStrips strips;
        MainSettings::loadIni(ini, dir.path(), b, strips);
        QCOMPARE(b.fontSize, 9);
        QVERIFY(!b.csoportElol);
        QVERIFY(strips.store && strips.worker);
        QCOMPARE(QDir::fromNativeSeparators(b.archivePath), QDir(dir.path()).filePath(QStringLiteral("Archiv")));
        QCOMPARE(QDir::fromNativeSeparators(b.htmlPath), QDir(dir.path()).filePath(QStringLiteral("Html")));

        // "Picture" overrides "Panel1"; a missing PDF folder is forgotten.
        ini.writeBool(QStringLiteral("Panel"), QStringLiteral("Panel1"), true);
        ini.writeBool(QStringLiteral("Defaults"), QStringLiteral("Picture"), false);
        // This folder is never created, and loadIni must drop a PDF path that does not exist. The
        // empty archive path written next must be replaced, not taken over.
        ini.writeString(QStringLiteral("Printers"), QStringLiteral("PdfPath"), QDir(dir.path()).filePath(QStringLiteral("nincs")));
        ini.writeString(QStringLiteral("Archive"), QStringLiteral("Path"), QString());
        ini.writeInteger(QStringLiteral("Defaults"), QStringLiteral("FontSize"), 10);
        ini.writeBool(QStringLiteral("Defaults"), QStringLiteral("Group"), true);
        MainSettings::loadIni(ini, dir.path(), b, strips);
        QVERIFY(!strips.store);
        QVERIFY(b.pdfPath.isEmpty());
        QVERIFY(!b.archivePath.isEmpty());
        QCOMPARE(b.fontSize, 10);
        QVERIFY(b.csoportElol);

        b.cfSeparator = 1;
        b.langFile = QStringLiteral("magyar.lng");
        // The second IniFile and the fresh TBeall below make sure that the values come from the
        // file and not from objects still in memory.
        MainSettings::saveIni(ini, b, strips);
        IniFile again(ini.fileName());
        TBeall read;
        MainSettings::PictureStrips readStrips;
        MainSettings::loadIni(again, dir.path(), read, readStrips);
        QCOMPARE(read.cfSeparator, 1);
        QCOMPARE(read.langFile, QStringLiteral("magyar.lng"));
        QVERIFY(!readStrips.store);
        // The default passed is true, so this holds only if saveIni has written false over the
        // true stored earlier: both keys of the strip now agree.
        QVERIFY(!again.readBool(QStringLiteral("Panel"), QStringLiteral("Panel1"), true));
        // Nothing in this test sets a last archive, so saving must not create the key.
        QVERIFY(!again.hasKey(QStringLiteral("Archive"), QStringLiteral("LastArchive")));
    }

    // The folder an HTML page was saved in outlives the session: writing
    // the settings at exit must not put the start-up folder back.
    void htmlFolderOfTheSavedPageIsKept()
    {
        TestFolder folder;
        MainSettings::PictureStrips strips;
        // Works on the shared settings file and session of the program, unlike the test above,
        // because GridHtmlPage is given neither of them.
        MainSettings::loadIni(AppPaths::ini(), AppPaths::rootFolder(), Beall(), strips);
        const QString chosen = QDir(folder.path("mashol")).absolutePath();
        // The order matters: the folder is chosen after loading and before saving, as when a page
        // is saved during a session.
        GridHtmlPage::setHtmlFolder(chosen);
        MainSettings::saveIni(AppPaths::ini(), Beall(), strips);
        IniFile again(AppPaths::ini().fileName());
        // The stored path may use the platform's separators, so it is turned back to "/" before
        // the comparison.
        QCOMPARE(QDir::fromNativeSeparators(again.readString(QStringLiteral("Export"), QStringLiteral("Html"))), chosen);
        QCOMPARE(QDir::fromNativeSeparators(GridHtmlPage::htmlFolder()), chosen);
    }

    void dataFolderTrimmed()
    {
        QCOMPARE(MainSettings::trimDataFolder(QStringLiteral("  C:\\Kelvora\\Data\\ ")), QStringLiteral("C:\\Kelvora\\Data"));
        QCOMPARE(MainSettings::trimDataFolder(QStringLiteral("/srv/kelvora/")), QStringLiteral("/srv/kelvora"));
    }
};

// Runs with a QCoreApplication, so no display is needed; the QColor values used here work without
// one.
QTEST_GUILESS_MAIN(TestMainDomain)
#include "tst_MainDomain.moc"
