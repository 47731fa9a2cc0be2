/*
 * Opens stores through Database and inspects them with catalogue queries and plain SQL, on SQLite
 * files or on a PostgreSQL server, whichever the test folder is set up for. Each test makes a
 * TestFolder of its own, so rows and damage from one do not reach another. The helpers hide the
 * difference between the two catalogues, and tests that make sense for one kind of store skip on
 * the other. The server tests close the store and reopen it under other logins or addresses, so
 * their steps depend on which connection is open at the time.
 */
#include "base/AppPaths.h"
#include "store/Database.h"
#include "store/SqlDialect.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>

// The data store: schema creation, the starting rows, the connection's
// functions and collation, and refusal of a damaged file.
namespace {
// The columns of an index in order; the primary key when index is empty.
QStringList indexColumns(QSqlDatabase db, const QString& table, const QString& index)
{
    QStringList cols;
    QSqlQuery q(db);
    if (SqlDialect::isServer(db)) {
        // The join gives the columns in no set order; array_position sorts them by their place in
        // the index. An expression is stored as 0 in indkey and matches no column, so it drops out
        // of the list.
        q.prepare("SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                  "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                  "WHERE i.indrelid = CAST(? AS regclass) AND (CASE WHEN ? = '' THEN i.indisprimary ELSE c.relname = ? END) "
                  "ORDER BY array_position(CAST(i.indkey AS int2[]), a.attnum)");
        q.addBindValue(table);
        // With NULL the CASE test would not be true, the ELSE branch would compare relname with
        // NULL, and no index would match.
        const QString name = index.isEmpty() ? QString("") : index; // a null QString would bind NULL
        q.addBindValue(name);
        q.addBindValue(name);
        q.exec();
    } else if (index.isEmpty()) {
        // pk is the column's place in the key counted from 1, and 0 for columns outside it, so a
        // composite key comes back in key order.
        q.exec(QString("SELECT name FROM pragma_table_info('%1') WHERE pk>0 ORDER BY pk").arg(table));
    } else {
        q.exec(QString("SELECT name FROM pragma_index_info('%1') ORDER BY seqno").arg(index));
    }
    // After a failed query next() returns false, so the caller gets an empty list and its
    // comparison fails.
    while (q.next())
        cols << q.value(0).toString();
    return cols;
}
}

// A server's index ends with the table's key, as a folder's ends with the
// row number: a list in the index's order, ties by key, reads the index alone.
static QStringList serverIndexFields(QSqlDatabase db, const Schema::Table& t, const Schema::Index& ix)
{
    QStringList fields = ix.fields;
    if (SqlDialect::isServer(db) && t.primaryKey.size() == 1 && !fields.contains(t.primaryKey.first(), Qt::CaseInsensitive))
        fields << t.primaryKey.first();
    return fields;
}

static int indexCount(QSqlDatabase db, const QString& index)
{
    QSqlQuery q(db);
    q.prepare(SqlDialect::isServer(db) ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = ?")
                                       : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name = ?"));
    q.addBindValue(index);
    q.exec();
    // -1 means that the query itself failed, which keeps it apart from 0, an index that does not
    // exist.
    return q.next() ? q.value(0).toInt() : -1;
}

class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createdDatabaseHoldsTheWholeSchema()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        QSqlDatabase db = Database::connection();
        // The number is written out on purpose of comparison: a table added to the schema or taken
        // from it needs a change here too.
        QCOMPARE(Schema::tables().size(), 22);
        for (const Schema::Table& t : Schema::tables()) {
            // record() gives an empty record for a table that does not exist. Equal counts
            // together with each described name being found mean that the table has no extra
            // columns either.
            const QSqlRecord rec = db.record(t.name);
            QVERIFY2(!rec.isEmpty(), qPrintable(t.name));
            QCOMPARE(rec.count(), t.fields.size());
            for (const Schema::Field& f : t.fields)
                QVERIFY2(rec.indexOf(f.name) >= 0, qPrintable(t.name + "." + f.name));
            // The primary key as the description gives it.
            QCOMPARE(indexColumns(db, t.name, QString()), t.primaryKey);
            // Indexes are looked up in the database as table_index. An expression field starts
            // with a parenthesis, and for such an index only its existence is checked.
            for (const Schema::Index& ix : t.indexes) {
                // An index on an expression names no column there: it is there.
                if (std::any_of(ix.fields.cbegin(), ix.fields.cend(), [](const QString& f) { return f.startsWith(QLatin1Char('(')); }))
                    QCOMPARE(indexCount(db, t.name + "_" + ix.name), 1);
                else
                    QCOMPARE(indexColumns(db, t.name, t.name + "_" + ix.name), serverIndexFields(db, t, ix));
            }
        }
        QCOMPARE(Schema::fieldWidth("cikkszam", "cikkszam"), 25);
        QCOMPARE(Schema::fieldWidth("gysz", "gysz"), 50);
        QCOMPARE(Schema::fieldWidth("uzem", "vezeto"), 25);
        QCOMPARE(Schema::fieldWidth("cikkszam", "nyilv_ar"), 0);
    }

    void startingRows()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        QCOMPARE(QueryInt("SELECT count(*) FROM beallit"), 1);
        // Joining with || yields NULL as soon as one part is NULL, so this also shows that all
        // three columns are filled.
        QCOMPARE(QueryStr("SELECT teljeskep || vanbelep || megjmodosit FROM beallit"), QString("NNN"));
        QCOMPARE(QueryInt("SELECT count(*) FROM mail"), 1);
        QCOMPARE(QueryInt("SELECT count(*) FROM tulajdonos"), 1);
        QCOMPARE(QueryInt("SELECT count(*) FROM felhasznalo"), 0);
        QStringList codes;
        QueryToList("SELECT prntip FROM prntip ORDER BY prntip", "prntip", codes);
        QCOMPARE(codes, QStringList({"A", "B", "C", "K", "S", "V"}));
        QCOMPARE(QueryStr("SELECT prntip_nev || '/' || tipus || '/' || alapok FROM prntip WHERE prntip='A'"),
                 QString::fromUtf8("Átadás/0/3"));
        QCOMPARE(QueryInt("SELECT count(*) FROM okok WHERE okok=3"), 1);
        QCOMPARE(QueryInt("SELECT count(*) FROM mert WHERE mert='db'"), 1);
        QCOMPARE(QueryInt("SELECT count(*) FROM cikkszam"), 0);
    }

    void demoStoreOnlyWhenAsked()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase("Data", true));
        // These are mostly lower bounds, so the demo rows can grow without breaking the test. Only
        // the absence of deleted items is exact.
        QVERIFY(QueryInt("SELECT count(*) FROM cikkszam") > 5);
        QVERIFY(QueryInt("SELECT count(*) FROM dolgozo WHERE csoport='I'") >= 1);
        QVERIFY(QueryInt("SELECT count(*) FROM dolgozo WHERE csoport='N' AND torolve=False") >= 3);
        QCOMPARE(QueryInt("SELECT count(*) FROM cikkszam WHERE torolve=True"), 0);
    }

    void autoincrementIsReadableAndNeverReused()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        QSqlDatabase db = Database::connection();
        const int first = SqlDialect::insertReturningKey(
                              "INSERT INTO mozgas (mozgaz, prntip, dolgozo, konyvelve) VALUES (1, 'K', 1, False)", {}, "mozgas", db)
                              .toInt();
        QVERIFY(first > 0);
        // Deleting the newest row is what makes the test tell: a plain SQLite row number is the
        // highest existing one plus 1, so the deleted number would be given out again.
        ExecSql(QString("DELETE FROM mozgas WHERE mozgas=%1").arg(first));
        QVERIFY(SqlDialect::insertReturningKey("INSERT INTO mozgas (mozgaz, prntip, dolgozo, konyvelve) VALUES (2, 'K', 1, False)",
                                               {}, "mozgas", db)
                    .toInt()
                > first);
    }

    void hungarianUpperLowerAndCollation()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        // SQLite's built-in upper and lower change ASCII letters only, so these results need the
        // connection's own functions.
        QCOMPARE(QueryStr("SELECT upper('fúrószár őrlő ű')"), QString::fromUtf8("FÚRÓSZÁR ŐRLŐ Ű"));
        QCOMPARE(QueryStr("SELECT lower('ÁRVÍZTŰRŐ')"), QString::fromUtf8("árvíztűrő"));
        QCOMPARE(QueryInt("SELECT count(*) FROM (SELECT 'fúrószár' AS n) AS t WHERE upper(n) LIKE '%FÚR%'"), 1);
        // The names are inserted unsorted and mix upper and lower case. In the expected order a
        // and á count as one letter at first, so ábel comes before Adél by its b, while ö and ü
        // are letters of their own after o and u. A comparison by bytes would put Adél first and
        // the accented initials last.
        for (const char* name : {"Ödön", "Oszkár", "ábel", "Zoltán", "Úrsula", "Üveges", "Adél", "béla"})
            ExecSql(QString("INSERT INTO beosztas (beosztas_nev) VALUES (%1)").arg(SqlQuote(QString::fromUtf8(name))));
        QStringList names;
        QueryToList("SELECT beosztas_nev FROM beosztas ORDER BY beosztas_nev COLLATE HU_CI", "beosztas_nev", names);
        QCOMPARE(names.join(","), QString::fromUtf8("ábel,Adél,béla,Oszkár,Ödön,Úrsula,Üveges,Zoltán"));
    }

    // A server that wants a password gets it asked through the prompter
    // (never stored in Kelvora.ini); a wrong one is asked again, a refused
    // question leaves the store closed.
    void serverPasswordIsAskedNotStored()
    {
        if (!TestFolder::onServer())
            QSKIP("a server's login");
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        // The role gets rights to the tables as well, so a refusal below can only be about the
        // password.
        QSqlQuery(Database::connection()).exec("CREATE ROLE kelvora_jelszo LOGIN PASSWORD 'titok'");
        ExecSql("GRANT ALL ON ALL TABLES IN SCHEMA public TO kelvora_jelszo");
        // The address is copied because replace changes the string in place. Only the login in it
        // is exchanged; the server and database stay the same.
        const QString address = QString(Database::dataFolder()).replace("//postgres@", "//kelvora_jelszo@");
        Database::close();
        QString error;
        {
            ScriptedPrompter prompter;
            // The false stands for a question the user turns down. Each prompter lives in its own
            // block, so its expectations end before the next one is set up.
            prompter.expect(PromptKind::MaskedText, "jelszót kér", false);
            QVERIFY(!Database::open(address, &error));
            QVERIFY2(error.contains("hiányzó jelszó"), qPrintable(error));
            QVERIFY(prompter.verify());
        }
        {
            // A wrong password is said to be wrong, when asked again and at the end.
            ScriptedPrompter prompter;
            prompter.expect(PromptKind::MaskedText, "jelszót kér", true, "rossz")
                .expect(PromptKind::MaskedText, "A megadott jelszó hibás", false);
            QVERIFY(!Database::open(address, &error));
            QCOMPARE(error, Database::passwordRefusedText());
            QVERIFY(prompter.verify());
            // The first question must not speak of a wrong password, as none has been given yet.
            QVERIFY(!prompter.prompts().first().text.contains("hibás"));
        }
        {
            ScriptedPrompter prompter;
            prompter.expect(PromptKind::MaskedText, "jelszót kér", true, "rossz")
                .expect(PromptKind::MaskedText, "A megadott jelszó hibás", true, "titok");
            QVERIFY2(Database::open(address, &error), qPrintable(error));
            QVERIFY(prompter.verify());
        }
        QCOMPARE(QueryInt("SELECT count(*) FROM okok"), 7);
        // A settings file that cannot be opened, for instance because it was never written, passes
        // too; one that exists must not hold the password.
        QFile ini(AppPaths::settingsFile());
        QVERIFY(!ini.open(QIODevice::ReadOnly) || !ini.readAll().contains("titok"));
    }

    // A server store is told by its marker, not by what a login sees: a
    // login with a schema of its own, a login without rights to the
    // store's tables and a database of someone else's tables are refused
    // and left as they were; an empty database becomes a store only when
    // the user says so, and a store made before the marker still opens.
    void serverStoreIsToldByItsMarker()
    {
        if (!TestFolder::onServer())
            QSKIP("a server's catalog");
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        const QString address = Database::dataFolder();
        // Roles belong to the whole server, not to one database, so the process number keeps test
        // runs going on at the same time from clashing.
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString own = "kt_sajat_" + pid, none = "kt_jogtalan_" + pid;
        ExecSql(QString("CREATE ROLE %1 LOGIN").arg(own));
        ExecSql(QString("CREATE ROLE %1 LOGIN").arg(none));
        // Without a name the schema is called after the role. By PostgreSQL's default search path
        // that login looks there before public, so it would not find the store's tables first.
        ExecSql(QString("CREATE SCHEMA AUTHORIZATION %1").arg(own));
        // Only the first role gets rights to the tables. The second gets none, which leads to the
        // other refusal text.
        ExecSql(QString("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(own));
        const auto as = [&](const QString& role, QString where) { return where.replace("//postgres@", "//" + role + "@"); };
        const auto tableCount = [](const QString& schema) {
            return QueryInt(QString("SELECT count(*) FROM pg_tables WHERE schemaname = '%1'").arg(schema));
        };
        // Counted before the refused logins, so that the count after them shows whether they added
        // or removed a table.
        const int storeTables = tableCount("public");
        Database::close();
        struct Case {
            QString login;
            QString refusal;
        };
        const QList<Case> cases = {{own, "„public” sémában van"}, {none, "nincs joga"}};
        for (const Case& c : cases) {
            QString error;
            QVERIFY(!Database::open(as(c.login, address), &error));
            QVERIFY2(error.contains(c.refusal), qPrintable(c.login + ": " + error));
        }
        QString error;
        // The counts below run on the store's connection, so it has to be open again under the
        // first login.
        QVERIFY2(Database::open(address, &error), qPrintable(error));
        QCOMPARE(tableCount(own), 0);
        QCOMPARE(tableCount("public"), storeTables);

        // Someone else's tables: refused, not filled.
        const QString foreign = TestFolder::newServerDatabase();
        {
            // The block ends the life of the connection object before removeDatabase is called; Qt
            // warns that a connection is still in use when a copy of it exists.
            QSqlDatabase other = Database::openExtra(foreign, "idegen", &error);
            QVERIFY2(other.isOpen(), qPrintable(error));
            ExecSql("CREATE TABLE szamla (szam INTEGER)", other);
            other.close();
        }
        QSqlDatabase::removeDatabase("idegen");
        QVERIFY(!Database::open(foreign, &error));
        QVERIFY2(error.contains("más táblák vannak"), qPrintable(error));

        // An empty database: asked; "no" leaves it empty.
        const QString empty = TestFolder::newServerDatabase();
        {
            ScriptedPrompter prompter;
            prompter.expectYesNo("Létrehozzam benne az új Kelvora adatbázist?", false);
            QVERIFY(!Database::open(empty, &error));
            QVERIFY(prompter.verify());
        }
        {
            ScriptedPrompter prompter;
            prompter.expectYesNo("Létrehozzam benne az új Kelvora adatbázist?", true);
            QVERIFY2(Database::open(empty, &error), qPrintable(error));
            QVERIFY(prompter.verify());
        }
        // The marker is the comment on the beallit table, which is why setting that comment to
        // NULL below turns the store into one from before the marker.
        QCOMPARE(QueryStr("SELECT obj_description(CAST('beallit' AS regclass), 'pg_class')"),
                 QString("Kelvora adatbázis"));
        // A store from before the marker: its tables tell it.
        ExecSql("COMMENT ON TABLE beallit IS NULL");
        Database::close();
        QVERIFY2(Database::open(empty, &error), qPrintable(error));
        Database::close();
        QVERIFY2(Database::open(address, &error), qPrintable(error));
        // This needs the first store open, since DROP OWNED works on the current database only. It
        // has to come before DROP ROLE, which fails while the role still owns a schema or holds
        // rights.
        ExecSql(QString("DROP OWNED BY %1, %2").arg(own, none));
        ExecSql(QString("DROP ROLE %1").arg(own));
        ExecSql(QString("DROP ROLE %1").arg(none));
    }

    void damagedFileIsRefusedAndLeftUntouched()
    {
        if (TestFolder::onServer())
            QSKIP("a database file of a folder");
        TestFolder folder;
        const QString dataDir = folder.path("Data");
        // The folder is made by hand, as openDatabase would create a working store in it.
        QDir().mkpath(dataDir);
        const QString file = Database::filePath(dataDir);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A SQLite file starts with a fixed header text, which a block of x characters does not
        // have, so it cannot be taken for a database.
        f.write(QByteArray(4096, 'x'));
        f.close();
        // The hash is taken from the bytes meant for the file, so the comparison at the end also
        // covers the writing itself.
        const QByteArray before = QCryptographicHash::hash(QByteArray(4096, 'x'), QCryptographicHash::Sha1);
        QString error;
        QVERIFY(!Database::open(dataDir, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!Database::isOpen());
        QFile g(file);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(g.readAll(), QCryptographicHash::Sha1), before);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_Database.moc"
