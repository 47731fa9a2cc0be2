// The movements list read a window at a time must show exactly what the
// whole list read at once shows: the same rows in the same order for every
// sort column (names of joined tables included), the same row found by the
// search box, and a changed document's row after it is read again.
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

QStringList linesOrderedBy(const QString& field, bool tie)
{
    QStringList lines = movementLines();
    QString order = movementOrder(field);
    // The windows break ties by the internal number; so must the full read.
    if (tie && field != QLatin1String("mozgas"))
        order += QStringLiteral(", mozgas.mozgas");
    SetOrderByClause(lines, tie ? FolderNullOrder(order, QStringLiteral("mozgas.mozgas")) : order);
    return lines;
}

QList<qint64> keysOf(const QueryModel& m)
{
    QList<qint64> keys;
    for (int r = 0; r < m.rowCount(); ++r)
        keys << m.value(r, QStringLiteral("mozgas")).toLongLong();
    return keys;
}

Collation searchOrder(const QString& field)
{
    return field == QLatin1String("mozgas") ? Collation::None : movementCollation(field);
}

}

class TestMovementWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data"), true));
        ExecSql(QStringLiteral("DELETE FROM mozgas"));
        // Names that the Hungarian order and plain byte order sort apart,
        // two workers of one name, one without a name, and a type code
        // that no movement type names.
        const QStringList names{QStringLiteral("Ács Béla"), QStringLiteral("Cserepes Ödön"), QStringLiteral("Csató Éva"),
                                QStringLiteral("Zsoldos Ádám"), QStringLiteral("Ács Béla"), QStringLiteral("Őri Lenke"),
                                QStringLiteral("czakó imre")};
        QList<int> workers;
        for (const QString& n : names) {
            RunSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, torolve, csoport) VALUES (?, False, 'N')"), {n});
            workers << QueryInt(QStringLiteral("SELECT max(dolgozo) FROM dolgozo"));
        }
        ExecSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, torolve, csoport) VALUES (NULL, False, 'N')"));
        workers << QueryInt(QStringLiteral("SELECT max(dolgozo) FROM dolgozo"));
        workers << -1 << 987654; // the store, and a worker no longer there
        const QStringList types{QStringLiteral("K"), QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("S"),
                                QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("X")};
        WriteTransaction tx;
        // More rows than several windows hold.
        for (int i = 1; i <= 300; ++i) {
            RunSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, megjegyzes, konyvelve, besz_nev) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {i % 37, types.at(i % types.size()), workers.at(i % workers.size()),
                    QStringLiteral("2024-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 5, 2, 10, QLatin1Char('0')),
                    i % 4 == 0 ? QVariant() : QVariant(names.at(i % names.size()).toLower() + QString::number(i % 9)),
                    i % 3 != 0, i % 5 == 0 ? QVariant() : QVariant(names.at((i * 3) % names.size()))});
        }
        tx.commit();
    }
    void cleanupTestCase() { m_folder.reset(); }

    void sameRowsAsTheWholeList_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("stride");
        for (const GridColumn& c : movementColumns()) {
            QStringList typed;
            if (c.field == QLatin1String("mozgaz"))
                typed = QStringList{QStringLiteral("0001"), QStringLiteral("00036"), QStringLiteral("9")};
            else if (c.field == QLatin1String("datum"))
                typed = QStringList{QStringLiteral("2024.03"), QStringLiteral("2024.1"), QStringLiteral("1999")};
            else if (c.field == QLatin1String("mozgas"))
                typed = QStringList{QStringLiteral("1"), QStringLiteral("25"), QStringLiteral("3"), QStringLiteral("301"),
                                    QStringLiteral("0"), QStringLiteral("%")};
            else
                typed = QStringList{QStringLiteral("cs"), QStringLiteral("á"), QStringLiteral("ŐRI"), QStringLiteral("_"),
                                    QStringLiteral("zz")};
            QTest::newRow(qPrintable(c.field)) << c.field << typed << QueryModel::markStride();
            // Positions marked every few rows: marks amid equal values,
            // rows without a value, windows begun between two marks.
            QTest::newRow(qPrintable(c.field + QStringLiteral("/marks every 3"))) << c.field << typed << 3;
        }
    }
    void sameRowsAsTheWholeList()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, typed);
        QFETCH(int, stride);
        const int defaultStride = QueryModel::markStride();
        QueryModel::setMarkStride(stride);
        const auto restore = qScopeGuard([&] { QueryModel::setMarkStride(defaultStride); });
        QueryModel whole;
        whole.setSqlLines(linesOrderedBy(field, true));
        whole.setColumns(movementColumns());
        whole.open();
        QueryModel windows;
        windows.setSqlLines(linesOrderedBy(field, false));
        windows.setColumns(movementColumns());
        windows.openWindowed(movementKeyOrder(field));
        QVERIFY(windows.isWindowed());
        QCOMPARE(windows.rowCount(), whole.rowCount());
        QCOMPARE(keysOf(windows), keysOf(whole));
        for (int r = 0; r < whole.rowCount(); r += 7)
            for (int c = 0; c < whole.columnCount(); ++c)
                QCOMPARE(windows.displayText(r, c), whole.displayText(r, c));
        // Read from the last row up, each window on its own: lists and
        // ranks entered in their middle and near their end.
        QueryModel backwards;
        backwards.setSqlLines(linesOrderedBy(field, false));
        backwards.setColumns(movementColumns());
        backwards.openWindowed(movementKeyOrder(field));
        QList<qint64> fromTheEnd;
        for (int r = backwards.rowCount() - 1; r >= 0; --r)
            fromTheEnd.prepend(backwards.value(r, QStringLiteral("mozgas")).toLongLong());
        QCOMPARE(fromTheEnd, keysOf(whole));
        // Each document placed by a list that has read no window.
        QueryModel placed;
        placed.setSqlLines(linesOrderedBy(field, false));
        placed.setColumns(movementColumns());
        placed.openWindowed(movementKeyOrder(field));
        for (int r = whole.rowCount() - 1; r >= 0; r -= 3)
            QCOMPARE(placed.locate(QStringLiteral("mozgas"), whole.value(r, QStringLiteral("mozgas"))), r);
        // A server orders the Hungarian double letters (cs, sz) as letters
        // of their own, where a search of the whole list by halving, which
        // weighs them letter by letter, misses them: there the first row
        // that begins with the text is the one wanted.
        for (const QString& text : typed)
            QCOMPARE(PrefixSearch::firstRow(windows, field, text, searchOrder(field)),
                     TestFolder::onServer() ? whole.locatePrefix(field, text)
                                            : PrefixSearch::firstRow(whole, field, text, searchOrder(field)));

        // A document changed (posted) is shown changed once its row is read again.
        const qint64 doc = windows.value(150, QStringLiteral("mozgas")).toLongLong();
        RunSql(QStringLiteral("UPDATE mozgas SET konyvelve=True, besz_biz='könyvelve' WHERE mozgas=?"), {doc});
        windows.refreshRow(doc);
        QCOMPARE(windows.locate(QStringLiteral("mozgas"), doc), 150);
        QCOMPARE(windows.value(150, QStringLiteral("besz_biz")).toString(), QStringLiteral("könyvelve"));
        QVERIFY(windows.value(150, QStringLiteral("konyvelve")).toBool());
    }

    // Positions are marked for the data as it stood: after a posting, an
    // edit and a deletion made while the list is open, a row is placed as
    // in the list as it now is. Last: it changes the documents.
    void positionsFollowChanges_data()
    {
        QTest::addColumn<QString>("field");
        for (const char* field : {"mozgas", "mozgaz", "besz_nev"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }
    void positionsFollowChanges()
    {
        QFETCH(QString, field);
        const int defaultStride = QueryModel::markStride();
        QueryModel::setMarkStride(3);
        const auto restore = qScopeGuard([&] { QueryModel::setMarkStride(defaultStride); });
        QueryModel windows;
        windows.setSqlLines(linesOrderedBy(field, false));
        windows.setColumns(movementColumns());
        windows.openWindowed(movementKeyOrder(field));
        const auto samePositions = [&] {
            QueryModel whole;
            whole.setSqlLines(linesOrderedBy(field, true));
            whole.open();
            const QList<qint64> keys = keysOf(whole);
            // No window is read: every position comes from the marks.
            for (qsizetype r = keys.size() - 1; r >= 0; r -= 4)
                if (windows.locate(QStringLiteral("mozgas"), keys.at(r)) != int(r))
                    return false;
            return true;
        };
        QVERIFY(samePositions());
        const qint64 first = QueryInt(QStringLiteral("SELECT min(mozgas) FROM mozgas"));
        RunSql(QStringLiteral("UPDATE mozgas SET mozgaz=mozgaz+40, besz_nev='Zúzó Béla' WHERE mozgas=?"), {first + 10});
        ExecSql(QStringLiteral("DELETE FROM mozgas WHERE mozgas=%1").arg(first + 20));
        RunSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve, besz_nev) "
                              "VALUES (5, 'K', -1, '2024-02-02', False, 'Ács Béla')"));
        const qint64 posted = QueryInt(QStringLiteral("SELECT max(mozgas) FROM mozgas"));
        RunSql(QStringLiteral("UPDATE mozgas SET konyvelve=True WHERE mozgas=?"), {posted});
        // A row the list leaves out by its own condition.
        ExecSql(QStringLiteral("INSERT %1 INTO mozgas (mozgas, mozgaz, prntip, dolgozo, datum, konyvelve, besz_nev) "
                               "VALUES (0, 3, 'K', -1, '2024-02-03', True, 'Cili') %2")
                    .arg(TestFolder::onServer() ? QString() : QStringLiteral("OR IGNORE"),
                         TestFolder::onServer() ? QStringLiteral("ON CONFLICT DO NOTHING") : QString()));
        // A server list counts its rows when it opens: there the panel
        // reopens after a change (a folder's list follows it in place).
        if (TestFolder::onServer()) {
            windows.close();
            windows.openWindowed(movementKeyOrder(field));
        }
        QVERIFY(samePositions());
        QCOMPARE(windows.locate(QStringLiteral("mozgas"), first + 20), -1);
        // Another order and back, with a change between: the marks the
        // list kept for its order are not taken as they were.
        windows.close();
        windows.setSqlLines(linesOrderedBy(QStringLiteral("datum"), false));
        windows.openWindowed(movementKeyOrder(QStringLiteral("datum")));
        windows.close();
        RunSql(QStringLiteral("UPDATE mozgas SET mozgaz=mozgaz+7, besz_nev='Aba Ödön' WHERE mozgas=?"), {first + 30});
        ExecSql(QStringLiteral("DELETE FROM mozgas WHERE mozgas=%1").arg(first + 40));
        windows.setSqlLines(linesOrderedBy(field, false));
        windows.openWindowed(movementKeyOrder(field));
        QVERIFY(samePositions());
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestMovementWindows)
#include "tst_MovementWindows.moc"
