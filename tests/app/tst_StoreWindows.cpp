// The store list read a window at a time must show exactly what the whole
// list read at once shows, for every sort column (the computed ones too)
// and every filter: the same items in the same order, the same cells, the
// same row found by the search box and by the item number.
#include "app/MainQueries.h"
#include "app/PrefixSearch.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "support/ListOrder.h"
#include "support/TestFolder.h"

#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace MainQueries;

namespace {

QStringList linesOrderedBy(const QString& field, int filter, bool tie)
{
    QStringList lines = storeLines();
    QString order = storeOrder(field);
    // The windows break ties by the engine's row number; so must the full read.
    if (tie && field != QLatin1String("cikkszam"))
        order += QStringLiteral(", ") + StoreTieKey();
    SetOrderByClause(lines, tie ? FolderNullOrder(order, StoreTieKey()) : order);
    SetWhereClause(lines, storeFilterCondition(filter));
    return lines;
}

QStringList itemsOf(const QueryModel& m)
{
    QStringList items;
    for (int r = 0; r < m.rowCount(); ++r)
        items << m.value(r, QStringLiteral("cikkszam")).toString();
    return items;
}

}

class TestStoreWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data"), true));
        ExecSql(QStringLiteral("DELETE FROM cikkszam"));
        // Names and shelves that the Hungarian order and byte order sort
        // apart, missing values, equal values, deleted items, and item
        // numbers entered out of their order in both cases.
        const QStringList names{QStringLiteral("Ács fúró"), QStringLiteral("Cserepes kalapács"), QStringLiteral("csavarhúzó"),
                                QStringLiteral("Zsák"), QStringLiteral("Őrlő"), QStringLiteral("ecset"), QString()};
        WriteTransaction tx;
        for (int i = 0; i < 300; ++i) {
            const int n = (i * 37) % 300;
            const QString item = (n % 3 == 0 ? QStringLiteral("a%1") : QStringLiteral("B%1")).arg(n, 4, 10, QLatin1Char('0'));
            const QString name = names.at(n % names.size());
            RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, kategoria, nyilv_ar, polc, keszlet, kiadva, "
                                  "figyelmeztet, minkeszlet, fogyo, vangysz, torolve) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {item, name.isEmpty() ? QVariant() : QVariant(name + QString::number(n % 4)),
                    n % 5 == 0 ? QVariant() : QVariant(names.at((n * 3) % names.size()).left(4)), (n % 11) * 1250,
                    n % 6 == 0 ? QVariant() : QVariant(names.at((n * 5) % names.size()).left(3) + QString::number(n % 2)),
                    (n % 13) * 7 - 20, n % 4 == 0 ? 1.5 * (n % 3) : double(n % 9),
                    n % 7 == 0 ? QVariant(QStringLiteral("!")) : QVariant(), n % 10, n % 2 == 0,
                    n % 9 == 0 ? QStringLiteral("I") : QStringLiteral("N"), n % 17 == 0});
        }
        tx.commit();
    }
    void cleanupTestCase() { m_folder.reset(); }

    void sameRowsAsTheWholeList_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("stride");
        for (const GridColumn& c : storeColumns()) {
            QStringList typed;
            if (c.field == QLatin1String("cikkszam"))
                typed = QStringList{QStringLiteral("a"), QStringLiteral("B01"), QStringLiteral("b02"), QStringLiteral("z")};
            else if (!c.format.isEmpty())
                typed = QStringList{QStringLiteral("1"), QStringLiteral("12 5"), QStringLiteral("-"), QStringLiteral("-1"),
                                    QStringLiteral("-2"), QStringLiteral("- "), QStringLiteral("0"),
                                    QStringLiteral("3,5"), QStringLiteral("99999")};
            else
                typed = QStringList{QStringLiteral("cs"), QStringLiteral("á"), QStringLiteral("ŐR"), QStringLiteral("!"),
                                    QStringLiteral("_"), QStringLiteral("zz")};
            for (int filter = 0; filter < kStoreFilterCount; ++filter)
                QTest::newRow(qPrintable(c.field + QStringLiteral("/%1").arg(filter)))
                    << c.field << filter << typed << QueryModel::markStride();
            // Positions marked every few rows (the unfiltered list).
            QTest::newRow(qPrintable(c.field + QStringLiteral("/0/marks every 3"))) << c.field << 0 << typed << 3;
        }
    }
    void sameRowsAsTheWholeList()
    {
        QFETCH(QString, field);
        QFETCH(int, filter);
        QFETCH(QStringList, typed);
        QFETCH(int, stride);
        const int defaultStride = QueryModel::markStride();
        QueryModel::setMarkStride(stride);
        const auto restore = qScopeGuard([&] { QueryModel::setMarkStride(defaultStride); });
        QueryModel whole;
        whole.setSqlLines(linesOrderedBy(field, filter, true));
        whole.setColumns(storeColumns());
        whole.open();
        QueryModel windows;
        windows.setSqlLines(linesOrderedBy(field, filter, false));
        windows.setColumns(storeColumns());
        windows.openWindowed(storeKeyOrder());
        QVERIFY(windows.isWindowed());
        QCOMPARE(windows.rowCount(), whole.rowCount());
        QCOMPARE(itemsOf(windows), itemsOf(whole));
        for (int r = 0; r < whole.rowCount(); r += 5)
            for (int c = 0; c < whole.columnCount(); ++c)
                QCOMPARE(windows.displayText(r, c), whole.displayText(r, c));
        // Each item placed by a list that has read no window.
        QueryModel placed;
        placed.setSqlLines(linesOrderedBy(field, filter, false));
        placed.setColumns(storeColumns());
        placed.openWindowed(storeKeyOrder());
        for (int r = whole.rowCount() - 1; r >= 0; r -= 3)
            QCOMPARE(placed.locate(QStringLiteral("cikkszam"), whole.value(r, QStringLiteral("cikkszam"))), r);
        const Collation order = storeCollation(field);
        for (const QString& text : typed)
            QCOMPARE(PrefixSearch::firstRow(windows, field, text, order), PrefixSearch::firstRow(whole, field, text, order));
        // The item kept across a reread is found by its number.
        for (const QString& item : {whole.value(whole.rowCount() - 1, QStringLiteral("cikkszam")).toString(),
                                    whole.value(whole.rowCount() / 2, QStringLiteral("cikkszam")).toString(),
                                    QStringLiteral("a0051"), QStringLiteral("nincs ilyen")})
            QCOMPARE(windows.locate(QStringLiteral("cikkszam"), item), whole.locate(QStringLiteral("cikkszam"), item));
    }

    // A filter's rows are chosen once and kept while the data stays: an
    // item that enters or leaves the filter by a change made after (stock
    // written by a posting, a deleted item) is seen at the next opening.
    void filteredListFollowsChanges()
    {
        QueryModel windows;
        windows.setColumns(storeColumns());
        for (const QString& field : {QStringLiteral("cikkszam_nev"), QStringLiteral("keszlet")}) {
            windows.close();
            windows.setSqlLines(linesOrderedBy(field, 1, false));
            windows.openWindowed(storeKeyOrder());
        }
        const QString leaving = windows.value(0, QStringLiteral("cikkszam")).toString();
        const QString entering = QueryStr(QStringLiteral("SELECT cikkszam FROM cikkszam WHERE keszlet<=0 AND torolve=False "
                                                         "ORDER BY cikkszam LIMIT 1"));
        const QString deleted = windows.value(windows.rowCount() - 1, QStringLiteral("cikkszam")).toString();
        QVERIFY(!entering.isEmpty());
        ExecSql(QStringLiteral("UPDATE cikkszam SET keszlet=0 WHERE cikkszam=%1").arg(SqlQuote(leaving)));
        ExecSql(QStringLiteral("UPDATE cikkszam SET keszlet=5 WHERE cikkszam=%1").arg(SqlQuote(entering)));
        ExecSql(QStringLiteral("UPDATE cikkszam SET torolve=True WHERE cikkszam=%1").arg(SqlQuote(deleted)));
        windows.close();
        windows.openWindowed(storeKeyOrder());
        QueryModel whole;
        whole.setSqlLines(linesOrderedBy(QStringLiteral("keszlet"), 1, true));
        whole.setColumns(storeColumns());
        whole.open();
        QCOMPARE(itemsOf(windows), itemsOf(whole));
        QCOMPARE(windows.locate(QStringLiteral("cikkszam"), leaving), -1);
        QCOMPARE(windows.locate(QStringLiteral("cikkszam"), deleted), -1);
        QCOMPARE(windows.locate(QStringLiteral("cikkszam"), entering), whole.locate(QStringLiteral("cikkszam"), entering));
    }

    // The computed columns are sorted in memory and kept while the data
    // stays: stock written after (as a posting writes it) moves its items
    // at the next opening, into and out of a filter too.
    void computedOrderFollowsChanges()
    {
        for (const QString& field : {QStringLiteral("teljeskeszlet"), QStringLiteral("osszertek")}) {
            for (const int filter : {0, 1}) {
                QueryModel windows;
                windows.setColumns(storeColumns());
                windows.setSqlLines(linesOrderedBy(field, filter, false));
                windows.openWindowed(storeKeyOrder());
                const QStringList before = itemsOf(windows);
                QVERIFY(before.size() > 10);
                const QString rising = before.at(before.size() / 2);
                const QString falling = before.at(before.size() / 3);
                {
                    WriteTransaction tx;
                    RunSql(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet+100000, kiadva=kiadva+1 WHERE cikkszam=?"),
                           {rising});
                    RunSql(QStringLiteral("UPDATE cikkszam SET keszlet=-100000 WHERE cikkszam=?"), {falling});
                    // Missing values come first, as the engine orders them.
                    RunSql(QStringLiteral("UPDATE cikkszam SET kiadva=NULL WHERE cikkszam=?"), {before.at(before.size() / 4)});
                    RunSql(QStringLiteral("UPDATE cikkszam SET nyilv_ar=NULL WHERE cikkszam=?"), {before.at(before.size() / 5)});
                    // A text where a number belongs (an older desk's import)
                    // counts as the engine reads it (a server's column
                    // holds numbers only).
                    if (filter == 1 && !TestFolder::onServer())
                        RunSql(QStringLiteral("UPDATE cikkszam SET keszlet='12abc' WHERE cikkszam=?"), {before.at(before.size() / 6)});
                    tx.commit();
                }
                windows.close();
                windows.openWindowed(storeKeyOrder());
                QueryModel whole;
                whole.setSqlLines(linesOrderedBy(field, filter, true));
                whole.setColumns(storeColumns());
                whole.open();
                QVERIFY(itemsOf(windows) != before);
                QCOMPARE(itemsOf(windows), itemsOf(whole));
                for (const QString& item : {rising, falling})
                    QCOMPARE(windows.locate(QStringLiteral("cikkszam"), item), whole.locate(QStringLiteral("cikkszam"), item));
                ExecSql(QStringLiteral("UPDATE cikkszam SET keszlet=7 WHERE cikkszam=%1").arg(SqlQuote(falling)));
            }
        }
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestStoreWindows)
#include "tst_StoreWindows.moc"
