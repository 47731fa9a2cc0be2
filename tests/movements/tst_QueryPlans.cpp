/*
 * Asks SQLite how it would carry out a set of statements and fails when a plan leaves out the
 * expected index or reads a table through. usesIndex_data lists the cases, each with its SQL, the
 * values to bind and an index name, and Qt Test runs usesIndex once for each of them. Part of the
 * SQL is written out here, the rest is fetched from PostingEngine, InspectionCheck and
 * InquiryQueries. The plans depend on the schema and on SQLite's planner, so a changed index or
 * constraint can fail a row without any change to the SQL.
 */
#include "movements/BevizsgalasCheck.h"
#include "movements/PostingEngine.h"
#include "reports/InquiryQueries.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QSqlQuery>
#include <QTest>

// The statements run for every line of a posting, for every new document and
// for every look-up of an item or a piece must find their rows through an
// index: on a store with a million documents a scan of the table costs
// hundreds of milliseconds per line. An empty store shows the same plans, as
// the planner has no statistics to go by either way.
class TestQueryPlans : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void usesIndex_data()
    {
        // The columns must be declared before the first row, and each row streams its values in
        // this order: sql, params, index. QFETCH in usesIndex looks them up by these names and
        // types.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        // The text expected right after "INDEX " or "USING " in the plan.
        QTest::addColumn<QString>("index");
        const QVariantList item{QStringLiteral("CIKK-1")};
        // Holder first, item second: the values go to the placeholders by position, so a statement
        // using this list must ask for dolgozo before cikkszam.
        const QVariantList holderItem{7, QStringLiteral("CIKK-1")};
        // Posting.
        QTest::newRow("held pieces of an item")
            << "SELECT SUM(db) FROM dolgozo_cikkszam WHERE cikkszam=?;" << item << "dolgozo_cikkszam_idx_cikkszam";
        // Two placeholders, one in the sub-select and one in the outer WHERE, so the item is given
        // twice. The row names the index of the sub-select; the scan check in usesIndex covers the
        // look-up in cikkszam.
        QTest::newRow("item and its held pieces")
            << "SELECT (SELECT SUM(db) FROM dolgozo_cikkszam WHERE cikkszam=?), keszlet, fogyo, vangysz "
               "FROM cikkszam WHERE cikkszam=?;"
            << QVariantList{item.first(), item.first()} << "dolgozo_cikkszam_idx_cikkszam";
        QTest::newRow("zero holdings cleanup") << "DELETE FROM dolgozo_cikkszam WHERE db=0;" << QVariantList{}
                                               << "dolgozo_cikkszam_idx_nulla";
        QTest::newRow("holding of a holder")
            << "SELECT dolgozo_cikkszam FROM dolgozo_cikkszam WHERE (dolgozo=?) AND (cikkszam=?) "
               "ORDER BY dolgozo_cikkszam LIMIT 1;"
            << holderItem << "dolgozo_cikkszam_idx_dolgozo_cikkszam";
        // SQLite itself gives the sqlite_autoindex names to the indexes behind PRIMARY KEY and
        // UNIQUE constraints, numbered within the table. Changing the constraints of mozgas_sorok
        // can therefore rename this one.
        QTest::newRow("lines of a document")
            << "SELECT sor, cikkszam, db, gysz, vgysz FROM mozgas_sorok WHERE mozgas=? ORDER BY sor;" << QVariantList{1}
            << "sqlite_autoindex_mozgas_sorok_1";
        const QString document = PostingEngine::documentStatementText();
        // A row checks a single index, so the same statement comes three times, once for each
        // index it needs. The parentheses in QVariantList(7, 1) make seven values of 1; braces
        // would make two values, 7 and 1.
        QTest::newRow("a document read for posting: holdings totals") << document << QVariantList(7, 1)
                                                                       << "dolgozo_cikkszam_idx_cikkszam";
        QTest::newRow("a document read for posting: the holders' rows") << document << QVariantList(7, 1)
                                                                        << "dolgozo_cikkszam_idx_dolgozo_cikkszam";
        QTest::newRow("a document read for posting: its lines") << document << QVariantList(7, 1)
                                                                << "sqlite_autoindex_mozgas_sorok_1";
        // The document is bound twice, once for each half of the UNION, which also drops a piece
        // named in both columns.
        QTest::newRow("pieces a document names")
            << "SELECT gysz, cikkszam, dolgozo, kiadva, torolve FROM gysz WHERE gysz IN "
               "(SELECT gysz FROM mozgas_sorok WHERE mozgas=? UNION SELECT vgysz FROM mozgas_sorok WHERE mozgas=?);"
            << QVariantList{1, 1} << "sqlite_autoindex_gysz_1";
        // The posting's writes take their rows from a list of values (the
        // list itself is read through, "SCAN d").
        QTest::newRow("items changed by a posting")
            << "UPDATE cikkszam SET keszlet=keszlet+d.column2, kiadva=kiadva+d.column3 FROM (VALUES "
               "(?, CAST(? AS INTEGER), CAST(? AS INTEGER)),(?, CAST(? AS INTEGER), CAST(? AS INTEGER))) AS d "
               "WHERE cikkszam.cikkszam=d.column1;"
            << QVariantList{"CIKK-1", 1, 1, "CIKK-2", 1, 1} << "sqlite_autoindex_cikkszam_1";
        // A look-up by the rowid has no index name: the plan says "USING INTEGER PRIMARY KEY",
        // which is why usesIndex accepts "USING " as well as "INDEX ".
        QTest::newRow("holdings changed by a posting")
            << "UPDATE dolgozo_cikkszam SET db=db+d.column2 FROM (VALUES (CAST(? AS INTEGER), CAST(? AS INTEGER)),"
               "(CAST(? AS INTEGER), CAST(? AS INTEGER))) AS d WHERE dolgozo_cikkszam.dolgozo_cikkszam=d.column1;"
            << QVariantList{1, 1, 2, 1} << "INTEGER PRIMARY KEY";
        QTest::newRow("pieces issued by a posting")
            << "UPDATE gysz SET dolgozo=?,kiadva='I',dat_kiadva=? WHERE gysz IN (?,?);"
            << QVariantList{7, "2026-01-01", "GY-1", "GY-2"} << "sqlite_autoindex_gysz_1";
        // The stock checks join the document to the item and the holdings:
        // the joins must start from the document, not from an item index.
        QTest::newRow("stock check of an issue")
            << "SELECT mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet AS van, SUM(mozgas_sorok.db) AS kellene "
               "FROM mozgas_sorok INNER JOIN mozgas ON (mozgas_sorok.mozgas=mozgas.mozgas) "
               "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) WHERE mozgas_sorok.mozgas=? "
               "GROUP BY mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet ORDER BY 1;"
            << QVariantList{1} << "sqlite_autoindex_mozgas_sorok_1";
        QTest::newRow("holder's check of a return")
            << "SELECT mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, dolgozo_cikkszam.db AS van, SUM(mozgas_sorok.db) AS kellene "
               "FROM mozgas_sorok INNER JOIN mozgas ON (mozgas_sorok.mozgas=mozgas.mozgas) "
               "INNER JOIN dolgozo_cikkszam ON (mozgas_sorok.cikkszam=dolgozo_cikkszam.cikkszam) "
               "AND (mozgas.dolgozo=dolgozo_cikkszam.dolgozo) "
               "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) WHERE mozgas_sorok.mozgas=? "
               "GROUP BY mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, dolgozo_cikkszam.db ORDER BY 1;"
            << QVariantList{1} << "sqlite_autoindex_mozgas_sorok_1";
        // The holding comes from a sub-select, not from a join as in the row above, so an item the
        // holder has no row for is kept: with 3 on the document it gives db_dolgnal NULL and
        // db_mozgas 3.
        QTest::newRow("short items at a holder")
            << "SELECT mozgas_sorok.cikkszam, (SELECT SUM(dolgozo_cikkszam.db) FROM dolgozo_cikkszam "
               "WHERE (dolgozo_cikkszam.cikkszam=mozgas_sorok.cikkszam) AND (dolgozo_cikkszam.dolgozo=mozgas.dolgozo)) "
               "AS db_dolgnal, SUM(mozgas_sorok.db) AS db_mozgas "
               "FROM mozgas INNER JOIN mozgas_sorok ON (mozgas.mozgas=mozgas_sorok.mozgas) "
               "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
               "WHERE (mozgas.mozgas=?) AND (COALESCE(cikkszam.fogyo,False)=False) "
               "GROUP BY mozgas.mozgas, mozgas_sorok.cikkszam ORDER BY mozgas_sorok.cikkszam;"
            << QVariantList{1} << "sqlite_autoindex_mozgas_sorok_1";
        QTest::newRow("devices due, told before a posting")
            << InspectionCheck::DocumentStatementText() << QVariantList{1} << "sqlite_autoindex_mozgas_sorok_1";
        // Numbering.
        QTest::newRow("next document number") << "SELECT MAX(mozgaz) FROM mozgas WHERE prntip='K';" << QVariantList{}
                                              << "mozgas_idx_prntip_mozgaz";
        // Look-ups by item and by piece.
        QTest::newRow("stock card of an item")
            << "SELECT * FROM cikkkarton WHERE cikkszam=? ORDER BY cikkkarton" << item << "cikkkarton_idx_cikkszam";
        QTest::newRow("pieces ever moved of an item")
            << "SELECT DISTINCT gysz FROM mozgas_sorok WHERE cikkszam=? ORDER BY gysz;" << item << "mozgas_sorok_idx_cikkszam";
        QTest::newRow("documents of a piece")
            << "SELECT DISTINCT cikkszam, gysz FROM mozgas_sorok WHERE gysz=?;" << QVariantList{QStringLiteral("GY-1")}
            << "mozgas_sorok_idx_gysz";
        QTest::newRow("pieces of an item")
            << "SELECT gysz FROM gysz WHERE cikkszam=?" << item << "gysz_idx_cikkszam_dolgozo";
        QTest::newRow("pieces of an item at a holder")
            << "SELECT gysz FROM gysz WHERE (dolgozo=?) AND (cikkszam=?) ORDER BY gysz" << holderItem
            << "gysz_idx_cikkszam_dolgozo";
        QTest::newRow("pieces at a holder")
            << "SELECT gysz, cikkszam FROM gysz WHERE dolgozo=?" << QVariantList{7} << "gysz_idx_dolgozo";
        // The inquiry windows as they open.
        QTest::newRow("stock card window") << InquiryQueries::cikkKarton(QStringLiteral("CIKK-1")).join(QLatin1Char('\n'))
                                           << QVariantList{} << "cikkkarton_idx_cikkszam";
        QTest::newRow("who holds it window") << InquiryQueries::kinelVanWindow().join(QLatin1Char('\n')) << item
                                             << "dolgozo_cikkszam_idx_cikkszam";
        // The worker's own documents and the transfers he received, each
        // through its holder's index.
        const QString history = InquiryQueries::tortenet().join(QLatin1Char('\n')).replace(QStringLiteral(":pdolgozo"), QStringLiteral("7"));
        // The space at the end matters: without it the name would also match mozgas_idx_dolgozo2,
        // and the row would pass with only the transfers' index in use.
        QTest::newRow("worker history window") << history << QVariantList{} << "mozgas_idx_dolgozo ";
        QTest::newRow("worker history window, transfers received") << history << QVariantList{} << "mozgas_idx_dolgozo2";
    }
    // Each row gets a new folder and database. EXPLAIN QUERY PLAN only describes a statement, so
    // the UPDATE and DELETE rows change nothing.
    void usesIndex()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, index);
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        QSqlQuery plan = RunSql(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        QStringList details;
        // Column 3 of the plan holds the readable step, such as "SEARCH ... USING INDEX ...".
        while (plan.next())
            details << plan.value(3).toString();
        const QString all = details.join(QStringLiteral(" | "));
        // One step using the index is enough here, "COVERING INDEX" included; the other steps are
        // left to the loop below.
        QVERIFY2(all.contains(QStringLiteral("INDEX ") + index) || all.contains(QStringLiteral("USING ") + index),
                 qPrintable(all));
        // A statement may use its index for one table and still read another through. "SCAN" is
        // refused even when it goes along an index, since that too visits every entry. Excepted
        // are the list of values, named d, and its constant rows.
        for (const QString& d : details)
            QVERIFY2(!d.startsWith(QStringLiteral("SCAN")) || d == QStringLiteral("SCAN d")
                         || d.endsWith(QStringLiteral("CONSTANT ROWS")),
                     qPrintable(all));
    }
};

// Runs without a GUI application. The .moc include has to follow because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestQueryPlans)
#include "tst_QueryPlans.moc"
