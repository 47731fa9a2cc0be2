// What the search boxes find: exactly the text typed, "%" and "_" as plain
// letters, and a control character pasted with the text dropped.
#include "app/DetailedSearch.h"
#include "base/TextHelpers.h"
#include "masterdata/PickerStatements.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

// Sorting makes the result independent of the statement's own order, so expected lists must be in
// QString order too: "AXB" comes before "A_B", since X has a lower code than the underscore.
QStringList run(const QStringList& lines, const QString& field, const QVariantList& params = {})
{
    QStringList found;
    QSqlQuery q = RunSql(lines.join(QLatin1Char('\n')), params);
    const int col = q.record().indexOf(field);
    while (q.next())
        found << q.value(col).toString();
    found.sort();
    return found;
}

QStringList detailed(DetailedSearch::Method method, const QString& typed)
{
    // The window drops control characters before it binds the text.
    const QString text = SearchText(typed);
    // The statement depends on the text as well as the method and may come without a parameter. A
    // value is therefore bound only if the parameter's name occurs in the lines; otherwise values
    // and placeholders would not match.
    const QStringList lines = DetailedSearch::statementLines(method, text);
    const bool bound = lines.join(' ').contains(QLatin1Char(':') + DetailedSearch::parameterName());
    return run(lines, "cikkszam", bound ? QVariantList{text} : QVariantList{});
}

// The text goes in as typed, without SearchText, so the filter condition itself has to cope with
// control characters. The first two arguments must be the same in both calls, as the condition is
// put into that statement.
QStringList itemPicker(const QString& typed)
{
    QStringList lines = ItemPickerStatement(0, false, "cikkszam");
    SetWhereClause(lines, ItemPickerFilterCondition(0, false, typed));
    return run(lines, "cikkszam");
}

// Searches by name but returns the worker codes, which are what the expected lists hold. Here too
// the text is passed on unprepared.
QStringList workerPicker(const QString& typed)
{
    return run(WorkerPickerFilterStatement(false, typed, "dolgozo_nev"), "dolgozo_azon");
}

}

class TestSearchBoxes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestFolder> m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        // The names come in near pairs that a wildcard would confuse: "0% p" read as a pattern
        // would also match "100 pamut", and "a_b" would match AXB. The last name holds one real
        // backslash.
        const QList<QStringList> items{{"P100", "100% pamut kesztyű"},
                                       {"P200", "100 pamut kesztyű"},
                                       {"A_B", "Csavar A_B"},
                                       {"AXB", "Csavar AXB"},
                                       {"BS", "Per\\jel"}};
        for (const QStringList& i : items)
            RunSql("INSERT INTO cikkszam (cikkszam, cikkszam_nev, torolve) VALUES (?, ?, False)", {i[0], i[1]});
        // The same trap for workers: "100%" as a pattern would find W2 as well, and an underscore
        // would match any letter.
        const QList<QStringList> workers{{"W1", "Kovács 100%"}, {"W2", "Kovács 1000"}, {"W3", "Nagy_Béla"},
                                         {"W4", "NagyXBéla"}};
        for (const QStringList& w : workers)
            RunSql("INSERT INTO dolgozo (dolgozo_azon, dolgozo_nev, csoport, torolve) VALUES (?, ?, 'N', False)",
                   {w[0], w[1]});
    }
    void cleanupTestCase() { m_folder.reset(); }

    void everyBoxFindsTheTextTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("items");   // detailed search (anywhere) and the item picker
        QTest::addColumn<QStringList>("workers"); // the worker picker
        const QString nul(QChar(0));
        QTest::newRow("percent") << "%" << QStringList{"P100"} << QStringList{"W1"};
        QTest::newRow("underscore") << "_" << QStringList{"A_B"} << QStringList{"W3"};
        QTest::newRow("percent inside") << "0% p" << QStringList{"P100"} << QStringList{};
        QTest::newRow("underscore inside") << "a_b" << QStringList{"A_B"} << QStringList{};
        QTest::newRow("backslash") << "r\\j" << QStringList{"BS"} << QStringList{};
        QTest::newRow("pasted NUL") << "pamut" + nul << QStringList{"P100", "P200"} << QStringList{};
        QTest::newRow("pasted tab and line break") << "\t100%\r\n" << QStringList{"P100"} << QStringList{"W1"};
        // Once the character is dropped nothing is left to filter by, so every record is expected.
        // Anyone adding an item or worker in initTestCase must extend these two lists.
        QTest::newRow("only a control character") << nul << QStringList{"AXB", "A_B", "BS", "P100", "P200"}
                                                  << QStringList{"W1", "W2", "W3", "W4"};
        // No name contains an apostrophe. The point is an empty result instead of a statement
        // broken by an unescaped quote.
        QTest::newRow("apostrophe") << "'" << QStringList{} << QStringList{};
    }
    void everyBoxFindsTheTextTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, items);
        QFETCH(QStringList, workers);
        // An SQL error is turned into an ordinary failure of this data row, with its message,
        // instead of an exception leaving the test.
        try {
            QCOMPARE(detailed(DetailedSearch::Method::Anywhere, typed), items);
            QCOMPARE(itemPicker(typed), items);
            QCOMPARE(workerPicker(typed), workers);
        } catch (const SqlError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    void beginningAndWholeTakeTheTextAsItStands()
    {
        const QString nul(QChar(0));
        QCOMPARE(detailed(DetailedSearch::Method::Beginning, "100%" + nul), QStringList{"P100"});
        // As a pattern "a_" would also fit "Csavar AXB"; the lower case typed here shows that case
        // is ignored.
        QCOMPARE(detailed(DetailedSearch::Method::Beginning, "csavar a_"), QStringList{"A_B"});
        // The leading tab must go before comparing, or the whole name could not be equal to the
        // text.
        QCOMPARE(detailed(DetailedSearch::Method::Whole, "\tcsavar axb"), QStringList{"AXB"});
    }
};

// No widget is used, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(TestSearchBoxes)
#include "tst_SearchBoxes.moc"
