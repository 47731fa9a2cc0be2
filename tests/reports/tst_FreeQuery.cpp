#include "base/TBeall.h"
#include "reports/FreeQuery.h"
#include "reports/ui/Tfrm_SQL.h"
#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

class TestFreeQuery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        ExecSql(QStringLiteral("CREATE TABLE proba (id INTEGER, nev TEXT)"));
    }
    void cleanup()
    {
        Beall().rendszergazda = true;
        m_folder.reset();
    }

    // A ";" ends a statement only where SQLite's tokenizer says the
    // statement is complete; text after the last one is the last statement
    // unless it is only blanks or comments.
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two and a tail")
            << "insert into proba values (1, 'a');\n  insert into proba values (2, 'b');\ninsert into proba values (3, 'c')"
            << QStringList{"insert into proba values (1, 'a');", "insert into proba values (2, 'b');",
                           "insert into proba values (3, 'c')"};
        QTest::newRow("one statement without its ;") << "  update proba set nev = 'x'\n"
                                                      << QStringList{"update proba set nev = 'x'"};
        QTest::newRow("only a comment after the last")
            << "delete from proba; -- kész\n/* vége */\n" << QStringList{"delete from proba;"};
        QTest::newRow("; inside a string")
            << "insert into proba values (1, 'egy; kettő');update proba set nev = 'x;y';"
            << QStringList{"insert into proba values (1, 'egy; kettő');", "update proba set nev = 'x;y';"};
        QTest::newRow("; in comments and quoted names")
            << "-- első; megjegyzés\ninsert into \"proba\" values (1, 'a'); /* ; */ delete from proba;"
            << QStringList{"-- első; megjegyzés\ninsert into \"proba\" values (1, 'a');", "/* ; */ delete from proba;"};
        QTest::newRow("trigger body")
            << "create trigger t after insert on proba begin update proba set nev = 'T'; end;select 1;"
            << QStringList{"create trigger t after insert on proba begin update proba set nev = 'T'; end;", "select 1;"};
        QTest::newRow("empty statements") << ";;  ;\n" << QStringList{};
    }

    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(FreeQuery::SplitStatements(script), statements);
    }

    // On a server the rules are PostgreSQL's: dollar-quoted bodies, E''
    // strings with backslash escapes, nested comments; "$1" is no quote.
    void splitServer_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("dollar-quoted body")
            << "create function f() returns int as $$ select 1; $$ language sql;select f();"
            << QStringList{"create function f() returns int as $$ select 1; $$ language sql;", "select f();"};
        QTest::newRow("tagged dollar quote holding $$")
            << "do $body$ begin raise notice '$$;'; end $body$;\nselect 2;\nselect 3"
            << QStringList{"do $body$ begin raise notice '$$;'; end $body$;", "select 2;", "select 3"};
        QTest::newRow("a comment after the last") << "select 1; -- vége\n" << QStringList{"select 1;"};
        QTest::newRow("E'' escapes and doubled quotes")
            << "insert into proba values (1, E'a\\'; b');insert into proba values (2, 'it''s; x');"
            << QStringList{"insert into proba values (1, E'a\\'; b');", "insert into proba values (2, 'it''s; x');"};
        QTest::newRow("a plain string keeps its backslash")
            << "update proba set nev = 'c:\\';delete from proba;"
            << QStringList{"update proba set nev = 'c:\\';", "delete from proba;"};
        QTest::newRow("comments, nested and alone")
            << "/* a /* b; */ c; */ select 1; -- ; megjegyzés\n;\n/* csak megjegyzés */;select \"x;y\" from proba;"
            << QStringList{"/* a /* b; */ c; */ select 1;", "select \"x;y\" from proba;"};
        QTest::newRow("parameter and name with $")
            << "prepare p(int) as select $1;select a$b from proba;"
            << QStringList{"prepare p(int) as select $1;", "select a$b from proba;"};
    }

    void splitServer()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(FreeQuery::SplitServerStatements(script), statements);
    }

    // A script on a server store: a function body's ";" stays in it, and a
    // PRAGMA is listed as not run there; on a folder the PRAGMA runs.
    void scriptByTheStoresRules()
    {
        ScriptedPrompter prompter;
        prompter.expectInfo(TestFolder::onServer() ? QStringLiteral("SQL futtatás kész: 3 utasításból 1 hibás")
                                                   : QStringLiteral("SQL futtatás kész."));
        Tfrm_SQL w;
        const bool server = TestFolder::onServer();
        w.editor()->setText(server ? QStringLiteral("create function ketto() returns int as $$ select 2; $$ language sql;\n"
                                                    "PRAGMA user_version = 7;\n"
                                                    "insert into proba values (ketto(), E'a\\'; b');\n")
                                   : QStringLiteral("PRAGMA user_version = 7;\n"
                                                    "insert into proba values (2, 'a''; b');\n"));
        w.run();
        QVERIFY(prompter.verify());
        QCOMPARE(QueryStr(QStringLiteral("SELECT nev FROM proba WHERE id = 2")), QStringLiteral("a'; b"));
        if (server) {
            QCOMPARE(w.errors().size(), 1);
            QVERIFY2(w.errors().first().contains(FreeQuery::PragmaOnServerText()), qPrintable(w.errors().first()));
        } else {
            QVERIFY(w.errors().isEmpty());
            QCOMPARE(QueryInt(QStringLiteral("PRAGMA user_version")), 7);
        }
    }

    // A lower-case query without a closing ";" opens in the result grid,
    // every column 64 pixels wide, on the "Eredmény" page.
    void lowerCaseQueryOpens()
    {
        ExecSql(QStringLiteral("INSERT INTO proba VALUES (1, 'alma'), (2, 'körte')"));
        Tfrm_SQL w;
        w.editor()->setText(QStringLiteral("  select id, nev from proba order by id"));
        QVERIFY(!w.action(QStringLiteral("aExport"))->isEnabled());
        w.action(QStringLiteral("aFuttat"))->trigger();
        QVERIFY(w.result()->isOpen());
        QCOMPARE(w.result()->rowCount(), 2);
        QCOMPARE(w.result()->value(1, QStringLiteral("nev")).toString(), QStringLiteral("körte"));
        QCOMPARE(w.resultGrid()->columnWidth(0), 64);
        QCOMPARE(w.resultGrid()->columnWidth(1), 64);
        QCOMPARE(w.findChild<QTabWidget*>(QStringLiteral("pcSQL"))->currentIndex(), 1);
        QVERIFY(!w.errorListShown());
        QVERIFY(w.action(QStringLiteral("aExport"))->isEnabled());

        // A failing query is listed with "Hiba: ".
        w.editor()->setText(QStringLiteral("select nincs from proba"));
        w.action(QStringLiteral("aFuttat"))->trigger();
        QVERIFY(w.errorListShown());
        QCOMPARE(w.errors().size(), 1);
        QVERIFY(w.errors().first().startsWith(QStringLiteral("Hiba: ")));
        QVERIFY(!w.action(QStringLiteral("aExport"))->isEnabled());
    }

    // A script goes on after a failing statement and lists one "SQL hiba:"
    // line; statements before the error keep their effect.
    void scriptGoesOnAfterAnError()
    {
        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("SQL futtatás kész: 3 utasításból 1 hibás, lásd a hibalistát."));
        Tfrm_SQL w;
        w.editor()->setText(QStringLiteral("insert into proba values (1, 'a; b');\n"
                                           "insert into nincs_ilyen values (2);\n"
                                           "insert into proba values (3, 'c');\n"));
        w.run();
        QVERIFY(prompter.verify());
        QCOMPARE(w.errors().size(), 1);
        QVERIFY(w.errors().first().startsWith(QStringLiteral("SQL hiba:")));
        QVERIFY(w.errors().first().contains(QStringLiteral("nincs_ilyen")));
        QVERIFY(w.errorListShown());
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM proba")), 2);
        QCOMPARE(QueryStr(QStringLiteral("SELECT nev FROM proba WHERE id = 1")), QStringLiteral("a; b"));
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("pbFuttat"))->isHidden());
    }

    // Ctrl+A and a new statement typed over the old text: the new one runs
    // (without its ";" too), and "kész" is said only of what ran.
    void statementTypedOverTheTextRuns()
    {
        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("SQL futtatás kész."));
        Tfrm_SQL w;
        w.editor()->setText(QStringLiteral("delete from proba;\n"));
        w.editor()->selectAll();
        w.editor()->replaceSelectedText(QStringLiteral("insert into proba values (7, 'új')"));
        QVERIFY(!w.editor()->hasSelectedText());
        w.run();
        QVERIFY(prompter.verify());
        QVERIFY(w.errors().isEmpty());
        QCOMPARE(QueryStr(QStringLiteral("SELECT nev FROM proba WHERE id = 7")), QStringLiteral("új"));

        // Nothing to run is not reported as done.
        prompter.expectInfo(QStringLiteral("Nincs futtatható utasítás: a szöveg üres, vagy csak megjegyzés."));
        w.editor()->setText(QStringLiteral("-- csak megjegyzés\n"));
        w.run();
        QVERIFY(prompter.verify());
    }

    // Each failure is listed as its statement fails, before the next runs.
    void failuresAreListedAsTheyHappen()
    {
        QStringList listed;
        QList<int> listedBefore;
        const FreeQuery::ScriptResult r = FreeQuery::RunScript(
            {QStringLiteral("insert into nincs_egy values (1);"), QStringLiteral("insert into proba values (1, 'a');"),
             QStringLiteral("insert into nincs_ketto values (2);")},
            [&](int, int) {
                listedBefore << int(listed.size());
                return true;
            },
            [&](const QString& line) { listed << line; });
        // Before the 2nd and 3rd statements (and at the end) the failures so
        // far are already listed.
        QCOMPARE(listedBefore, QList<int>({0, 1, 1, 2}));
        QCOMPARE(listed, r.errors);
        QVERIFY(listed.last().startsWith(QStringLiteral("SQL hiba: ")));
    }

    // With a selection only the selected text runs.
    void selectionRunsAlone()
    {
        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("SQL futtatás kész."));
        Tfrm_SQL w;
        w.editor()->setText(QStringLiteral("insert into proba values (1, 'a');\n"
                                           "insert into proba values (2, 'b');\n"
                                           "delete from proba;\n"));
        w.editor()->setSelection(1, 0, 1, 34);
        QCOMPARE(w.editor()->selectedText(), QStringLiteral("insert into proba values (2, 'b');"));
        w.run();
        QVERIFY(prompter.verify());
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM proba")), 1);
        QCOMPARE(QueryInt(QStringLiteral("SELECT id FROM proba")), 2);

        // A selected query opens as a query.
        w.editor()->setText(QStringLiteral("delete from proba;\nselect * from proba\n"));
        w.editor()->setSelection(1, 0, 1, 19);
        w.run();
        QVERIFY(w.result()->isOpen());
        QCOMPARE(w.result()->rowCount(), 1);
    }

    // A million-row result shows its first rows at once and reads the rest
    // as the window goes on; the database is free for writers afterwards.
    void largeResultOpensAtOnce()
    {
        if (TestFolder::onServer())
            QSKIP("reads a folder store's SQLite row by row; a server's result is read whole");
        Tfrm_SQL w;
        w.editor()->setText(QStringLiteral("SELECT i, 'sor ' || i AS nev FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                           "SELECT i + 1 FROM n WHERE i < 1000000) SELECT i FROM n)"));
        w.run();
        QVERIFY(w.result()->isOpen());
        QVERIFY(w.result()->rowCount() > 0);
        QVERIFY(w.result()->rowCount() < 10000);
        QVERIFY(w.result()->isReading());
        QTRY_VERIFY_WITH_TIMEOUT(!w.result()->isReading(), 120000);
        QCOMPARE(w.result()->rowCount(), 1000000);
        QCOMPARE(w.result()->value(999999, QStringLiteral("nev")).toString(), QStringLiteral("sor 1000000"));
        // The reading statement is finished: a second connection can write.
        const QString other = QStringLiteral("masik");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
            db.setDatabaseName(Database::connection().databaseName());
            QVERIFY(db.open());
            ExecSql(QStringLiteral("INSERT INTO proba VALUES (9, 'más')"), db);
            db.close();
        }
        QSqlDatabase::removeDatabase(other);
    }

    // Without the administrator right the window does not open.
    void administratorsOnly()
    {
        Beall().rendszergazda = false;
        ScriptedPrompter prompter;
        prompter.expectError(QStringLiteral("Nincs jogosultság a művelethez."));
        // Should a window open after all, close it so the test fails
        // instead of waiting.
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        ShowFreeQuery();
        QVERIFY(prompter.verify());
        QCoreApplication::processEvents();
        QVERIFY(!opened);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestFreeQuery)
#include "tst_FreeQuery.moc"
