// "Átköltöztetés kiszolgálóra": a folder store copied to the test server.
#include "base/Services.h"
#include "maintenance/IndexRebuild.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceProgress.h"
#include "maintenance/MaintenanceSession.h"
#include "maintenance/SchemaUpgrade.h"
#include "maintenance/ServerMove.h"
#include "movements/DemoMovements.h"
#include "periphery/Archive.h"
#include "platform/RunProgram.h"
#include "store/Database.h"
#include "store/ServerAddress.h"
#include "store/RowWriter.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/StoreMarker.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"
#include "base/ValueHelpers.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {
// Rows as text, dates as the folder keeps them, so both engines compare.
QStringList rows(QSqlDatabase db, const QString& sql)
{
    QStringList out;
    QSqlQuery q = RunSql(sql, {}, db);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            cells << (IsNullValue(v)                          ? QString()
                      : v.typeId() == QMetaType::QDate       ? DateValue(v.toDate())
                      : v.typeId() == QMetaType::QDateTime ? MomentValue(v).toString()
                      : v.typeId() == QMetaType::Bool ? QString::number(int(v.toBool()))
                      : v.typeId() == QMetaType::Double ? SqlNumberText(v.toDouble())
                                                      : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

const QStringList kCompared = {
    "SELECT cikkszam, mozgas, sor, mozgaz, prntip, nyito, db, zaro, kiadva, datum, gysz FROM cikkkarton ORDER BY cikkkarton",
    "SELECT dolgozo, cikkszam, db FROM dolgozo_cikkszam ORDER BY dolgozo, cikkszam",
    "SELECT cikkszam, keszlet, kiadva, fogyo, torolve FROM cikkszam ORDER BY cikkszam",
    "SELECT cikkszam, cikkszam_nev, megjegyzes, nyilv_ar FROM cikkszam ORDER BY cikkszam",
    "SELECT mozgas, mozgaz, prntip, dolgozo, datum, konyvelve FROM mozgas ORDER BY mozgas",
    "SELECT gysz, cikkszam, dolgozo, kiadva FROM gysz ORDER BY gysz",
    "SELECT naplo, felhasznalo, datum, sikeres FROM naplo ORDER BY naplo",
};
}

class TestServerMove : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!TestFolder::onServer())
            QSKIP("needs the test server (the _server variant)");
    }

    // The demo store moved to the server reads the same stock card,
    // holdings, items, documents and pieces; new keys follow the old ones.
    void folderStoreMovesWhole()
    {
        TestFolder folder;
        services().demoMovements = PostDemoMovements;
        QString error;
        QDir().mkpath(folder.path("Data"));
        QVERIFY2(Database::open(folder.path("Data"), &error, true), qPrintable(error));
        Database::close();
        QSqlDatabase source = Database::openExtra(folder.path("Data"), "source", &error);
        QVERIFY2(source.isOpen(), qPrintable(error));
        // The login log keeps the moment of each try, to the second.
        RunSql("INSERT INTO naplo (felhasznalo, datum, sikeres) VALUES ('Anna', '2024-03-02 08:05:12', 'I'), "
               "('Senki', '2024-03-01 23:59:59', 'N')", {}, source);
        // Enough items for several whole batches of the copy and a part one.
        ExecSql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO cikkszam (cikkszam, cikkszam_nev, keszlet, kiadva, fogyo, torolve) "
                "SELECT 'T-' || i, 'Tömeges ' || i, i, 0, False, False FROM n",
                source);
        // Texts with what the bulk copy's own text form uses (tab, line
        // breaks, backslash), a blank memo.
        RunSql("INSERT INTO cikkszam (cikkszam, cikkszam_nev, megjegyzes, nyilv_ar, keszlet, kiadva, fogyo, torolve) "
               "VALUES ('X-1', ?, ?, 1234, 1, 0, False, False), ('X-2', 'N\\N', '', 0, 2, 0, False, False)",
               {QString("Fúró\tél \\ \"5\" 'mm'"), QString("első sor\r\nmásodik\n\\N\tvége")}, source);
        const QString address = TestFolder::newServerDatabase();
        QSqlDatabase target = Database::openExtra(address, "target", &error);
        QVERIFY2(target.isOpen(), qPrintable(error));

        MaintenanceProgress progress;
        const ServerMove::Result r = ServerMove::run(source, target, progress);
        QVERIFY2(r.done, qPrintable(r.error));
        QCOMPARE(QueryStr("SELECT megjegyzes FROM cikkszam WHERE cikkszam='X-1'", target),
                 QString("első sor\r\nmásodik\n\\N\tvége"));
        QCOMPARE(QueryStr("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam='X-2'", target), QString("N\\N"));
        QVERIFY(QueryInt("SELECT count(*) FROM cikkkarton", 0, source) > 0);
        for (const QString& sql : kCompared)
            QCOMPARE(rows(target, sql), rows(source, sql));
        QCOMPARE(ServerMove::figures(target), ServerMove::figures(source));

        // The moved store opens as a store, and a new document gets the next key.
        const int lastDocument = QueryInt("SELECT max(mozgas) FROM mozgas", 0, source);
        target.close();
        QVERIFY2(Database::open(address, &error), qPrintable(error));
        const int next = RunSql("INSERT INTO mozgas (mozgaz, prntip, konyvelve) VALUES (999, 'K', False) RETURNING mozgas")
                             .next()
            ? QueryInt("SELECT max(mozgas) FROM mozgas")
            : -1;
        QCOMPARE(next, lastDocument + 1);
    }

    // Texts longer than their server column (the folder took them) are
    // named before anything is copied; the tool asks, and cut texts are
    // listed when the store has moved.
    void longTextsAreNamedBeforeTheCopy()
    {
        TestFolder folder;
        QString error;
        QDir().mkpath(folder.path("Folder"));
        QVERIFY2(Database::open(folder.path("Folder"), &error), qPrintable(error));
        RunSql("INSERT INTO cikkszam (cikkszam, cikkszam_nev, torolve) VALUES ('K-1', ?, False), ('K-2', 'Fogó', False)",
               {QString(70, QChar(0x00E1))});
        RunSql("INSERT INTO dolgozo (dolgozo, dolgozo_nev, torolve) VALUES (7, ?, False)", {QString(51, 'N')});
        Database::close();
        QDir().mkpath(folder.path("Archiv"));
        const QString target = TestFolder::newServerDatabase();
        const QStringList named = {"cikkszam (cikkszam=K-1) cikkszam_nev: 70 karakter, a mező 50",
                                   "dolgozo (dolgozo=7) dolgozo_nev: 51 karakter, a mező 50"};
        MaintenanceProgress progress;
        {
            QSqlDatabase source = Database::openExtra(folder.path("Folder"), "source", &error);
            QSqlDatabase server = Database::openExtra(target, "target", &error);
            const ServerMove::Result r = ServerMove::run(source, server, progress);
            QVERIFY(!r.done);
            for (const QString& line : named)
                QVERIFY2(r.error.contains(line), qPrintable(r.error));
            QVERIFY(SqlDialect::tableNames(server).isEmpty());
            source.close();
            server.close();
        }
        QSqlDatabase::removeDatabase("source");
        QSqlDatabase::removeDatabase("target");
        {
            ScriptedPrompter prompter;
            prompter.expect(PromptKind::Text, "Az üres kiszolgálói adatbázis címe", true, target);
            prompter.expectYesNo(named.first(), false);
            prompter.expectInfo("leállt, semmi sem változott");
            QVERIFY(!MaintenanceActions::moveToServer(folder.path("Folder"), folder.path("Archiv"), progress).done);
            QVERIFY(prompter.verify());
            QVERIFY(prompter.asked().join(' ').contains(named.last()));
        }
        ScriptedPrompter prompter;
        prompter.expect(PromptKind::Text, "Az üres kiszolgálói adatbázis címe", true, target);
        prompter.expectYesNo("Levágjam", true);
        prompter.expectInfo("levágott szövegek");
        QVERIFY(MaintenanceActions::moveToServer(folder.path("Folder"), folder.path("Archiv"), progress).done);
        QVERIFY(prompter.verify());
        QVERIFY(prompter.asked().last().contains(named.first()));
        QSqlDatabase moved = Database::openExtra(target, "moved", &error);
        QCOMPARE(QueryStr("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = 'K-1'", moved), QString(50, QChar(0x00E1)));
        QCOMPARE(QueryStr("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo = 7", moved), QString(50, 'N'));
        QCOMPARE(QueryStr("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = 'K-2'", moved), QString("Fogó"));
        moved.close();
        QSqlDatabase::removeDatabase("moved");
    }

    // A server database that already holds a store is left alone.
    void refusesAStoreThatIsNotEmpty()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase()); // a store on the server
        const QString address = Database::dataFolder();
        ExecSql("UPDATE tulajdonos SET tulajdonos='Marad'");
        Database::close();
        QString error;
        QDir().mkpath(folder.path("Folder"));
        QVERIFY2(Database::open(folder.path("Folder"), &error), qPrintable(error));
        Database::close();
        QSqlDatabase source = Database::openExtra(folder.path("Folder"), "source", &error);
        QSqlDatabase target = Database::openExtra(address, "target", &error);
        QVERIFY2(target.isOpen(), qPrintable(error));
        MaintenanceProgress progress;
        const ServerMove::Result r = ServerMove::run(source, target, progress);
        QVERIFY(!r.done);
        QVERIFY2(r.error.contains("nem üres"), qPrintable(r.error));
        QCOMPARE(QueryStr("SELECT tulajdonos FROM tulajdonos", target), QString("Marad"));
    }

    // The tool's upgrade reads the server's catalog (a current store needs
    // nothing; an older one's login log gets its time of day), and the
    // rebuild makes every index of the schema anew.
    void upgradeAndRebuildOnTheServer()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ExecSql("DROP INDEX cikkszam_idx_cikkszam_nev");
        // As an older version made it: the log's day only, and a password
        // column too narrow for its hash.
        ExecSql("ALTER TABLE naplo ALTER COLUMN datum TYPE DATE");
        ExecSql("ALTER TABLE felhasznalo ALTER COLUMN jelszo TYPE VARCHAR(15)");
        ExecSql("INSERT INTO naplo (felhasznalo, datum, sikeres) VALUES ('Régi', '2024-03-02', 'I')");
        MaintenanceProgress progress;
        const SchemaUpgrade::Result up = SchemaUpgrade::run(Database::connection(), progress);
        QVERIFY2(up.completed, qPrintable(up.error));
        QCOMPARE(up.statements.filter("ALTER"), (QStringList{"ALTER TABLE felhasznalo ALTER COLUMN jelszo TYPE VARCHAR(128)",
                                                             "ALTER TABLE naplo ALTER COLUMN datum TYPE TIMESTAMP(0)"}));
        ExecSql("INSERT INTO naplo (felhasznalo, datum, sikeres) VALUES ('Új', '2024-03-03 17:45:09', 'I')");
        QCOMPARE(rows(Database::connection(), "SELECT felhasznalo, datum FROM naplo ORDER BY naplo"),
                 (QStringList{"Régi|2024-03-02 00:00:00", "Új|2024-03-03 17:45:09"}));
        QVERIFY(SchemaUpgrade::run(Database::connection(), progress).statements.filter("ALTER").isEmpty());
        const IndexRebuild::Result rebuilt = IndexRebuild::run(Database::connection(), progress);
        QVERIFY2(rebuilt.failedTables.isEmpty(), qPrintable(rebuilt.failedTables.join(',')));
        QVERIFY(SqlDialect::indexNames(Database::connection(), "cikkszam").contains("cikkszam_idx_cikkszam_nev"));
    }

    // A server store from before the inspection check gets its fields, and
    // goes on warning only.
    void upgradeAddsTheInspectionFieldsOnTheServer()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        for (const char* sql : {"ALTER TABLE beallit DROP COLUMN bevizsg_tilt", "ALTER TABLE beallit DROP COLUMN bevizsg_nap",
                                "ALTER TABLE cikkszam DROP COLUMN bevizsg_honap"})
            ExecSql(QString::fromLatin1(sql));
        MaintenanceProgress progress;
        const SchemaUpgrade::Result up = SchemaUpgrade::run(Database::connection(), progress);
        QVERIFY2(up.completed, qPrintable(up.error));
        QCOMPARE(up.statements.filter("ADD COLUMN").size(), 3);
        QCOMPARE(QueryStr("SELECT bevizsg_tilt || '/' || CAST(bevizsg_nap AS TEXT) FROM beallit"), QString("N/14"));
        // No item has an interval yet: "Bevizsgálva" asks for it.
        QCOMPARE(QueryInt("SELECT COUNT(bevizsg_honap) FROM cikkszam"), 0);
    }

    // As a folder: the tool takes a server store only when no seat (nor
    // any other program) has it open, and no seat opens it meanwhile.
    void toolTakesTheServerStoreAlone()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        const QString address = Database::dataFolder();
        QString error;
        {
            MaintenanceSession tool;
            QCOMPARE(int(tool.claimServer(address, &error)), int(MaintenanceSession::Outcome::InUse));
            QCOMPARE(error, MaintenanceSession::inUseMessage());
        }
        Database::close();
        {
            // Another program connected to the database keeps the tool out too.
            QSqlDatabase other = Database::openExtra(address, "masik_program", &error);
            QVERIFY2(other.isOpen(), qPrintable(error));
            MaintenanceSession tool;
            QCOMPARE(int(tool.claimServer(address, &error)), int(MaintenanceSession::Outcome::InUse));
            other.close();
        }
        QSqlDatabase::removeDatabase("masik_program");
        {
            MaintenanceSession tool;
            QCOMPARE(int(tool.claimServer(address, &error)), int(MaintenanceSession::Outcome::Ready));
            QVERIFY(!Database::open(address, &error));
            QCOMPARE(error, Database::busyMessage());
            QCOMPARE(QueryInt("SELECT count(*) FROM tulajdonos", -1, tool.db()), 1);
        }
        QVERIFY2(Database::open(address, &error), qPrintable(error));
        // A seat open: the tool's action says so and changes nothing.
        ScriptedPrompter prompter;
        prompter.expectError(MaintenanceSession::inUseMessage());
        MaintenanceProgress progress;
        QDir().mkpath(folder.path("Archiv"));
        const MaintenanceActions::Outcome out =
            MaintenanceActions::run(MaintenanceActions::Action::Rebuild, address, folder.path("Archiv"), progress);
        QVERIFY(!out.done && out.archiveFile.isEmpty());
        QVERIFY(prompter.verify());
    }

    // The tool's move fills the target alone: with another program on
    // the target database it refuses and leaves it empty, then moves once
    // that one is gone.
    void moveWaitsForAnEmptyTargetToBeFree()
    {
        TestFolder folder;
        QString error;
        QDir().mkpath(folder.path("Folder"));
        QVERIFY2(Database::open(folder.path("Folder"), &error), qPrintable(error));
        Database::close();
        QDir().mkpath(folder.path("Archiv"));
        const QString target = TestFolder::newServerDatabase();
        MaintenanceProgress progress;
        {
            QSqlDatabase other = Database::openExtra(target, "masik_program", &error);
            QVERIFY2(other.isOpen(), qPrintable(error));
            ScriptedPrompter prompter;
            prompter.expect(PromptKind::Text, "Az üres kiszolgálói adatbázis címe", true, target);
            prompter.expectError(MaintenanceSession::inUseMessage());
            QVERIFY(!MaintenanceActions::moveToServer(folder.path("Folder"), folder.path("Archiv"), progress).done);
            QVERIFY(prompter.verify());
            QVERIFY(SqlDialect::tableNames(other).isEmpty());
            QVERIFY(StoreMarker::movedTo(folder.path("Folder")).isEmpty());
            other.close();
        }
        QSqlDatabase::removeDatabase("masik_program");
        ScriptedPrompter prompter;
        prompter.expect(PromptKind::Text, "Az üres kiszolgálói adatbázis címe", true, target);
        prompter.expectInfo("átköltözött a kiszolgálóra");
        QVERIFY(MaintenanceActions::moveToServer(folder.path("Folder"), folder.path("Archiv"), progress).done);
        QVERIFY(prompter.verify());

        // The old folder names the server: a seat that opens it is told
        // where the store is, and begins no write there.
        ServerAddress moved;
        QVERIFY(ServerAddress::parse(target, &moved));
        QCOMPARE(StoreMarker::movedTo(folder.path("Folder")), moved.display());
        {
            ScriptedPrompter seat;
            seat.expectWarning("átköltözött a kiszolgálóra: " + moved.display());
            QVERIFY2(Database::open(folder.path("Folder"), &error), qPrintable(error));
            QVERIFY(seat.verify());
        }
        try {
            WriteTransaction tx(Database::connection());
            QFAIL("a write began in the moved folder");
        } catch (const SqlError& e) {
            QVERIFY2(e.message().contains(moved.display()), qPrintable(e.message()));
        }
        // Nor does an edited row go there.
        QVERIFY_THROWS_EXCEPTION(SqlError, InsertRow("mert", {{"mert", "próba7"}}));
        QCOMPARE(QueryInt("SELECT count(*) FROM mert WHERE mert = 'próba7'"), 0);
        Database::close();
        // The server store opens as a store.
        QVERIFY2(Database::open(target, &error), qPrintable(error));
        Database::close();
    }

    // The tool's "Verzióváltás" on a server address: the dump first, then
    // the upgrade and the rebuild, and the archive named at the end.
    void toolActionOnAServerAddress()
    {
        // A Windows seat uses the pg_dump of a PostgreSQL installed on it.
        if (FindPostgresProgram(QStringLiteral("pg_dump")).isEmpty())
            REQUIRE_HOST_READER("pg_dump");
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        const QString address = Database::dataFolder();
        Database::close(); // the tool takes the store alone
        QDir().mkpath(folder.path("Archiv"));
        ScriptedPrompter prompter;
        prompter.expectInfo(IndexRebuild::doneMessage());
        MaintenanceProgress progress;
        const MaintenanceActions::Outcome out =
            MaintenanceActions::run(MaintenanceActions::Action::Upgrade, address, folder.path("Archiv"), progress);
        QVERIFY(out.done);
        QVERIFY(prompter.verify());
        QVERIFY(QFile::exists(out.archiveFile));
        QVERIFY(prompter.asked().join(' ').contains(QDir::toNativeSeparators(out.archiveFile)));
    }

    // The tool asks a server's password as the program does (no .pgpass
    // needed), says a wrong one is wrong, and its dump takes the password
    // typed in.
    void toolAsksTheServerPassword()
    {
        REQUIRE_PG_DUMP_ON_SERVER();
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        QSqlQuery(Database::connection()).exec("CREATE ROLE kelvora_jelszo LOGIN PASSWORD 'titok'");
        // The tool's login owns the store, as the role a store is made with does.
        ExecSql("DO $$ DECLARE t record; BEGIN FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = 'public' "
                "LOOP EXECUTE format('ALTER TABLE %I OWNER TO kelvora_jelszo', t.tablename); END LOOP; END $$");
        ExecSql("GRANT CREATE ON SCHEMA public TO kelvora_jelszo");
        const QString address = QString(Database::dataFolder()).replace("//postgres@", "//kelvora_jelszo@");
        Database::close();
        QDir().mkpath(folder.path("Archiv"));
        ScriptedPrompter prompter;
        prompter.expect(PromptKind::MaskedText, "jelszót kér", true, "rossz")
            .expect(PromptKind::MaskedText, "A megadott jelszó hibás", true, "titok")
            .expectInfo(IndexRebuild::doneMessage());
        MaintenanceProgress progress;
        const MaintenanceActions::Outcome out =
            MaintenanceActions::run(MaintenanceActions::Action::Upgrade, address, folder.path("Archiv"), progress);
        QVERIFY(out.done);
        QVERIFY(prompter.verify());
        REQUIRE_HOST_READER("unzip");
        QProcess unzip;
        unzip.start("unzip", {"-p", out.archiveFile, "kelvora.sql"});
        QVERIFY(unzip.waitForFinished(30000));
        QVERIFY(unzip.readAllStandardOutput().contains("CREATE TABLE public.cikkszam"));
    }

    // The tool's restore: a server store's archive replayed into an empty
    // server database gives the store back, marker and all; a database
    // that is not empty is refused and left as it was.
    void toolRestoresAServerArchive()
    {
        REQUIRE_PG_DUMP_ON_SERVER();
        TestFolder folder;
        QVERIFY(folder.openDatabase("Data", true));
        ExecSql("UPDATE tulajdonos SET tulajdonos='Visszatöltött Kft.'");
        QDir().mkpath(folder.path("Archiv"));
        QString error;
        const QString zip = folder.path("Archiv/mentes.zip");
        QVERIFY2(Archive::zipFolder(Database::dataFolder(), zip, &error), qPrintable(error));
        const QStringList before = ServerMove::figures(Database::connection());
        const QString original = Database::dataFolder();
        Database::close();
        MaintenanceProgress progress;
        {
            // A store already there stays as it is.
            ScriptedPrompter prompter;
            prompter.expect(PromptKind::Text, "mentése (zip)", true, QDir::toNativeSeparators(zip))
                .expect(PromptKind::Text, "Az üres kiszolgálói adatbázis címe", true, original)
                .expectError("nem üres");
            QVERIFY(!MaintenanceActions::restoreServerArchive(folder.path("Archiv"), progress).done);
            QVERIFY(prompter.verify());
        }
        const QString target = TestFolder::newServerDatabase();
        ScriptedPrompter prompter;
        // The newest archive of the folder is offered.
        prompter.expect(PromptKind::Text, "mentése (zip)", true, QVariant())
            .expect(PromptKind::Text, "Az üres kiszolgálói adatbázis címe", true, target)
            .expectInfo("A mentés visszatöltve a kiszolgálóra");
        const MaintenanceActions::Outcome out = MaintenanceActions::restoreServerArchive(folder.path("Archiv"), progress);
        QVERIFY(out.done);
        QVERIFY(prompter.verify());
        QCOMPARE(QDir::cleanPath(out.archiveFile), QDir::cleanPath(zip));
        QVERIFY2(Database::open(target, &error), qPrintable(error)); // no question: it is a store
        QCOMPARE(ServerMove::figures(Database::connection()), before);
        QCOMPARE(QueryStr("SELECT tulajdonos FROM tulajdonos"), QString("Visszatöltött Kft."));
        Database::close();
    }

    // The archive of a server store is its dump, read back by unzip.
    void archiveOfAServerStoreIsItsDump()
    {
        // A Windows seat uses the pg_dump of a PostgreSQL installed on it.
        if (FindPostgresProgram(QStringLiteral("pg_dump")).isEmpty())
            REQUIRE_HOST_READER("pg_dump");
        TestFolder folder;
        QVERIFY(folder.openDatabase("Data", true)); // the demo store, with documents posted
        ExecSql("UPDATE tulajdonos SET tulajdonos='Mentett Kft.'");
        const QString zip = folder.path("mentes.zip");
        QString error;
        QVERIFY2(Archive::zipFolder(Database::dataFolder(), zip, &error), qPrintable(error));
        REQUIRE_HOST_READER("unzip");
        QProcess unzip;
        unzip.start("unzip", {"-p", zip, "kelvora.sql"});
        QVERIFY(unzip.waitForFinished(30000));
        const QString sql = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY2(sql.contains("CREATE TABLE public.cikkszam"), qPrintable(sql.left(300)));
        QVERIFY(sql.contains("Mentett Kft."));
        // Replayed into an empty database of the same server, the dump gives
        // the store back: every table's rows and the stock totals.
        const QString restoredAddress = TestFolder::newServerDatabase();
        ServerAddress restored;
        QVERIFY(ServerAddress::parse(restoredAddress, &restored));
        QProcess psql;
        psql.setProcessChannelMode(QProcess::MergedChannels);
        psql.start(FindPostgresProgram("psql"), {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", restored.host, "-p",
                                                 QString::number(restored.port), "-U", restored.user, "-d",
                                                 restored.database});
        QVERIFY(psql.waitForStarted(10000));
        psql.write(sql.toUtf8());
        psql.closeWriteChannel();
        QVERIFY(psql.waitForFinished(60000));
        QVERIFY2(psql.exitCode() == 0, psql.readAll().constData());
        QSqlDatabase copy = Database::openExtra(restoredAddress, "visszatoltott", &error);
        QVERIFY2(copy.isOpen(), qPrintable(error));
        QVERIFY(QueryInt("SELECT count(*) FROM cikkkarton", 0) > 0);
        QCOMPARE(ServerMove::figures(copy), ServerMove::figures(Database::connection()));
        for (const QString& compared : kCompared)
            QCOMPARE(rows(copy, compared), rows(Database::connection(), compared));
        QCOMPARE(QueryStr("SELECT tulajdonos FROM tulajdonos", copy), QString("Mentett Kft."));
        copy.close();
        // A server that cannot be reached leaves no archive behind.
        QVERIFY(!Archive::zipFolder("postgresql://postgres@%2Fnincs%2Filyen:5432/x", folder.path("rossz.zip"), &error));
        QVERIFY(!QFile::exists(folder.path("rossz.zip")));
    }
};

QTEST_GUILESS_MAIN(TestServerMove)
#include "tst_ServerMove.moc"
