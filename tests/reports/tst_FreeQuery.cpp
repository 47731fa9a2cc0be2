#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/TBeall.h"
#include "store/DatabaseList.h"
#include "users/PasswordHash.h"
#include "reports/FreeQuery.h"
#include "reports/ui/Tfrm_SQL.h"
#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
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
        // QVERIFY leaves init on failure, so the table is created only once the database is open.
        QVERIFY(m_folder->openDatabase());
        ExecSql(QStringLiteral("CREATE TABLE proba (id INTEGER, nev TEXT)"));
    }
    void cleanup()
    {
        // administratorsOnly clears this shared flag, and a failed check leaves a test function
        // early. Setting it back here works in both cases, so the following tests have the right
        // again.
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
        // Export depends on an open result: it is off before the first run, on after a good query
        // and off again after the failing one below.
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
        // One row with id 2 means that neither the insert before the selection nor the delete
        // after it was run.
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM proba")), 1);
        QCOMPARE(QueryInt(QStringLiteral("SELECT id FROM proba")), 2);

        // A selected query opens as a query.
        w.editor()->setText(QStringLiteral("delete from proba;\nselect * from proba\n"));
        // The 19 characters of "select * from proba" are selected without the delete above, so the
        // row of the first part is still there to be counted.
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
        // The recursion makes its rows without a table: it starts at 1 and adds one while i is
        // below 1000000, so the last i is exactly 1000000.
        w.editor()->setText(QStringLiteral("SELECT i, 'sor ' || i AS nev FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                           "SELECT i + 1 FROM n WHERE i < 1000000) SELECT i FROM n)"));
        w.run();
        QVERIFY(w.result()->isOpen());
        QVERIFY(w.result()->rowCount() > 0);
        // No event loop has run since run() returned, so a count under 10000 together with
        // isReading() shows that opening did not wait for the whole result.
        QVERIFY(w.result()->rowCount() < 10000);
        QVERIFY(w.result()->isReading());
        // The QTRY macro keeps processing events while it waits, which lets the reading go on; a
        // plain loop over isReading() would block it.
        QTRY_VERIFY_WITH_TIMEOUT(!w.result()->isReading(), 120000);
        QCOMPARE(w.result()->rowCount(), 1000000);
        QCOMPARE(w.result()->value(999999, QStringLiteral("nev")).toString(), QStringLiteral("sor 1000000"));
        // The reading statement is finished: a second connection can write.
        const QString other = QStringLiteral("masik");
        {
            // The inner braces end the life of db before removeDatabase is called. Qt warns that a
            // connection is still in use when a handle to it is alive at that point.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
            db.setDatabaseName(Database::connection().databaseName());
            QVERIFY(db.open());
            ExecSql(QStringLiteral("INSERT INTO proba VALUES (9, 'más')"), db);
            db.close();
        }
        QSqlDatabase::removeDatabase(other);
    }

    // Every statement kind the free query refuses on a folder store, and the
    // reading kinds it lets through: the engine's authorizer decides, so a
    // refusal names what was refused and nothing of it happens.
    void sandboxRefuses_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("named"); // empty: runs
        const QString elsewhere = QStringLiteral("%MASIK%"); // a file beside the store, filled in below
        QTest::newRow("attach") << "ATTACH DATABASE '" + elsewhere + "' AS masik" << "ATTACH DATABASE";
        QTest::newRow("attach a temporary one") << "ATTACH DATABASE '' AS ures" << "ATTACH DATABASE ''";
        QTest::newRow("detach") << "DETACH DATABASE masik" << "DETACH DATABASE";
        QTest::newRow("vacuum into a file") << "VACUUM INTO '" + elsewhere + "'" << "VACUUM";
        QTest::newRow("vacuum") << "VACUUM" << "VACUUM";
        QTest::newRow("journal mode set") << "PRAGMA journal_mode = WAL" << "PRAGMA journal_mode = WAL";
        QTest::newRow("writable schema") << "PRAGMA writable_schema = 1" << "PRAGMA writable_schema";
        QTest::newRow("writable schema read") << "PRAGMA writable_schema" << "PRAGMA writable_schema";
        QTest::newRow("synchronous off") << "PRAGMA synchronous = OFF" << "PRAGMA synchronous";
        QTest::newRow("like made case-sensitive") << "PRAGMA case_sensitive_like = 1" << "PRAGMA case_sensitive_like";
        QTest::newRow("checkpoint") << "PRAGMA wal_checkpoint" << "PRAGMA wal_checkpoint";
        QTest::newRow("optimize") << "PRAGMA optimize" << "PRAGMA optimize";
        QTest::newRow("schema-qualified setting") << "PRAGMA main.locking_mode = EXCLUSIVE" << "PRAGMA locking_mode";
        QTest::newRow("load extension") << "SELECT load_extension('/tmp/x.so')" << "load_extension";
        QTest::newRow("tokenizer pointer") << "SELECT fts3_tokenizer('simple')" << "fts3_tokenizer";
        QTest::newRow("reads journal mode") << "PRAGMA journal_mode" << "";
        QTest::newRow("describes a table") << "PRAGMA table_info(proba)" << "";
        QTest::newRow("integrity check") << "PRAGMA integrity_check" << "";
        QTest::newRow("user version") << "PRAGMA user_version = 3" << "";
        QTest::newRow("pragma function") << "SELECT name FROM pragma_table_info('proba')" << "";
        QTest::newRow("ordinary function") << "SELECT upper(nev), length(nev) FROM proba" << "";
    }
    void sandboxRefuses()
    {
        if (TestFolder::onServer())
            QSKIP("the authorizer is the folder engine's; a server runs the free query as the program's role");
        QFETCH(QString, statement);
        QFETCH(QString, named);
        const QString elsewhere = QDir(m_folder->root()).filePath(QStringLiteral("masik.sqlite"));
        statement.replace(QStringLiteral("%MASIK%"), elsewhere);
        try {
            FreeQuery::ExecStatement(statement);
            QVERIFY2(named.isEmpty(), qPrintable(QStringLiteral("ran: ") + statement));
        } catch (const SqlError& e) {
            QVERIFY2(!named.isEmpty(), qPrintable(e.message()));
            // An engine built without the function refuses it by itself.
            if (e.message().contains(QStringLiteral("no such function: ") + named))
                return;
            QVERIFY2(e.message().startsWith(QStringLiteral("Nem futtatható a szabad lekérdezésben: ")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(elsewhere));
        QCOMPARE(QueryStr(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 't'")), 0);
        // The program's own statements are not held to the free query's
        // rules once it is done.
        QCOMPARE(QueryInt(QStringLiteral("PRAGMA data_version")) > 0, true);
        ExecSql(QStringLiteral("PRAGMA case_sensitive_like = 0"));
    }

    // A query refused in the window is listed with the refusal, not the
    // engine's "not authorized".
    void refusedQueryIsNamed()
    {
        if (TestFolder::onServer())
            QSKIP("the authorizer is the folder engine's");
        Tfrm_SQL w;
        w.editor()->setText(QStringLiteral("select load_extension('x')"));
        w.run();
        QCOMPARE(w.errors().size(), 1);
        QVERIFY2(w.errors().first().startsWith(QStringLiteral("Hiba: Nem futtatható a szabad lekérdezésben: a(z) load_extension")),
                 qPrintable(w.errors().first()));
    }

    // The way round the logins: a second store made through the database
    // list has no logins, so its free query is open to anyone; attaching
    // the real store from there is refused, so the plain user stays plain
    // and the real store's login log holds no forged row.
    void attachFromASecondStoreIsRefused()
    {
        if (TestFolder::onServer())
            QSKIP("the route goes through a folder store's file");
        ExecSql(QStringLiteral("UPDATE beallit SET vanbelep = 'I'"));
        RunSql(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda, iras, lehetb, lehets) "
                              "VALUES ('admin', ?, 'I', 'I', 'I', 'I'), ('bolt', ?, 'N', 'N', 'N', 'N')"),
               {PasswordHash::make(QStringLiteral("titok")), PasswordHash::make(QStringLiteral("bolt"))});
        const QString realFolder = Database::dataFolder();
        const QString realFile = QDir(realFolder).filePath(QStringLiteral("kelvora.sqlite"));
        const QString rowsSql = QStringLiteral("SELECT group_concat(felhasznalo || rendszergazda || iras || lehetb || lehets, ',') "
                                               "FROM (SELECT * FROM felhasznalo ORDER BY felhasznalo)");
        const QString usersBefore = QueryStr(rowsSql);
        const int logBefore = QueryInt(QStringLiteral("SELECT count(*) FROM naplo"));
        Database::close();

        // The plain user adds an entry of his own and opens it.
        IniFile& ini = AppPaths::ini();
        QList<DatabaseList::Entry> list = DatabaseList::entries(ini);
        const QString own = m_folder->path(QStringLiteral("Sajat"));
        QVERIFY(QDir().mkpath(own));
        list << DatabaseList::Entry{QStringLiteral("Saját"), own};
        DatabaseList::write(ini, list);
        const QString entry = DatabaseList::rawEntries(ini).last();
        QString error;
        QVERIFY2(Database::open(DatabaseList::folderOf(entry), &error), qPrintable(error));
        GrantAllRights(Beall());

        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("SQL futtatás kész: 3 utasításból 3 hibás, lásd a hibalistát."));
        {
            Tfrm_SQL w;
            w.editor()->setText(QStringLiteral("ATTACH DATABASE '%1' AS live;\n"
                                               "UPDATE live.felhasznalo SET rendszergazda='I', iras='I', lehetb='I', lehets='I' "
                                               "WHERE felhasznalo='bolt';\n"
                                               "INSERT INTO live.naplo (felhasznalo, datum, sikeres) VALUES ('bolt', '2027-01-02 08:00:00', 'I');\n")
                                    .arg(realFile));
            w.run();
            QVERIFY(prompter.verify());
            QCOMPARE(w.errors().size(), 3);
            QVERIFY2(w.errors().at(0).startsWith(QStringLiteral("SQL hiba: Nem futtatható a szabad lekérdezésben: ATTACH DATABASE")),
                     qPrintable(w.errors().at(0)));
        }
        Database::close();

        // The real store, read by the engine's own shell: as it was.
        QVERIFY(m_folder->openDatabase());
        QCOMPARE(QueryStr(rowsSql), usersBefore);
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM naplo")), logBefore);
        Database::close();
#ifdef Q_OS_WIN
        QSKIP("reads the store again with python3's sqlite3, a Linux program here");
#else
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                     "print(c.execute(\"select rendszergazda||iras||lehetb||lehets from felhasznalo where felhasznalo='bolt'\").fetchone()[0]); "
                                     "print(c.execute('select count(*) from naplo').fetchone()[0])"),
                      realFile});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("NNNN"), QString::number(logBefore)}));
#endif
    }

    // A script that ends inside a transaction asks whether to keep its
    // changes; closing the window with one open rolls it back and says so.
    // Either way no transaction outlives the window, so other seats can
    // write at once.
    void scriptsEndTheirTransactions()
    {
        {
            ScriptedPrompter prompter;
            prompter.expectYesNo(QStringLiteral("tranzakció közepén"), true);
            prompter.expectInfo(QStringLiteral("SQL futtatás kész."));
            Tfrm_SQL w;
            w.editor()->setText(QStringLiteral("BEGIN;\ninsert into proba values (1, 'megmarad');\n"));
            w.run();
            QVERIFY(prompter.verify());
            QVERIFY(!FreeQuery::InsideTransaction());
        }
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM proba")), 1);
        {
            ScriptedPrompter prompter;
            prompter.expectYesNo(QStringLiteral("tranzakció közepén"), false);
            prompter.expectInfo(QStringLiteral("SQL futtatás kész."));
            Tfrm_SQL w;
            w.editor()->setText(QStringLiteral("BEGIN;\nSAVEPOINT a;\ndelete from proba;\n"));
            w.run();
            QVERIFY(prompter.verify());
            QVERIFY(!FreeQuery::InsideTransaction());
        }
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM proba")), 1);
        {
            // Left open by a statement run outside a script's end (as a
            // script stopped by closing leaves it): the close undoes it.
            ScriptedPrompter prompter;
            prompter.expectInfo(QStringLiteral("visszavontam"));
            Tfrm_SQL w;
            FreeQuery::ExecStatement(QStringLiteral("BEGIN"));
            FreeQuery::ExecStatement(QStringLiteral("delete from proba"));
            w.show();
            w.close();
            QVERIFY(prompter.verify());
            QVERIFY(!FreeQuery::InsideTransaction());
        }
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM proba")), 1);
        // A change made afterwards stays.
        ExecSql(QStringLiteral("INSERT INTO proba VALUES (2, 'utana')"));
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM proba")), 2);
    }

    // On a server the free query runs as the program's role: a superuser,
    // or a role that may run programs on the server, is warned of; a plain
    // role, and a folder, are not.
    void serverRoleWarning()
    {
        if (!TestFolder::onServer()) {
            QCOMPARE(SqlDialect::serverRoleWarning(Database::connection()), QString());
            return;
        }
        // The test server's own role is its superuser.
        const QString own = SqlDialect::serverRoleWarning(Database::connection());
        QVERIFY2(own.contains(QStringLiteral("superuser")), qPrintable(own));
        const QString role = QStringLiteral("kelvora_sima_%1").arg(QCoreApplication::applicationPid());
        ExecSql(QStringLiteral("DROP ROLE IF EXISTS ") + role);
        ExecSql(QStringLiteral("CREATE ROLE ") + role + QStringLiteral(" LOGIN"));
        const QString name = QStringLiteral("sima_szerep");
        {
            QSqlDatabase plain = QSqlDatabase::cloneDatabase(Database::connection(), name);
            plain.setUserName(role);
            QVERIFY2(plain.open(), qPrintable(plain.lastError().text()));
            QCOMPARE(SqlDialect::serverRoleWarning(plain), QString());
            ExecSql(QStringLiteral("GRANT pg_execute_server_program TO ") + role);
            const QString runs = SqlDialect::serverRoleWarning(plain);
            QVERIFY2(runs.contains(QStringLiteral("COPY … TO PROGRAM")) && runs.contains(role), qPrintable(runs));
            QVERIFY(!runs.contains(QStringLiteral("superuser")));
            plain.close();
        }
        QSqlDatabase::removeDatabase(name);
        ExecSql(QStringLiteral("DROP ROLE ") + role);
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
        // The timer fires as soon as an event loop runs, which includes the loop of a modal
        // window, so it can close a window that would otherwise hold up ShowFreeQuery.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        ShowFreeQuery();
        QVERIFY(prompter.verify());
        // When no window opened, the timer may still be waiting. It runs here, while the local
        // variable it refers to is still alive and before the result is judged.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestFreeQuery)
#include "tst_FreeQuery.moc"
