// Both panels' lists, read a window at a time, are the same on a folder and
// on a server given the same rows: the same count, the same order of every
// sort column (ties follow the key; the store list's key is the folder's
// row number but the server's item number, so there only the sort
// column's texts are compared), the same rows, and the same row found by
// each search typed, under every filter. Runs as the server variant: the
// folder is made first, the server's database after it.
#include "app/MainQueries.h"
#include "app/PrefixSearch.h"
#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace MainQueries;

namespace {

// The names sort alike by both engines' Hungarian orders (accents, ö and
// ő after o, capitals, blanks); the double letters (cs, sz) a server
// orders as letters of their own are left out.
const QStringList kNames{QStringLiteral("Ádám Béla"), QStringLiteral("Ozsvát Ödön"), QStringLiteral("Őri Lenke"),
                         QStringLiteral("Bán Éva"),  QStringLiteral("ádám béla"),   QStringLiteral("Újvári Ütő"),
                         QStringLiteral("Ulrik"),    QStringLiteral("Ede"),         QStringLiteral("Éliás")};

void fill()
{
    ExecSql(QStringLiteral("DELETE FROM mozgas"));
    ExecSql(QStringLiteral("DELETE FROM cikkszam"));
    WriteTransaction tx;
    QList<int> workers;
    for (const QString& n : kNames) {
        RunSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, torolve, csoport) VALUES (?, False, 'N')"), {n});
        workers << QueryInt(QStringLiteral("SELECT max(dolgozo) FROM dolgozo"));
    }
    workers << -1 << 987654;
    const QStringList types{QStringLiteral("K"), QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("S"),
                            QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("X")};
    for (int i = 1; i <= 300; ++i)
        RunSql(QStringLiteral("INSERT INTO mozgas (mozgas, mozgaz, prntip, dolgozo, datum, megjegyzes, konyvelve, besz_nev) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {i, i % 37, types.at(i % types.size()), workers.at(i % workers.size()),
                QStringLiteral("2024-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 5, 2, 10, QLatin1Char('0')),
                i % 4 == 0 ? QVariant() : QVariant(kNames.at(i % kNames.size()).toLower() + QString::number(i % 9)),
                i % 3 != 0, i % 5 == 0 ? QVariant() : QVariant(kNames.at((i * 3) % kNames.size()))});
    for (int i = 0; i < 300; ++i) {
        const int n = (i * 37) % 300;
        const QString item = (n % 3 == 0 ? QStringLiteral("a%1") : QStringLiteral("B%1")).arg(n, 4, 10, QLatin1Char('0'));
        const QString name = n % 8 == 0 ? QString() : kNames.at(n % kNames.size());
        RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, kategoria, nyilv_ar, polc, keszlet, kiadva, "
                              "figyelmeztet, minkeszlet, fogyo, vangysz, torolve, mert) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {item, name.isEmpty() ? QVariant() : QVariant(name + QString::number(n % 4)),
                n % 5 == 0 ? QVariant() : QVariant(kNames.at((n * 3) % kNames.size()).left(4)), (n % 11) * 1250,
                n % 6 == 0 ? QVariant() : QVariant(kNames.at((n * 5) % kNames.size()).left(3) + QString::number(n % 2)),
                (n % 13) * 7 - 20, n % 4 == 0 ? 1.5 * (n % 3) : double(n % 9),
                n % 7 == 0 ? QVariant(QStringLiteral("!")) : QVariant(), n % 10, n % 2 == 0,
                n % 9 == 0 ? QStringLiteral("I") : QStringLiteral("N"), n % 17 == 0,
                n % 4 == 0 ? QVariant() : QVariant(QStringLiteral("db"))});
    }
    tx.commit();
}

// What a keeper sees of one list: the count, each row's text in the sort
// column, the rows (in order when the key is the same on both engines,
// else sorted), and the row each typed text finds.
struct Seen {
    bool windowed = false;
    int rows = 0;
    QStringList sortTexts;
    QStringList keys;
    QList<int> found;
    bool operator==(const Seen&) const = default;
};

Seen look(QueryModel& m, const QString& keyField, bool keysInOrder, const QString& field, Collation order,
          const QStringList& typed)
{
    Seen s;
    s.windowed = m.isWindowed();
    s.rows = m.rowCount();
    const int column = m.columnOfField(field);
    for (int r = 0; r < m.rowCount(); ++r) {
        // Equal but for capitals is a tie, which follows the key.
        s.sortTexts << (keysInOrder ? m.displayText(r, column) : m.displayText(r, column).toUpper());
        s.keys << m.value(r, keyField).toString();
    }
    if (!keysInOrder)
        s.keys.sort();
    for (const QString& text : typed)
        s.found << PrefixSearch::firstRow(m, field, text, order);
    if (keysInOrder)
        for (int r = 0; r < m.rowCount(); r += 37)
            s.found << m.locate(keyField, m.value(r, keyField));
    return s;
}

QStringList typedFor(const GridColumn& c)
{
    if (c.field == QLatin1String("mozgaz"))
        return {QStringLiteral("0001"), QStringLiteral("00036"), QStringLiteral("9")};
    if (c.field == QLatin1String("datum"))
        return {QStringLiteral("2024.03"), QStringLiteral("2024.1"), QStringLiteral("2024.12.0"), QStringLiteral("1999")};
    if (c.field == QLatin1String("mozgas"))
        return {QStringLiteral("1"), QStringLiteral("25"), QStringLiteral("301"), QStringLiteral("0")};
    if (c.field == QLatin1String("cikkszam"))
        return {QStringLiteral("a"), QStringLiteral("B01"), QStringLiteral("b02"), QStringLiteral("z")};
    if (!c.format.isEmpty())
        return {QStringLiteral("1"), QStringLiteral("12 5"), QStringLiteral("-"), QStringLiteral("0"), QStringLiteral("3,5")};
    return {QStringLiteral("ó"), QStringLiteral("á"), QStringLiteral("ŐR"), QStringLiteral("o"), QStringLiteral("!"),
            QStringLiteral("u"), QStringLiteral("zz")};
}

// Every case of both panels on the open store, in one list.
QList<Seen> lookAtEverything()
{
    QList<Seen> seen;
    for (const GridColumn& c : movementColumns()) {
        QueryModel m;
        QStringList lines = movementLines();
        SetOrderByClause(lines, movementOrder(c.field));
        m.setSqlLines(lines);
        m.setColumns(movementColumns());
        m.openWindowed(movementKeyOrder(c.field));
        seen << look(m, QStringLiteral("mozgas"), true, c.field,
                     c.field == QLatin1String("mozgas") ? Collation::None : movementCollation(c.field), typedFor(c));
    }
    for (const GridColumn& c : storeColumns()) {
        for (int filter = 0; filter < kStoreFilterCount; ++filter) {
            QueryModel m;
            QStringList lines = storeLines();
            SetOrderByClause(lines, storeOrder(c.field));
            SetWhereClause(lines, storeFilterCondition(filter));
            m.setSqlLines(lines);
            m.setColumns(storeColumns());
            m.openWindowed(storeKeyOrder());
            seen << look(m, QStringLiteral("cikkszam"), c.field == QLatin1String("cikkszam"), c.field,
                         storeCollation(c.field), typedFor(c));
        }
    }
    return seen;
}

QStringList caseNames()
{
    QStringList names;
    for (const GridColumn& c : movementColumns())
        names << QStringLiteral("mozgas/") + c.field;
    for (const GridColumn& c : storeColumns())
        for (int filter = 0; filter < kStoreFilterCount; ++filter)
            names << QStringLiteral("cikkszam/%1/%2").arg(c.field).arg(filter);
    return names;
}

}

class TestServerLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!TestFolder::onServer())
            QSKIP("Needs the test server (the _server variant).");
        m_folder = std::make_unique<TestFolder>();
        // The folder first: the test server's folder is named again after.
        const QByteArray server = qgetenv("KELVORA_TEST_SERVER");
        qunsetenv("KELVORA_TEST_SERVER");
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data"), false));
        QVERIFY(!SqlDialect::isServer(Database::connection()));
        fill();
        m_onFolder = lookAtEverything();
        Database::close();
        qputenv("KELVORA_TEST_SERVER", server);
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data"), false));
        QVERIFY(SqlDialect::isServer(Database::connection()));
        fill();
        m_onServer = lookAtEverything();
    }
    void cleanupTestCase() { m_folder.reset(); }

    void sameListsOnBothEngines_data()
    {
        QTest::addColumn<int>("index");
        const QStringList names = caseNames();
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << i;
    }
    void sameListsOnBothEngines()
    {
        QFETCH(int, index);
        QCOMPARE(m_onServer.size(), m_onFolder.size());
        const Seen& folder = m_onFolder.at(index);
        const Seen& server = m_onServer.at(index);
        QVERIFY(folder.windowed && server.windowed);
        QCOMPARE(server.rows, folder.rows);
        QCOMPARE(server.sortTexts, folder.sortTexts);
        QCOMPARE(server.keys, folder.keys);
        QCOMPARE(server.found, folder.found);
    }

    // A list the server sends whole (the workers) in its own Hungarian
    // order, where cs, sz and zs are letters of their own.
    void wholeListFindsDoubleLetters()
    {
        WriteTransaction tx;
        for (const char* n : {"Czakó Ede", "Csató Béla", "Cukor Ida", "Szabó Éva", "Sütő Ádám", "Zsoldos Ödön", "Zúzó Ede"})
            RunSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, torolve, csoport) VALUES (?, False, 'I')"),
                   {QString::fromUtf8(n)});
        tx.commit();
        QueryModel m;
        m.setSqlLines(workerLines());
        m.setColumns(workerColumns());
        m.open();
        QVERIFY(!m.isWindowed());
        for (const char* typed : {"cs", "CSA", "cz", "cu", "sz", "sü", "zs", "zú", "zz"}) {
            const QString text = QString::fromUtf8(typed);
            const int row = PrefixSearch::firstRow(m, QStringLiteral("dolgozo_nev"), text, Collation::Hungarian);
            QCOMPARE(row, m.locatePrefix(QStringLiteral("dolgozo_nev"), text));
            QCOMPARE(row < 0, text == QLatin1String("zz"));
        }
    }

    // Every window of every order and filter is read through an index: with
    // the server told to avoid scanning and sorting a table wherever it
    // can, no plan of a window's keys may still do either.
    void windowsWalkAnIndex()
    {
        QList<std::pair<QString, QStringList>> statements;
        for (const GridColumn& c : movementColumns()) {
            QStringList lines = movementLines();
            SetOrderByClause(lines, movementOrder(c.field));
            statements << std::pair{QStringLiteral("mozgas/") + c.field,
                                    QueryModel::serverWindowStatements(lines, movementKeyOrder(c.field))};
        }
        for (const GridColumn& c : storeColumns()) {
            for (int filter = 0; filter < kStoreFilterCount; ++filter) {
                QStringList lines = storeLines();
                SetOrderByClause(lines, storeOrder(c.field));
                SetWhereClause(lines, storeFilterCondition(filter));
                statements << std::pair{QStringLiteral("cikkszam/%1/%2").arg(c.field).arg(filter),
                                        QueryModel::serverWindowStatements(lines, storeKeyOrder())};
            }
        }
        ExecSql(QStringLiteral("SET enable_seqscan = off"));
        ExecSql(QStringLiteral("SET enable_sort = off"));
        for (const auto& [name, list] : std::as_const(statements)) {
            for (const QString& sql : list) {
                QSqlQuery q = RunSql(QStringLiteral("EXPLAIN ") + sql);
                QString plan;
                while (q.next())
                    plan += q.value(0).toString() + QLatin1Char('\n');
                QVERIFY2(!plan.contains(QStringLiteral("Sort")) && !plan.contains(QStringLiteral("Seq Scan")),
                         qPrintable(name + QLatin1Char('\n') + sql + QLatin1Char('\n') + plan));
            }
        }
        ExecSql(QStringLiteral("RESET enable_seqscan"));
        ExecSql(QStringLiteral("RESET enable_sort"));
    }

private:
    std::unique_ptr<TestFolder> m_folder;
    QList<Seen> m_onFolder;
    QList<Seen> m_onServer;
};

QTEST_MAIN(TestServerLists)
#include "tst_ServerLists.moc"
