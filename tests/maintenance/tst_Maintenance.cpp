// The maintenance tool's actions on real data folders: the schema upgrade of
// older folders, the index rebuild, the item table rewrite, the exclusive use
// of the folder and the archive taken first. The sqlite3 shell reads the
// results, with the Hungarian collation extension loaded.
#include "base/IniFile.h"
#include "maintenance/IndexRebuild.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceFolder.h"
#include "maintenance/MaintenanceProgress.h"
#include "maintenance/MaintenanceSession.h"
#include "maintenance/SchemaUpgrade.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

using Action = MaintenanceActions::Action;

namespace {

// Keeps what an action reports so that a test can compare it afterwards. The archive, the check,
// the compacting and the table steps all report through the same two calls, so positions are also
// filed by their maximum to tell the bars apart.
class RecordingProgress : public MaintenanceProgress
{
public:
    // Overwritten by every call, so after a run it holds the maximum of the last call alone.
    int maximum = 0;
    QList<int> positions;
    QMap<int, QList<int>> positionsByMaximum;
    QStringList statuses;

protected:
    void showProgress(int max, int position) override
    {
        maximum = max;
        positions << position;
        positionsByMaximum[max] << position;
    }
    void showStatus(const QString& text) override { statuses << text; }
};

// Runs the sqlite3 shell to its end and returns what it printed, trimmed. Error texts are part of
// the result, so a failing command shows up as a differing string in the comparison. A shell that
// cannot start also gives a text, not an empty string.
QString shell(const QStringList& args, const QByteArray& input = QByteArray())
{
    QProcess p;
    // Errors go into the same text as the results; the test for the missing HU_CI collation reads
    // its message this way.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sqlite3"), args);
    if (!p.waitForStarted())
        return QStringLiteral("sqlite3 not started");
    p.write(input);
    // The end of input lets the shell finish when it reads commands from there; without it the
    // wait below would run into its 60 seconds.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll()).trimmed();
}

// Passed as an argument before the SQL, because the shell carries out its arguments in order and
// the collation has to be known before a statement uses it. The path comes from the build as a
// string literal.
QString loadArg()
{
    return QStringLiteral(".load ") + QStringLiteral(KELVORA_SQLITE_EXT);
}

// For comparing dumps whose statements may stand in another order. An index that is dropped and
// created again moves in the list of definitions though nothing in it has changed.
QStringList sortedLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.sort();
    return lines;
}

// Column name -> declared type, as the file has them.
QMap<QString, QString> columnsOf(QSqlDatabase db, const QString& table)
{
    QMap<QString, QString> out;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table));
    while (q.next())
        out.insert(q.value(0).toString().toLower(), q.value(1).toString().toUpper());
    return out;
}

QString declaredType(const Schema::Field& f)
{
    if (f.type == Schema::FieldType::AutoInc)
        return QStringLiteral("INTEGER");
    return Schema::columnDefinition(f).mid(f.name.size() + 1);
}

}

// Every test gets a new store from init(). The usual course is to change it through fixture(),
// close that connection, run an action, then open the fixture again to read the result. The
// closing in between matters, because the actions want the folder to themselves.
class tst_Maintenance : public QObject
{
    Q_OBJECT

private:
    // Made in init() and deleted in cleanup(), so it is valid only while a test runs.
    TestFolder* m_root = nullptr;
    QString m_data;
    QString m_archive;

    QString dbFile() const { return Database::filePath(m_data); }
    // The item search index's own segments are written anew by a rebuild;
    // its copy of the texts is compared with the rest.
    QString dump() const
    {
        QStringList lines = shell({dbFile(), loadArg(), QStringLiteral(".dump")}).split(QLatin1Char('\n'));
        // Works on single lines, as .dump begins each INSERT on a new one. Only the rows of these
        // two tables are left out; the definitions stay in the comparison.
        lines.removeIf([](const QString& l) {
            return l.startsWith(QLatin1String("INSERT INTO cikkszam_kereso_data"))
                || l.startsWith(QLatin1String("INSERT INTO cikkszam_kereso_idx"));
        });
        return lines.join(QLatin1Char('\n'));
    }

    // A connection for building fixtures and reading results; closed before
    // an action runs, as a store keeper's seat would be.
    QSqlDatabase fixture()
    {
        QString error;
        QSqlDatabase db = Database::openExtra(m_data, QStringLiteral("fixture"), &error);
        // A failed opening is only logged and the closed connection is returned; the statements
        // run on it then fail in exec().
        if (!db.isOpen())
            qWarning() << error;
        return db;
    }
    // Empties the caller's handle first. Qt wants no QSqlDatabase copy alive when a connection is
    // removed by name, and taking the parameter by reference is what clears the caller's own
    // variable.
    static void closeFixture(QSqlDatabase& db)
    {
        db = QSqlDatabase();
        closeFixture();
    }
    // Can be called when no fixture is registered: the false keeps Qt from opening the connection,
    // and closing or removing an unknown one does nothing. cleanup() relies on this.
    static void closeFixture()
    {
        QSqlDatabase::database(QStringLiteral("fixture"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }
    static bool exec(QSqlDatabase db, const QString& sql)
    {
        QSqlQuery q(db);
        if (q.exec(sql))
            return true;
        qWarning() << sql << q.lastError().text();
        return false;
    }
    // First column of the first row. A failed query and an empty result both give an invalid
    // QVariant, which toInt() reads as 0 and toString() as an empty string.
    static QVariant value(QSqlDatabase db, const QString& sql)
    {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

    // Goes through the same entry as the tool, with the archive put in m_archive. Callers that do
    // not look at the progress get a recorder that is thrown away.
    MaintenanceActions::Outcome runAction(Action action, RecordingProgress* progress = nullptr)
    {
        RecordingProgress local;
        return MaintenanceActions::run(action, m_data, m_archive, progress ? *progress : local);
    }

    // Every index of the plan present exactly as the schema defines it.
    void verifyPlanIndexes(QSqlDatabase db)
    {
        for (const QString& name : Schema::indexPlan()) {
            const Schema::Table* t = Schema::table(name);
            for (const Schema::Index& ix : t->indexes) {
                // Compares the stored text of the definition, so an index with the right name on
                // the wrong column is found too. A missing index gives an empty string and fails.
                // A failing QCOMPARE leaves only this helper; the test is marked as failed but its
                // caller goes on.
                const QString sql = value(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name='%1_%2'")
                                                  .arg(t->name, ix.name))
                                        .toString();
                QCOMPARE(sql, Schema::createIndexSql(*t, ix));
            }
        }
    }

    // A folder as the oldest versions left it: none of the tables and
    // fields the upgrade adds, and no transfer type.
    void makeOldestFolder()
    {
        QSqlDatabase db = fixture();
        // The indexes go before the columns dropped below, because SQLite refuses to drop a column
        // that an index still uses. A new index on one of those columns has to be added here as
        // well.
        const QStringList statements = {
            "DROP TABLE gysz", "DROP TABLE kategoria", "DROP TABLE beszallito", "DROP TABLE tartozek",
            "DROP TABLE cikkkarton", "DROP TABLE leltarkorr", "DROP INDEX cikkszam_idx_kategoria",
            "DROP INDEX cikkszam_idx_torolve_kategoria",
            "DROP INDEX cikkszam_idx_dat_kellbevizsg", "DROP INDEX cikkszam_idx_kiadva", "DROP INDEX mozgas_sorok_idx_gysz",
            "DROP INDEX cikkszam_idx_figyelmeztet", "DROP INDEX cikkszam_idx_polc", "DROP INDEX cikkszam_idx_nyilv_ar_sorrend",
            "DROP INDEX mozgas_idx_dolgozo2",
            "DELETE FROM prntip WHERE prntip='A'"};
        for (const QString& sql : statements)
            QVERIFY(exec(db, sql));
        const QList<QPair<QString, QStringList>> fields = {
            {"cikkszam", {"polc", "vkod", "munkaruha", "kihordas", "figyelmeztet", "dat_figyelmeztet", "str_figyelmeztet",
                          "kategoria", "beszallito", "beszallito_nev", "kiadva", "vangysz", "dat_bevizsg",
                          "dat_kellbevizsg", "kellbevizsg", "gysz", "bevizsg_honap"}},
            {"dolgozo", {"emil", "csoport", "ktgh", "felelos"}},
            {"dolgozo_cikkszam", {"gysz"}},
            {"mozgas_sorok", {"gysz", "vgysz"}},
            {"mozgas", {"beszallito", "dolgozo2"}},
            {"prntip", {"alapok"}},
            {"felhasznalo", {"lehetb", "lehets"}},
            {"beallit", {"megjmodosit", "vanbelep", "bevizsg_tilt", "bevizsg_nap"}},
        };
        // SQLite drops one column per ALTER TABLE, hence a statement for each.
        for (const auto& [table, columns] : fields)
            for (const QString& c : columns)
                QVERIFY(exec(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, c)));
        closeFixture(db);
    }

private Q_SLOTS:
    void init()
    {
        m_root = new TestFolder;
        QVERIFY(m_root->openDatabase(QStringLiteral("Data"), true));
        // openDatabase() leaves this process with a seat in the folder, and an action would refuse
        // to run while it is held.
        Database::close();
        m_data = m_root->path(QStringLiteral("Data"));
        m_archive = m_root->path(QStringLiteral("Archiv"));
        QDir().mkpath(m_archive);
    }

    void cleanup()
    {
        // A failed check returns from the test at once and may leave the fixture connection
        // registered, so it is closed here before the folder object goes.
        closeFixture();
        delete m_root;
        m_root = nullptr;
    }

    // Runs the upgrade on a folder that needs nothing, first by itself through a session and then
    // as the whole action, and compares the dumps.
    void currentFolderIsLeftAsItIs()
    {
        REQUIRE_HOST_READER("sqlite3 (shell)");
        const QString before = dump();
        // Shows that the dump is a real one. If the shell failed in the same way both times, the
        // two texts would be equal and the comparison would prove nothing.
        QVERIFY(before.contains(QStringLiteral("CREATE TABLE")));
        {
            // The block ends the session before the next dump is taken. claim() comes first and
            // open() second; db() is used only after both have answered Ready.
            MaintenanceSession session;
            QString error;
            QCOMPARE(session.claim(m_data, &error), MaintenanceSession::Outcome::Ready);
            QCOMPARE(session.open(&error), MaintenanceSession::Outcome::Ready);
            RecordingProgress progress;
            const SchemaUpgrade::Result r = SchemaUpgrade::run(session.db(), progress);
            QVERIFY(r.completed);
            // The filling of kiadva runs even on a current folder. With no NULL in the column it
            // touches no row, which the equal dump below confirms.
            QCOMPARE(r.statements, QStringList{QStringLiteral("UPDATE cikkszam SET kiadva=0\nWHERE kiadva IS NULL;")});
            // The bar starts at 0, goes through 1 to 31 and is cleared with 0, which makes 33
            // calls. The maximum of 32 is never shown as a position. A step added to the upgrade
            // changes both numbers.
            QCOMPARE(progress.maximum, 32);
            QList<int> expected{0};
            for (int i = 1; i <= 31; ++i)
                expected << i;
            expected << 0;
            QCOMPARE(progress.positions, expected);
            QCOMPARE(progress.statuses.mid(0, 2),
                     (QStringList{QStringLiteral("Táblák létrehozása"), QStringLiteral("Mezők ellenőrzése, létrehozása")}));
        }
        // Compared line by line in order, since the upgrade alone drops and creates nothing here.
        // After the whole action the lines are sorted, because the rebuild may put index
        // definitions in another place.
        QCOMPARE(dump(), before);

        // The whole action, rebuild included, changes no row and no definition.
        ScriptedPrompter prompter;
        // The upgrade closes with the rebuild's message, as the action goes on to the rebuild once
        // the schema steps are through.
        prompter.expectInfo(QStringLiteral("Indexek újraépítése kész.\r\nA karbantartás előtti állapot mentése: "));
        QVERIFY(runAction(Action::Upgrade).done);
        QVERIFY(prompter.verify());
        QCOMPARE(sortedLines(dump()), sortedLines(before));
    }

    void oldestFolderIsBroughtUpToDate()
    {
        makeOldestFolder();
        QSqlDatabase db = fixture();
        // Pieces held by staff per item, summed before the upgrade from the holdings. It serves as
        // the independent figure for the kiadva column that the upgrade has to add and fill.
        QMap<QString, double> held;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT cikkszam, SUM(db) FROM dolgozo_cikkszam GROUP BY cikkszam"));
        while (q.next())
            held.insert(q.value(0).toString(), q.value(1).toDouble());
        // Ends the reading statement, so that it does not keep the database busy when the action
        // starts.
        q.finish();
        QVERIFY(!held.isEmpty());
        const int items = value(db, QStringLiteral("SELECT count(*) FROM cikkszam")).toInt();
        // There must be items that nobody holds, or the case of a 0 total would not be tested.
        QVERIFY(items > held.size());
        closeFixture(db);

        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("Indexek újraépítése kész."));
        const MaintenanceActions::Outcome out = runAction(Action::Upgrade);
        QVERIFY(prompter.verify());
        QVERIFY(out.done);

        db = fixture();
        // Every table and field of the current schema, with its type.
        for (const Schema::Table& t : Schema::tables()) {
            const QMap<QString, QString> cols = columnsOf(db, t.name);
            // Equal sizes rule out surplus columns, and the loop below rules out missing or
            // wrongly typed ones.
            QCOMPARE(cols.size(), t.fields.size());
            for (const Schema::Field& f : t.fields)
                QCOMPARE(cols.value(f.name.toLower()), declaredType(f));
        }
        verifyPlanIndexes(db);
        // Totals from the holdings, 0 for what nobody holds.
        q = QSqlQuery(db);
        q.exec(QStringLiteral("SELECT cikkszam, kiadva FROM cikkszam"));
        int rows = 0;
        while (q.next()) {
            ++rows;
            QVERIFY(!q.value(1).isNull());
            // An item absent from the map falls back to 0.0, so the filling must write 0 there and
            // not leave NULL, which the line above checks.
            QCOMPARE(q.value(1).toDouble(), held.value(q.value(0).toString(), 0.0));
        }
        q.finish();
        // No item was lost or doubled on the way.
        QCOMPARE(rows, items);
        // Starting values of the added fields.
        QCOMPARE(value(db, "SELECT count(*) FROM cikkszam WHERE vkod=1 AND munkaruha='N' AND kihordas=0 "
                           "AND figyelmeztet='N' AND vangysz='N'").toInt(), items);
        QCOMPARE(value(db, "SELECT count(*) FROM felhasznalo WHERE lehetb<>'I' OR lehets<>'I'").toInt(), 0);
        QCOMPARE(value(db, "SELECT vanbelep || megjmodosit FROM beallit").toString(), QStringLiteral("IN"));
        // An older store keeps issuing overdue devices with a warning only.
        QCOMPARE(value(db, "SELECT bevizsg_tilt || '/' || bevizsg_nap FROM beallit").toString(), QStringLiteral("N/14"));
        QCOMPARE(value(db, "SELECT count(*) FROM cikkszam WHERE bevizsg_honap IS NOT NULL").toInt(), 0);
        QCOMPARE(value(db, "SELECT count(*) FROM dolgozo WHERE csoport<>'N'").toInt(), 0);
        // The transfer type, made once alapok was there.
        QCOMPARE(value(db, "SELECT prntip_nev || '/' || tipus || '/' || alapok FROM prntip WHERE prntip='A'").toString(),
                 QStringLiteral("Átadás/0/3"));
        QCOMPARE(value(db, "SELECT count(*) FROM prntip WHERE alapok IS NULL").toInt(), 0);
        closeFixture(db);

        // The archive holds the folder as it was before.
        QVERIFY(QFileInfo(out.archiveFile).isFile());
        REQUIRE_HOST_READER("unzip");
        QProcess unzip;
        // The -t switch makes unzip check the stored data against its checksums; exit code 0 means
        // that every entry passed.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), out.archiveFile});
        QVERIFY(unzip.waitForFinished(60000));
        QCOMPARE(unzip.exitCode(), 0);
        const QString extracted = m_root->path(QStringLiteral("extracted.sqlite"));
        // With -p unzip writes the bare content of the entry to its output, which is sent straight
        // into a file that the shell can open as a database.
        unzip.setStandardOutputFile(extracted);
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), out.archiveFile, Database::fileName()});
        QVERIFY(unzip.waitForFinished(60000));
        // makeOldestFolder() dropped both tables and the upgrade creates them, so a count of 0
        // shows that the archive was taken before the first change.
        QCOMPARE(shell({extracted, "SELECT count(*) FROM sqlite_master WHERE name IN ('gysz','cikkkarton')"}),
                 QStringLiteral("0"));

        // A second run leaves the folder as the first one did.
        const QString once = dump();
        prompter.expectInfo(QStringLiteral("Indexek újraépítése kész."));
        QVERIFY(runAction(Action::Upgrade).done);
        QVERIFY(prompter.verify());
        // The dumps are compared unsorted: the second rebuild creates the indexes in the same
        // order as the first, so even their places agree.
        QCOMPARE(dump(), once);
    }

    void missingSerialTableIsCreatedAndNotAltered()
    {
        QSqlDatabase db = fixture();
        QVERIFY(exec(db, "DROP TABLE gysz"));
        closeFixture(db);
        MaintenanceSession session;
        QCOMPARE(session.claim(m_data, nullptr), MaintenanceSession::Outcome::Ready);
        QCOMPARE(session.open(nullptr), MaintenanceSession::Outcome::Ready);
        RecordingProgress progress;
        const SchemaUpgrade::Result r = SchemaUpgrade::run(session.db(), progress);
        QVERIFY(r.completed);
        // A missing table is created whole from the current schema. An ALTER after that would add
        // a column that is already there and fail as a duplicate.
        QCOMPARE(r.statements.filter(QStringLiteral("CREATE TABLE gysz")).size(), 1);
        QCOMPARE(r.statements.filter(QStringLiteral("ALTER TABLE gysz")).size(), 0);
        QCOMPARE(columnsOf(session.db(), QStringLiteral("gysz")).size(), Schema::table("gysz")->fields.size());
    }

    void stoppingFailureSkipsTheRebuild()
    {
        // torolve missing while dat_torolve is there: the second ALTER of
        // the step fails, and that kind of statement stops the upgrade.
        QSqlDatabase db = fixture();
        QVERIFY(exec(db, "ALTER TABLE gysz DROP COLUMN torolve"));
        // A witness for the rebuild: this index comes back only if the rebuild runs, and after the
        // stopped upgrade it must still be missing.
        QVERIFY(exec(db, "DROP INDEX beosztas_idx_beosztas_nev"));
        closeFixture(db);

        ScriptedPrompter prompter;
        prompter.expectError(QStringLiteral("duplicate column name: dat_torolve"));
        const MaintenanceActions::Outcome out = runAction(Action::Upgrade);
        QVERIFY(prompter.verify());
        QVERIFY(!out.done);
        // The error message has to name the archive, so that the user can find the state before
        // the attempt. It shows the path with the system's own separators.
        QVERIFY(prompter.prompts().constLast().text.contains(QDir::toNativeSeparators(out.archiveFile)));

        db = fixture();
        // The first ALTER of the step stays in effect although the second one failed. That is why
        // the next run finds torolve in place and gets past this step.
        QVERIFY(columnsOf(db, "gysz").contains(QStringLiteral("torolve")));
        QVERIFY(value(db, "SELECT count(*) FROM sqlite_master WHERE name='beosztas_idx_beosztas_nev'").toInt() == 0);
        closeFixture(db);

        // The next run goes on from the first field still missing.
        prompter.expectInfo(QStringLiteral("Indexek újraépítése kész."));
        QVERIFY(runAction(Action::Upgrade).done);
        QVERIFY(prompter.verify());
        db = fixture();
        verifyPlanIndexes(db);
    }

    void rebuildRestoresEveryIndex()
    {
        QSqlDatabase db = fixture();
        QVERIFY(exec(db, "DROP INDEX cikkszam_idx_kiadva"));
        QVERIFY(exec(db, "DROP INDEX muszak_idx_telefon"));
        QVERIFY(exec(db, "DROP INDEX uzem_idx_vezeto"));
        // The right name on the wrong column. A rebuild that only looked for missing names would
        // leave it, and verifyPlanIndexes() would report the differing SQL.
        QVERIFY(exec(db, "CREATE INDEX uzem_idx_vezeto ON uzem (telefon)"));
        // Indexes a folder of an earlier version has, which the rebuild retires.
        QVERIFY(exec(db, "CREATE INDEX cikkszam_idx_teljeskeszlet ON cikkszam (torolve, (keszlet+kiadva))"));
        QVERIFY(exec(db, "CREATE INDEX cikkszam_idx_osszertek ON cikkszam (torolve, ((keszlet+kiadva)*nyilv_ar))"));
        // Three items without a total: the rebuild fills kiadva too, which is checked near the
        // end.
        QVERIFY(exec(db, "UPDATE cikkszam SET kiadva=NULL WHERE cikkszam IN (SELECT cikkszam FROM cikkszam LIMIT 3)"));
        closeFixture(db);

        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("Indexek újraépítése kész."));
        RecordingProgress progress;
        QVERIFY(runAction(Action::Rebuild, &progress).done);
        QVERIFY(prompter.verify());

        // After the archive's share, one step per table of the plan; then
        // the check and the compacting each fill a bar of their own, never
        // going back, and the bar is cleared at the end.
        QCOMPARE(progress.positionsByMaximum.value(21),
                 (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
        // Several phases share one maximum, so their calls lie in one list and each 0 starts a new
        // bar. The positions 0, 3, 9, 0, 5, 0 would give the bars {3, 9}, {5} and an empty one.
        QList<QList<int>> bars; // the archive's, the check's, the compacting's
        for (const int position : progress.positionsByMaximum.value(IndexRebuild::kPhaseMaximum)) {
            if (position == 0)
                bars.append(QList<int>{});
            else if (!bars.isEmpty())
                bars.last() << position;
        }
        // Two phases and the final clearing are needed at least; the indexes size - 3 and size - 2
        // below depend on it.
        QVERIFY(bars.size() >= 3);
        QVERIFY(bars.constLast().isEmpty()); // cleared at the end
        for (const QList<int>& bar : {bars.at(bars.size() - 3), bars.at(bars.size() - 2)}) {
            QVERIFY(!bar.isEmpty());
            QCOMPARE(bar.constLast(), IndexRebuild::kPhaseMaximum);
            QVERIFY2(std::is_sorted(bar.cbegin(), bar.cend()), "a phase's bar went back");
        }
        QStringList expected;
        for (const QString& t : Schema::indexPlan())
            expected << QStringLiteral("Index készítés: ") + t;
        expected << QStringLiteral("Index készítés: ") + Schema::searchIndexName();
        // The filter keeps the order of the reports, so this checks the order of the tables as
        // well, with the search index last.
        QCOMPARE(progress.statuses.filter(QStringLiteral("Index készítés: ")), expected);
        // The status text is cleared at the end, like the bar.
        QVERIFY(progress.statuses.constLast().isEmpty());

        db = fixture();
        verifyPlanIndexes(db);
        for (const QString& retired : Schema::retiredIndexes())
            QCOMPARE(value(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='%1'").arg(retired)).toInt(), 0);
        QCOMPARE(value(db, "SELECT count(*) FROM cikkszam WHERE kiadva IS NULL").toInt(), 0);
        closeFixture(db);
        REQUIRE_HOST_READER("sqlite3 (shell)");
        QCOMPARE(shell({dbFile(), loadArg(), "PRAGMA integrity_check"}), QStringLiteral("ok"));
    }

    void rebuildFailureKeepsTheTableAndGoesOn()
    {
        // An item table not yet upgraded cannot take idx_kiadva.
        QSqlDatabase db = fixture();
        // The index has to go first, or SQLite would refuse to drop its column.
        QVERIFY(exec(db, "DROP INDEX cikkszam_idx_kiadva"));
        QVERIFY(exec(db, "ALTER TABLE cikkszam DROP COLUMN kiadva"));
        // An index of another table, missing on purpose: that it is there again afterwards shows
        // that the rebuild went on past the failing item table.
        QVERIFY(exec(db, "DROP INDEX uzem_idx_telefon"));
        closeFixture(db);

        ScriptedPrompter prompter;
        // The engine's words come after their Hungarian explanation.
        prompter.expectError(QStringLiteral("Ismeretlen hiba: cikkszam\r\n"));
        prompter.expectInfo(QStringLiteral("Indexek újraépítése kész."));
        QVERIFY(runAction(Action::Rebuild).done);
        QVERIFY(prompter.verify());

        db = fixture();
        // The item indexes other than idx_kiadva, counted by name, so the ones SQLite makes itself
        // for keys are left out. The 15 is written out here and has to follow when the schema
        // gains or loses an item index.
        QCOMPARE(value(db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name='cikkszam' "
                           "AND name LIKE 'cikkszam_idx_%'").toInt(),
                 15);
        QCOMPARE(value(db, "SELECT count(*) FROM sqlite_master WHERE name='uzem_idx_telefon'").toInt(), 1);
    }

    void blobRepairKeepsEveryRow()
    {
        QSqlDatabase db = fixture();
        // One line is 28 characters, or 41 bytes in UTF-8, so 8000 of them make 328,000 bytes.
        // That is more than the largest SQLite page of 65,536 bytes, so the text must spill over
        // many pages. Accented letters and line breaks show whether the copy keeps the text
        // exactly.
        const QString memo = QStringLiteral("árvíztűrő tükörfúrógép – ŐŰ\n").repeated(8000);
        QSqlQuery u(db);
        u.prepare(QStringLiteral("UPDATE cikkszam SET megjegyzes=?, gysz=? WHERE cikkszam IN "
                                 "(SELECT cikkszam FROM cikkszam ORDER BY cikkszam LIMIT 2)"));
        u.addBindValue(memo);
        u.addBindValue(QStringLiteral("GY-1\nGY-2"));
        QVERIFY(u.exec());
        closeFixture(db);
        const QString rowsSql = QStringLiteral("SELECT * FROM cikkszam ORDER BY cikkszam");
        REQUIRE_HOST_READER("sqlite3 (shell)");
        const QString before = shell({dbFile(), rowsSql});
        // Makes sure the long text was really stored before the comparison relies on it. 40
        // characters take in the first line, its line break and 12 characters of the second.
        QVERIFY(before.contains(memo.left(40)));
        // The table comes back as it was defined, and with the index it had lost.
        const QStringList schemaBefore = sortedLines(shell({dbFile(), ".schema cikkszam"}));
        QVERIFY(exec(db = fixture(), "DROP INDEX cikkszam_idx_mert"));
        closeFixture(db);

        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("BLOB mezők újraépítése kész.\r\nA karbantartás előtti állapot mentése: "));
        QVERIFY(runAction(Action::BlobRepair).done);
        QVERIFY(prompter.verify());

        QCOMPARE(shell({dbFile(), rowsSql}), before);
        QCOMPARE(sortedLines(shell({dbFile(), ".schema cikkszam"})), schemaBefore);
        db = fixture();
        const Schema::Table* t = Schema::table("cikkszam");
        for (const Schema::Index& ix : t->indexes)
            QCOMPARE(value(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='cikkszam_%1'").arg(ix.name)).toString(),
                     Schema::createIndexSql(*t, ix));
        QCOMPARE(value(db, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'cikkszam_ujra%'").toInt(), 0);
        closeFixture(db);
        QCOMPARE(shell({dbFile(), loadArg(), "PRAGMA integrity_check"}), QStringLiteral("ok"));
    }

    // Three ways to hold the folder: the program's own seat in another process, the same in this
    // one, and a foreign program that knows nothing of seats and holds just an SQLite lock.
    void everyActionRefusesWhileTheFolderIsInUse_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("seat in another process") << "seat_helper";
        QTest::newRow("seat in this process") << "this";
        QTest::newRow("sqlite3 shell in a transaction") << "sqlite3";
    }

    void everyActionRefusesWhileTheFolderIsInUse()
    {
        QFETCH(QString, holder);
        const QString before = dump();
        QProcess other;
        if (holder == QLatin1String("seat_helper")) {
            other.start(QStringLiteral(SEAT_HELPER), {m_data});
            // The helper prints and flushes OPEN only after its Database::open() has succeeded, so
            // from here on the folder is surely taken.
            QVERIFY(other.waitForReadyRead(30000));
            QCOMPARE(other.readLine().trimmed(), QByteArray("OPEN"));
        } else if (holder == QLatin1String("this")) {
            QString error;
            QVERIFY2(Database::open(m_data, &error), qPrintable(error));
        } else {
            REQUIRE_HOST_READER("sqlite3 (shell)");
            other.start(QStringLiteral("sqlite3"), {dbFile()});
            QVERIFY(other.waitForStarted());
            // BEGIN IMMEDIATE takes the write lock at once. The update sets a value to itself and
            // is never committed, so the dump at the end must equal the first one.
            other.write("BEGIN IMMEDIATE;\nUPDATE beallit SET teljeskep=teljeskep;\n");
            QVERIFY(other.waitForBytesWritten(10000));
            // Wait until the shell holds its lock.
            bool held = false;
            // The shell gives no sign when it has its lock, so a second connection tries to start
            // a write transaction until it is refused: up to 100 tries 50 ms apart, about 5
            // seconds.
            for (int i = 0; i < 100 && !held; ++i) {
                QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
                probe.setDatabaseName(dbFile());
                // Without a waiting time a lock is reported at once, where a longer one would hold
                // up each try.
                probe.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
                probe.open();
                QSqlQuery q(probe);
                held = !q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                // The probe got the lock itself, so the shell has not yet. It must give it back,
                // or it would be the one keeping the shell out.
                if (!held)
                    q.exec(QStringLiteral("ROLLBACK"));
                // Query and handle are emptied before the connection is removed, so that the name
                // can be registered again in the next round.
                q = QSqlQuery();
                probe.close();
                probe = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("probe"));
                if (!held)
                    QThread::msleep(50);
            }
            QVERIFY(held);
        }

        ScriptedPrompter prompter;
        for (Action action : {Action::Rebuild, Action::Upgrade, Action::BlobRepair}) {
            prompter.expectError(MaintenanceSession::inUseMessage());
            QVERIFY(!runAction(action).done);
            QVERIFY(prompter.verify());
        }
        // The refusal comes before the archiving, so no archive may be left behind by the three
        // attempts.
        QVERIFY(QDir(m_archive).entryList(QDir::Files).isEmpty());

        Database::close();
        if (other.state() != QProcess::NotRunning) {
            // The end of input finishes both kinds of process: the helper's reading loop ends and
            // it closes the store, and the shell exits, which rolls back its open transaction.
            other.closeWriteChannel();
            QVERIFY(other.waitForFinished(30000));
        }
        QCOMPARE(dump(), before);

        // Once the other side has gone, the tool gets the folder.
        prompter.expectInfo(QStringLiteral("BLOB mezők újraépítése kész."));
        QVERIFY(runAction(Action::BlobRepair).done);
        QVERIFY(prompter.verify());
    }

    // The reverse of the test above: here the tool has the folder and the program must stay out.
    // The claim alone is enough for that, as open() is not called.
    void seatWaitsOutTheTool()
    {
        MaintenanceSession session;
        QCOMPARE(session.claim(m_data, nullptr), MaintenanceSession::Outcome::Ready);
        QString error;
        QVERIFY(!Database::open(m_data, &error));
        QCOMPARE(error, Database::busyMessage());
    }

    void shellReadsTheStoreWithTheExtension()
    {
        REQUIRE_HOST_READER("sqlite3 (shell)");
        // The check has to compare the keys of the indexes, and without the extension the shell
        // does not know the collation they are sorted by.
        QVERIFY(shell({dbFile(), "PRAGMA integrity_check"}).contains(QStringLiteral("no such collation sequence: HU_CI")));
        QCOMPARE(shell({dbFile(), loadArg(), "PRAGMA integrity_check"}), QStringLiteral("ok"));
        // SQLite's built-in upper() and lower() change only ASCII letters, so the accented ones
        // come out right only with the extension's functions.
        QCOMPARE(shell({dbFile(), loadArg(), "SELECT upper('tükörfúrógép') || lower('ŐRÜLT')"}),
                 QStringLiteral("TÜKÖRFÚRÓGÉPőrült"));
        // Plain byte order would give Olló, Zsák, alma, Ábra, ötös: capitals first and accented
        // letters last. HU_CI ignores case and sorts Á with a, so Ábra comes before alma, as b
        // precedes l.
        QCOMPARE(shell({dbFile(), loadArg(),
                        "SELECT group_concat(n, ',') FROM (SELECT column1 AS n FROM (VALUES ('Zsák'),('ötös'),('Olló'),"
                        "('alma'),('Ábra')) ORDER BY n COLLATE HU_CI)"}),
                 QStringLiteral("Ábra,alma,Olló,ötös,Zsák"));
    }

    // Room for the archive and, beside the database, its journal and the
    // compacting's copy; refused with the Hungarian message otherwise.
    void spaceIsCheckedBeforeStarting_data()
    {
        QTest::addColumn<qint64>("dataFree");
        QTest::addColumn<qint64>("archiveFree");
        QTest::addColumn<bool>("sameDisk");
        QTest::addColumn<QString>("refusal"); // the start of the reason line, empty when there is room
        // A 64-bit value, so that the products below have the type of the qint64 columns.
        const qint64 mb = 1 << 20;
        // A folder of 100 MB holding a database of 80 MB.
        QTest::newRow("room on one disk") << 260 * mb << 260 * mb << true << QString();
        QTest::newRow("one disk, journal short") << 259 * mb << 259 * mb << true
                                                 << QStringLiteral("A mentéshez és a naplófájlhoz legfeljebb 260 MB kell, a lemezen 259 MB szabad.");
        // On two disks each side is measured against its own need, 160 MB for the data and 100 MB
        // for the archive, again with the exact amount accepted.
        QTest::newRow("two disks, room") << 160 * mb << 100 * mb << false << QString();
        QTest::newRow("archive disk short") << 900 * mb << 99 * mb << false
                                            << QStringLiteral("A mentés mappájában a mentéshez legfeljebb 100 MB kell, a lemezen 99 MB szabad.");
        QTest::newRow("data disk short") << 100 * mb << 900 * mb << false
                                         << QStringLiteral("Az adatbázis mappájában a naplófájlhoz legfeljebb 160 MB kell, a lemezen 100 MB szabad.");
        // A free space of -1 stands for unknown and must not keep the maintenance from running.
        QTest::newRow("the system does not tell") << qint64(-1) << qint64(-1) << false << QString();
    }
    void spaceIsCheckedBeforeStarting()
    {
        QFETCH(qint64, dataFree);
        QFETCH(qint64, archiveFree);
        QFETCH(bool, sameDisk);
        QFETCH(QString, refusal);
        const QString text = MaintenanceFolder::SpaceShortage(100 << 20, 80 << 20, dataFree, archiveFree, sameDisk);
        if (refusal.isEmpty()) {
            QCOMPARE(text, QString());
            return;
        }
        // The message has a general first line and the reason in the second. value() gives an
        // empty string for a missing line, so a shorter message fails the comparison and does not
        // crash the test.
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("Nincs elég szabad hely a lemezen a karbantartáshoz, ezért nem változott semmi."));
        QCOMPARE(lines.value(1), refusal);
        // The folder as it lies: a real disk has room for this small one.
        QCOMPARE(MaintenanceFolder::SpaceShortage(m_data, m_archive), QString());
    }

    void remainingTimeOfAPhase_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        // Half is done, but under one second there is no estimate yet.
        QTest::newRow("first second") << qint64(900) << 50 << 100 << QString();
        // The estimate divides by the position, so 0 has to be answered with an empty text.
        QTest::newRow("nothing done") << qint64(5000) << 0 << 100 << QString();
        QTest::newRow("done") << qint64(5000) << 21 << 21 << QString();
        // The time left is the elapsed time multiplied by the remaining steps and divided by the
        // finished ones: 10 s x 50 / 50 = 10 s.
        QTest::newRow("seconds") << qint64(10000) << 50 << 100 << QStringLiteral("Hátralévő idő: kb. 10 mp");
        // 30 s x 90 / 10 = 270 s, shown as 4 minutes 30 seconds.
        QTest::newRow("minutes") << qint64(30000) << 10 << 100 << QStringLiteral("Hátralévő idő: kb. 4 perc 30 mp");
        // 61 s are left, and the next multiple of five is 65 s, so 1 minute 5 seconds is shown.
        QTest::newRow("rounded up to five") << qint64(61000) << 50 << 100 << QStringLiteral("Hátralévő idő: kb. 1 perc 5 mp");
        // Exactly 120 s: the part for the seconds is left out when it is 0.
        QTest::newRow("whole minutes") << qint64(120000) << 50 << 100 << QStringLiteral("Hátralévő idő: kb. 2 perc");
    }
    void remainingTimeOfAPhase()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(int, position);
        QFETCH(int, maximum);
        QFETCH(QString, text);
        QCOMPARE(MaintenanceProgress::remainingText(elapsedMs, position, maximum), text);
    }

    // Checks where the tool looks for the data folder and which folders it refuses. The settings
    // are added one after the other, so each step shows that the newer one wins over what stood
    // before.
    void folderOfTheTool()
    {
        IniFile ini(m_root->path(QStringLiteral("Kelvora.ini")));
        const QString root = m_root->root();
        QCOMPARE(MaintenanceFolder::startPath(ini, root), QDir::toNativeSeparators(root + QStringLiteral("/Data")));
        // The entry is a name and a path separated by a semicolon; only the path between the two
        // semicolons is taken.
        ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"), QStringLiteral("Éles;D:\\Raktar\\Data;"));
        QCOMPARE(MaintenanceFolder::startPath(ini, root), QStringLiteral("D:\\Raktar\\Data"));
        // ConStr1 is still set, so this shows that the Path entry goes before it.
        ini.writeString(QStringLiteral("Database"), QStringLiteral("Path"), QStringLiteral("E:\\Régi"));
        QCOMPARE(MaintenanceFolder::startPath(ini, root), QStringLiteral("E:\\Régi"));

        QString working;
        // The trailing slash is taken off, so the result equals m_data exactly.
        QVERIFY(MaintenanceFolder::workingFolder(m_data + QStringLiteral("/"), &working));
        QCOMPARE(working, m_data);

        ScriptedPrompter prompter;
        prompter.expectError(QStringLiteral("Nem létező adatbázis mappa."));
        RecordingProgress progress;
        QVERIFY(!MaintenanceActions::run(Action::Rebuild, m_root->path("nincs"), m_archive, progress).done);
        // A folder without a store is not given an empty one.
        const QString empty = m_root->path(QStringLiteral("Ures"));
        QDir().mkpath(empty);
        prompter.expectError(QStringLiteral("A mappában nincs raktár adatbázis"));
        QVERIFY(!MaintenanceActions::run(Action::Upgrade, empty, m_archive, progress).done);
        QVERIFY(prompter.verify());
        // Opening a missing SQLite file normally creates it, so the action has to look for the
        // store before it opens anything.
        QVERIFY(QDir(empty).entryList(QDir::Files).filter(QStringLiteral(".sqlite")).isEmpty());
    }
};

// Sets up a QCoreApplication without a GUI, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(tst_Maintenance)
#include "tst_Maintenance.moc"
