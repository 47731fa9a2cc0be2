// "Verzióváltás" on a store that lacks every field an older version lacked,
// on a folder and (the _server variant) on the test server.
#include "maintenance/IndexRebuild.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceProgress.h"
#include "maintenance/SchemaUpgrade.h"
#include "store/Database.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "support/InjectedFailure.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"
#include "platform/RunProgram.h"

#include <QDir>
#include <QMap>
#include <QSqlQuery>
#include <QTest>

namespace {
// Every field the upgrade adds, as older versions lacked them.
const QList<QPair<QString, QStringList>> kAddedFields = {
    {"gysz", {"torolve", "dat_torolve"}},
    {"felhasznalo", {"lehetb", "lehets"}},
    {"beallit", {"megjmodosit", "vanbelep"}},
    {"cikkkarton", {"gysz"}},
    {"dolgozo", {"emil", "csoport", "ktgh", "felelos"}},
    {"cikkszam",
     {"polc", "vkod", "munkaruha", "kihordas", "figyelmeztet", "dat_figyelmeztet", "str_figyelmeztet", "kategoria",
      "beszallito", "beszallito_nev", "kiadva", "vangysz", "dat_bevizsg", "dat_kellbevizsg", "kellbevizsg", "gysz"}},
    {"dolgozo_cikkszam", {"gysz"}},
    {"mozgas_sorok", {"gysz", "vgysz"}},
    {"mozgas", {"beszallito", "dolgozo2"}},
    {"prntip", {"alapok"}},
};

// Each column of the store's tables with its type as the engine's own
// catalog tells it (information_schema on the server, the file's
// declarations in a folder), whatever the column order.
QMap<QString, QString> catalog()
{
    QMap<QString, QString> out;
    const QSqlDatabase db = Database::connection();
    for (const auto& [table, fields] : kAddedFields) {
        Q_UNUSED(fields);
        if (SqlDialect::isServer(db)) {
            QSqlQuery q = RunSql("SELECT column_name, data_type, COALESCE(character_maximum_length, 0) "
                                 "FROM information_schema.columns WHERE table_schema = current_schema() "
                                 "AND table_name = ?",
                                 {table});
            while (q.next())
                out[table + '.' + q.value(0).toString()] = q.value(1).toString() + '/' + q.value(2).toString();
        } else {
            QSqlQuery q = RunSql(QString("SELECT name, type FROM pragma_table_info('%1')").arg(table));
            while (q.next())
                out[table + '.' + q.value(0).toString().toLower()] = q.value(1).toString();
        }
    }
    return out;
}

void dropAddedFields()
{
    // A folder's engine drops no indexed column: the indexes go first, the
    // rebuild after the upgrade makes them again.
    for (const auto& [table, fields] : kAddedFields) {
        for (const QString& ix : SqlDialect::indexNames(Database::connection(), table))
            if (!ix.startsWith("sqlite_autoindex") && !ix.endsWith("_pkey"))
                ExecSql("DROP INDEX " + ix);
        for (const QString& field : fields)
            ExecSql(QString("ALTER TABLE %1 DROP COLUMN %2").arg(table, field));
    }
}
}

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Database::close(); }

    // Every field dropped: the tool adds each back as a new store has it
    // (on a server its own types: VARCHAR, TEXT for memos, no CHAR
    // padding), fills the starting values, and the store opens again.
    void upgradeAddsEveryFieldAsANewStoreHasIt()
    {
        REQUIRE_PG_DUMP_ON_SERVER();
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        const QString location = Database::dataFolder();
        const QMap<QString, QString> fresh = catalog();
        ExecSql("INSERT INTO cikkszam (cikkszam, cikkszam_nev, keszlet, fogyo, torolve) "
                "VALUES ('K-1', 'Kalapács', 3, False, False), ('K-2', 'Fogó', 1, False, False)");
        ExecSql("INSERT INTO dolgozo (dolgozo_nev, torolve) VALUES ('Kiss Anna', False)");
        const int worker = QueryInt("SELECT max(dolgozo) FROM dolgozo");
        RunSql("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (?, 'K-1', 2), (?, 'K-1', 5)",
               {worker, worker});
        ExecSql("INSERT INTO gysz (gysz, cikkszam, kiadva) VALUES ('GY-1', 'K-1', 'N')");
        dropAddedFields();
        QVERIFY(catalog() != fresh);
        if (TestFolder::onServer()) {
            // What the older tool added on a server: a blank-padded text.
            ExecSql("ALTER TABLE dolgozo ADD COLUMN felelos CHAR(25)");
            ExecSql("UPDATE dolgozo SET felelos = 'Nagy Éva'");
        }
        Database::close(); // the tool takes the store alone

        QDir().mkpath(folder.path("Archiv"));
        {
            ScriptedPrompter prompter;
            prompter.expectInfo(IndexRebuild::doneMessage());
            MaintenanceProgress progress;
            const MaintenanceActions::Outcome out =
                MaintenanceActions::run(MaintenanceActions::Action::Upgrade, location, folder.path("Archiv"), progress);
            QVERIFY(out.done);
            QVERIFY(prompter.verify());
        }
        QString error;
        QVERIFY2(Database::open(location, &error), qPrintable(error));
        QCOMPARE(catalog(), fresh);

        QCOMPARE(QueryInt("SELECT count(*) FROM felhasznalo WHERE lehetb = 'I' AND lehets = 'I'"),
                 QueryInt("SELECT count(*) FROM felhasznalo"));
        QCOMPARE(QueryInt("SELECT count(*) FROM prntip WHERE alapok IS NULL OR alapok <> 0 AND prntip <> 'A'"), 0);
        QCOMPARE(QueryStr("SELECT prntip_nev FROM prntip WHERE prntip = 'A'"), QString("Átadás"));
        QCOMPARE(QueryStr("SELECT torolve FROM gysz"), QString("N"));
        QCOMPARE(QueryStr("SELECT csoport FROM dolgozo"), QString("N"));
        // The holdings' total, and the rebuild's 0 where nobody holds one.
        QCOMPARE(QueryStr("SELECT cikkszam || '/' || CAST(kiadva AS INTEGER) || '/' || vkod || '/' || kihordas || '/' "
                          "|| munkaruha || '/' || figyelmeztet || '/' || vangysz FROM cikkszam ORDER BY cikkszam"),
                 QString("K-1/7/1/0/N/N/N"));
        QCOMPARE(QueryInt("SELECT CAST(kiadva AS INTEGER) FROM cikkszam WHERE cikkszam = 'K-2'", -1), 0);
        if (TestFolder::onServer())
            QCOMPARE(QueryStr("SELECT felelos || '|' FROM dolgozo"), QString("Nagy Éva|"));
        // The memo fields take a long text, the new text fields their width.
        const QString memo = QString("GY-%1 ").repeated(200);
        RunSql("UPDATE cikkszam SET gysz = ?, polc = ? WHERE cikkszam = 'K-1'", {memo, QString(25, 'P')});
        QCOMPARE(QueryStr("SELECT gysz FROM cikkszam WHERE cikkszam = 'K-1'"), memo);
        QCOMPARE(QueryStr("SELECT polc FROM cikkszam WHERE cikkszam = 'K-1'"), QString(25, 'P'));
        Database::close();

        // A second run changes nothing.
        QString tool = "kelvora_upgrade_again";
        {
            QSqlDatabase db = Database::openExtra(location, tool, &error);
            QVERIFY2(db.isOpen(), qPrintable(error));
            MaintenanceProgress progress;
            const SchemaUpgrade::Result again = SchemaUpgrade::run(db, progress);
            QVERIFY2(again.completed, qPrintable(again.error));
            QVERIFY2(again.statements.filter("ALTER").isEmpty(), qPrintable(again.statements.join('\n')));
            db.close();
        }
        QSqlDatabase::removeDatabase(tool);
    }

    // A statement of the upgrade that fails on a server (even one a folder
    // passes over) stops the tool with the server's message and no rebuild,
    // and nothing says "done".
    void failedStatementOnAServerStopsTheTool()
    {
        REQUIRE_PG_DUMP_ON_SERVER();
        if (!TestFolder::onServer())
            QSKIP("a server's failure (the _server variant)");
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        const QString location = Database::dataFolder();
        ExecSql("INSERT INTO dolgozo (dolgozo_nev, torolve) VALUES ('Kiss Anna', False)");
        ExecSql("ALTER TABLE dolgozo DROP COLUMN csoport");
        InjectFailure("BEFORE UPDATE", "dolgozo", "", "nem frissíthető");
        Database::close();
        QDir().mkpath(folder.path("Archiv"));
        ScriptedPrompter prompter;
        prompter.expectError("nem frissíthető");
        MaintenanceProgress progress;
        const MaintenanceActions::Outcome out =
            MaintenanceActions::run(MaintenanceActions::Action::Upgrade, location, folder.path("Archiv"), progress);
        QVERIFY(!out.done);
        QVERIFY(prompter.verify());
        QVERIFY(prompter.asked().join(' ').contains(QDir::toNativeSeparators(out.archiveFile)));
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_SchemaUpgrade.moc"
