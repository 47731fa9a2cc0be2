// The item picker's search index must hold every item's number and name in
// capitals under the item's row number, whatever changed the items: a new
// item, an edit, a deletion, a posting, an import, the maintenance tool's
// rebuild and its BLOB repair (which writes the table afresh). And the
// picker's filter through it must find exactly the items the plain
// contains-search finds, and its orders read through their indexes the rows
// of the whole list.
#include "../movements/PostingFixture.h"
#include "maintenance/BlobRepair.h"
#include "maintenance/IndexRebuild.h"
#include "maintenance/MaintenanceProgress.h"
#include "masterdata/ItemImport.h"
#include "masterdata/PickerStatements.h"
#include "store/QueryModel.h"
#include "store/RowWriter.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

QStringList rows(const QString& sql)
{
    QStringList out;
    QSqlQuery q = RunSql(sql);
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
    return out;
}

QStringList pickerItems(const QString& text, bool searchIndex)
{
    QStringList out;
    QSqlQuery q = RunSql(QStringLiteral("SELECT cikkszam FROM cikkszam WHERE ")
                         + ItemPickerFilterCondition(-1, false, text, searchIndex) + QStringLiteral(" ORDER BY cikkszam"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

}

class TestItemSearchIndex : public QObject
{
    Q_OBJECT

    void verifyInStep(const char* after)
    {
        QVERIFY2(ItemSearchIndexPresent(), after);
        QCOMPARE(rows(QStringLiteral("SELECT rowid, upper(cikkszam), upper(cikkszam_nev) FROM cikkszam ORDER BY rowid")),
                 rows(QStringLiteral("SELECT rowid, cikkszam, cikkszam_nev FROM cikkszam_kereso ORDER BY rowid")));
        ExecSql(QStringLiteral("INSERT INTO cikkszam_kereso (cikkszam_kereso) VALUES ('integrity-check')"));
        // The picker's orders through their indexes (the stock's, the
        // number's Hungarian one, the unit's), filtered or not, give the
        // rows of the whole list read at once.
        QCOMPARE(QueryStr(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        for (const QString& column : {QStringLiteral("cikkszam"), QStringLiteral("mert"), QStringLiteral("keszlet")}) {
            for (const QString& text : {QString(), QStringLiteral("név"), QStringLiteral("ő")}) {
                QStringList lines = ItemPickerStatement(-1, false, column);
                SetWhereClause(lines, ItemPickerFilterCondition(-1, false, text, true));
                QueryModel windows;
                windows.setSqlLines(lines);
                windows.openWindowed(ItemPickerKeyOrder(text, true));
                SetOrderByClause(lines, ItemPickerOrder(false, column) + QStringLiteral(", cikkszam.rowid"));
                QueryModel whole;
                whole.setSqlLines(lines);
                whole.open();
                QStringList a, b;
                for (int r = 0; r < whole.rowCount(); ++r)
                    a << whole.value(r, QStringLiteral("cikkszam")).toString();
                for (int r = 0; r < windows.rowCount(); ++r)
                    b << windows.value(r, QStringLiteral("cikkszam")).toString();
                QVERIFY2(a == b, qPrintable(QStringLiteral("%1 / %2 / %3").arg(QString::fromUtf8(after), column, text)));
            }
        }
        for (const char* text : {"fúr", "FÚRÓSZ", "ő", "n1", "N", "új-", "%", "_", "\"", "zzz", "ÉV Ő", "ŐRLŐ 1", "ő\"x"})
            QVERIFY2(pickerItems(QString::fromUtf8(text), true) == pickerItems(QString::fromUtf8(text), false),
                     qPrintable(QStringLiteral("%1 / %2").arg(QString::fromUtf8(after), QString::fromUtf8(text))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data")));
        ExecSql(QStringLiteral("DELETE FROM cikkszam"));
    }
    void cleanupTestCase() { m_folder.reset(); }

    void staysInStep()
    {
        if (TestFolder::onServer()) {
            // The server keeps its pg_trgm index itself: it is made with
            // the store and again by the rebuild.
            const QString present = QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname=%1")
                                        .arg(SqlQuote(Schema::searchIndexName()));
            QCOMPARE(QueryInt(present), 1);
            QVERIFY(!ItemSearchIndexPresent());
            for (const QString& sql : Schema::serverDropSearchIndexSql())
                ExecSql(sql);
            MaintenanceProgress progress;
            QVERIFY(IndexRebuild::run(Database::connection(), progress).failedTables.isEmpty());
            QCOMPARE(QueryInt(present), 1);
            return;
        }
        PostingFixture fixture;
        fixture.createItems();
        for (const char* name : {"Fúrószár 12 mm", "ŐRLŐFEJ ő", "Csiszolókorong \"A\"", "Élvédő_1%", "árvíztűrő tükörfúrógép"})
            InsertRow(QStringLiteral("cikkszam"), {{"cikkszam", QStringLiteral("H-%1").arg(qHash(QString::fromUtf8(name)) % 1000)},
                                                   {"cikkszam_nev", QString::fromUtf8(name)},
                                                   {"torolve", false}});
        verifyInStep("new items");

        fixture.setup(QStringLiteral("B - N1:5;K W1 N1:2;B - C1:10;K W1 C1:3"));
        verifyInStep("postings");

        UpdateRow(QStringLiteral("cikkszam"), {{"cikkszam_nev", QStringLiteral("Új név ŐÚ")}},
                  {QStringLiteral("cikkszam_nev")}, {QStringLiteral("cikkszam")}, {QStringLiteral("N2")});
        ExecSql(QStringLiteral("UPDATE cikkszam SET cikkszam='N3-ÚJ' WHERE cikkszam='N3'"));
        ExecSql(QStringLiteral("DELETE FROM cikkszam WHERE cikkszam='C2'"));
        verifyInStep("edits and a deletion");

        const QString file = m_folder->path(QStringLiteral("cikk.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("cikkszam;cikkszam_nev\nN1;Átnevezett fúró\nÚJ-7;Fúrószár ő\n").toUtf8());
        f.close();
        const ItemImportResult r = ImportItemFile(file, {QStringLiteral("cikkszam"), QStringLiteral("cikkszam_nev")});
        QCOMPARE(r.added, 1);
        verifyInStep("an import");

        // An older folder has none until the rebuild makes it.
        for (const QString& sql : Schema::dropSearchIndexSql())
            ExecSql(sql);
        QVERIFY(!ItemSearchIndexPresent());
        MaintenanceProgress progress;
        QVERIFY(IndexRebuild::run(Database::connection(), progress).failedTables.isEmpty());
        verifyInStep("the maintenance rebuild");

        ExecSql(QStringLiteral("DELETE FROM cikkszam WHERE cikkszam='C1'"));
        BlobRepair::run(Database::connection());
        verifyInStep("the BLOB repair");
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestItemSearchIndex)
#include "tst_ItemSearchIndex.moc"
