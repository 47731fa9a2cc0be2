#include "store/ServerAddress.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QTest>

class TestSqlHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The second field of a database list entry: a folder, or a server.
    void serverAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("shown");
        QTest::newRow("host and database") << "postgresql://raktar/kelvora" << true << "raktar" << 5432 << "kelvora" << ""
                                           << "postgresql://raktar:5432/kelvora";
        QTest::newRow("port, user, blanks") << "  postgresql://kovacs@10.0.0.5:6543/ceg1 " << true << "10.0.0.5" << 6543 << "ceg1"
                                            << "kovacs" << "postgresql://kovacs@10.0.0.5:6543/ceg1";
        QTest::newRow("socket folder") << "postgresql://postgres@%2Fvar%2Frun%2Fpostgresql:5433/k" << true
                                       << "/var/run/postgresql" << 5433 << "k" << "postgres"
                                       << "postgresql://postgres@%2Fvar%2Frun%2Fpostgresql:5433/k";
        // A password written into the address is never taken into the settings.
        QTest::newRow("password dropped") << "postgresql://anna:titok@gep/db" << true << "gep" << 5432 << "db" << "anna"
                                          << "postgresql://anna@gep:5432/db";
        QTest::newRow("folder") << "C:\\Kelvora\\Data" << false << "" << 0 << "" << "" << "";
        QTest::newRow("no database") << "postgresql://gep/" << false << "" << 0 << "" << "" << "";
        QTest::newRow("bad port") << "postgresql://gep:99999/db" << false << "" << 0 << "" << "" << "";
    }
    void serverAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        ServerAddress a;
        QCOMPARE(ServerAddress::parse(text, &a), valid);
        if (!valid)
            return;
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, shown);
        QCOMPARE(a.host, host);
        QCOMPARE(a.port, port);
        QCOMPARE(a.database, database);
        QCOMPARE(a.user, user);
        QCOMPARE(a.display(), shown);
        QVERIFY(!a.display().contains("titok"));
    }

    // libpq's options after the database are kept (quoted for the driver);
    // a server on another machine is asked for TLS unless the address says
    // otherwise; an option not known, or one the driver would split, is refused.
    void serverAddressOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("options");
        QTest::newRow("another machine") << "postgresql://anna@raktar/k" << "sslmode='require'";
        QTest::newRow("this machine") << "postgresql://anna@localhost/k" << "sslmode='prefer'";
        QTest::newRow("socket folder") << "postgresql://anna@%2Fvar%2Frun%2Fpostgresql/k" << "sslmode='prefer'";
        QTest::newRow("verified, a CA file with a blank")
            << "postgresql://anna@raktar/k?sslmode=verify-full&sslrootcert=C:/K%20M/ca.pem"
            << "sslmode='verify-full';sslrootcert='C:/K M/ca.pem'";
        QTest::newRow("plain text asked for") << "postgresql://anna@raktar/k?sslmode=disable" << "sslmode='disable'";
        QTest::newRow("quote in a value") << "postgresql://anna@raktar/k?sslrootcert=a'b" << "sslmode='require';sslrootcert='a\\'b'";
        QTest::newRow("unknown option") << "postgresql://anna@raktar/k?options=-csearch_path%3Dx" << "";
        QTest::newRow("password") << "postgresql://anna@raktar/k?password=titok" << "";
        QTest::newRow("semicolon") << "postgresql://anna@raktar/k?sslrootcert=a%3Bhost%3Dmasik" << "";
    }
    void serverAddressOptions()
    {
        QFETCH(QString, text);
        QFETCH(QString, options);
        ServerAddress a;
        QCOMPARE(ServerAddress::parse(text, &a), !options.isEmpty());
        if (options.isEmpty()) {
            QVERIFY(!a.problem.isEmpty());
            return;
        }
        QCOMPARE(a.connectOptions(), options);
        QCOMPARE(a.database, QString("k"));
    }

    // The entry editor's TLS choice writes the options into the address.
    void serverAddressWithOption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("added") << "postgresql://a@gep/k" << "sslmode" << "verify-full"
                               << "postgresql://a@gep/k?sslmode=verify-full";
        QTest::newRow("replaced, others kept") << "postgresql://a@gep/k?connect_timeout=5&sslmode=require"
                                               << "sslmode" << "disable"
                                               << "postgresql://a@gep/k?connect_timeout=5&sslmode=disable";
        QTest::newRow("taken out") << "postgresql://a@gep/k?sslmode=require" << "sslmode" << ""
                                   << "postgresql://a@gep/k";
        QTest::newRow("a file with blanks") << "postgresql://a@gep/k?sslmode=verify-full" << "sslrootcert"
                                            << "C:\\Kelvora tan\\ca.pem"
                                            << "postgresql://a@gep/k?sslmode=verify-full&sslrootcert=C:\\Kelvora%20tan\\ca.pem";
    }
    void serverAddressWithOption()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const QString written = ServerAddress::withOption(text, key, value);
        QCOMPARE(written, expected);
        ServerAddress a;
        QVERIFY(ServerAddress::parse(written, &a));
        if (!value.isEmpty())
            QVERIFY(a.connectOptions().contains(key + "='" + QString(value).replace("\\", "\\\\") + "'"));
    }

    void clauseRewriting_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("expected");
        const QString base = "SELECT *\nFROM cikkszam\nWHERE torolve=False\nORDER BY cikkszam;";
        QTest::newRow("both") << base << "keszlet<0" << "cikkszam_nev"
                              << "SELECT *\nFROM cikkszam\nWHERE keszlet<0\nORDER BY cikkszam_nev;";
        QTest::newRow("lower case keyword") << "SELECT *\nwhere x=1\norder by a" << "y=2" << "b"
                                            << "SELECT *\nWHERE y=2\nORDER BY b;";
        QTest::newRow("indented lines change nothing") << "SELECT *\n  WHERE x=1\n ORDER BY a;" << "y=2" << "b"
                                                       << "SELECT *\n  WHERE x=1\n ORDER BY a;";
        QTest::newRow("keyword inside a line") << "SELECT * FROM t WHERE x=1 ORDER BY a;" << "y=2" << "b"
                                               << "SELECT * FROM t WHERE x=1 ORDER BY a;";
        QTest::newRow("only the first") << "SELECT *\nWHERE a\nWHERE b" << "c" << ""
                                        << "SELECT *\nWHERE c\nWHERE b";
    }
    void clauseRewriting()
    {
        QFETCH(QString, statement);
        QFETCH(QString, where);
        QFETCH(QString, order);
        QFETCH(QString, expected);
        QStringList lines = statement.split('\n');
        SetWhereClause(lines, where);
        const QString result = order.isEmpty() ? lines.join('\n') : SetOrderByClause(lines, order);
        QCOMPARE(result, expected);
    }

    void literals()
    {
        QCOMPARE(SqlQuote("O'Brien"), QString("'O''Brien'"));
        QCOMPARE(SqlDateLiteral(QDate(2024, 3, 15)), QString("'2024-03-15'"));
        QCOMPARE(SqlNumberText(2.5), QString("2.5"));
        QCOMPARE(SqlNumberText(3), QString("3"));
        QCOMPARE(SqlNumberText(-0.25), QString("-0.25"));
    }

    void singleValueQueries()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        QCOMPARE(QueryInt("SELECT MAX(mozgaz) FROM mozgas WHERE prntip='K'", 0), 0); // null counts as the default
        QCOMPARE(QueryInt("SELECT 5 WHERE 1=0", -1), -1);                            // so does no row
        QCOMPARE(QueryReal("SELECT 2.5"), 2.5);
        QCOMPARE(QueryStr("SELECT NULL"), QString());
        QVERIFY(QueryBool("SELECT True"));
        QStringList list{"old"};
        QueryToList("SELECT mert FROM mert WHERE mert IN ('db','kg') ORDER BY mert", "mert", list);
        QCOMPARE(list, QStringList({"db", "kg"}));
        QVERIFY_THROWS_EXCEPTION(SqlError, ExecSql("SELECT * FROM nincs_ilyen"));
    }

    // The engine's failures reach the box in Hungarian on either engine: a
    // value taken twice names the value, a missing table its name; the
    // engine's English stays beside for support.
    void failuresToldInHungarian()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        try {
            RunSql("INSERT INTO mert (mert) VALUES (?)", {QString("db")});
            QFAIL("a unit went in twice");
        } catch (const SqlError& e) {
            QCOMPARE(e.message(), QString::fromUtf8("Ez az érték már szerepel, kétszer nem vehető fel."));
            QCOMPARE(e.duplicateField(), QString("mert"));
            QCOMPARE(DuplicateValueText(e, {{"mert", "db"}}, {{"mert", QString::fromUtf8("Mértékegység")}}),
                     QString::fromUtf8("Már van ilyen mértékegység: „db”."));
            QVERIFY(!e.engineText().isEmpty() && e.engineText() != e.message());
        }
        try {
            QueryInt("SELECT count(*) FROM nincs_ilyen");
            QFAIL("a missing table was read");
        } catch (const SqlError& e) {
            QVERIFY2(e.message().startsWith(OutdatedStructureText()) && e.message().endsWith(QString::fromUtf8("(Hiányzó tábla: nincs_ilyen.)")),
                     qPrintable(e.message()));
        }
        // A rule of the program's own raised in the engine keeps its words.
        QCOMPARE(EngineErrorText(19 /* SQLITE_CONSTRAINT */, QString::fromUtf8("a lemez megtelt")), QString::fromUtf8("a lemez megtelt"));
    }

    void quotedTextCannotChangeTheStatement()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        const QString evil = "x'); DELETE FROM prntip; --";
        ExecSql("INSERT INTO mert (mert) VALUES (" + SqlQuote(evil.left(7)) + ")");
        QCOMPARE(QueryInt("SELECT count(*) FROM mert WHERE mert=" + SqlQuote(evil)), 0);
        QCOMPARE(QueryInt("SELECT count(*) FROM prntip"), 6);
    }

    void writeTransactionRollsBackUnlessCommitted()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        {
            WriteTransaction tx;
            ExecSql("DELETE FROM prntip");
        }
        QCOMPARE(QueryInt("SELECT count(*) FROM prntip"), 6);
        {
            WriteTransaction tx;
            ExecSql("DELETE FROM prntip WHERE prntip='S'");
            tx.commit();
        }
        QCOMPARE(QueryInt("SELECT count(*) FROM prntip"), 5);
    }
};

QTEST_GUILESS_MAIN(TestSqlHelpers)
#include "tst_SqlHelpers.moc"
