/*
 * Checks the numbers that new documents and document lines receive, and how a number is printed.
 * Tests write mozgas and mozgas_sorok rows with plain SQL and then ask for the next number, so the
 * answer depends on saved rows alone. A database test opens its own TestFolder, which means
 * counting starts from an empty table; the printing test needs no database.
 */
#include "movements/DocumentNumbering.h"
#include "movements/MovementTypes.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QTest>

class TestDocumentNumbering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // existing: "type:number" of the saved documents.
    void nextDocumentNumber_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("expected");
        QTest::newRow("first of a type") << "" << "K" << 1;
        QTest::newRow("numbers run per type") << "K:1 K:2" << "V" << 1;
        QTest::newRow("one more than the highest") << "K:1 K:5 V:9" << "K" << 6;
        QTest::newRow("a document without number") << "B:" << "B" << 1;
        // Pasted into the query unescaped, this code would match the K row and give 4; as text it
        // matches nothing.
        QTest::newRow("a code that is text, not SQL") << "K:3" << "K' OR 'x'='x" << 1;
    }
    void nextDocumentNumber()
    {
        QFETCH(QString, existing);
        QFETCH(QString, type);
        QFETCH(int, expected);
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        // An empty part after the colon is bound as NULL: "B:" saves a row whose mozgaz is NULL,
        // while "K:5" saves 5.
        for (const QString& d : existing.split(' ', Qt::SkipEmptyParts))
            RunSql("INSERT INTO mozgas (prntip, mozgaz, konyvelve) VALUES (?, ?, False)",
                   {d.section(':', 0, 0), d.section(':', 1).isEmpty() ? QVariant() : QVariant(d.section(':', 1).toInt())});
        QCOMPARE(NextDocumentNumber(type), expected);
    }

    // Asking for a number reserves nothing. Both calls see an empty table and return 1, the table
    // accepts both rows, and the next answer is 2, not 3.
    void twoUnsavedDocumentsShareANumber()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        const int first = NextDocumentNumber("K");
        const int second = NextDocumentNumber("K");
        RunSql("INSERT INTO mozgas (prntip, mozgaz, konyvelve) VALUES ('K', ?, False)", {first});
        RunSql("INSERT INTO mozgas (prntip, mozgaz, konyvelve) VALUES ('K', ?, False)", {second});
        QCOMPARE(QueryInt("SELECT count(*) FROM mozgas WHERE prntip='K' AND mozgaz=1"), 2);
        QCOMPARE(NextDocumentNumber("K"), 2);
    }

    void nextLineNumber()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        const int doc = RunSql("INSERT INTO mozgas (prntip, mozgaz, konyvelve) VALUES ('K', 1, False)").lastInsertId().toInt();
        QCOMPARE(NextLineNumber(doc), 1);
        for (int sor = 1; sor <= 3; ++sor)
            RunSql("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db) VALUES (?, ?, 'X', 1)", {doc, sor});
        QCOMPARE(NextLineNumber(doc), 4);
        // A key without lines starts at 1.
        QCOMPARE(NextLineNumber(doc + 1), 1);
        // The editor deletes line 2 and renumbers the rest: the next is 3.
        ExecSql(QString("DELETE FROM mozgas_sorok WHERE mozgas=%1 AND sor=2").arg(doc));
        ExecSql(QString("UPDATE mozgas_sorok SET sor=2 WHERE mozgas=%1 AND sor=3").arg(doc));
        QCOMPARE(NextLineNumber(doc), 3);
    }

    void printedIdentifier()
    {
        // Five digits are a minimum width: 12 is padded, 123456 is not cut.
        QCOMPARE(DocumentIdentifier("K", 12), QString("K00012"));
        QCOMPARE(DocumentIdentifier("B", 123456), QString("B123456"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentNumbering)
#include "tst_DocumentNumbering.moc"
