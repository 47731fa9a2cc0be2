// Opening a data folder that is not as it should be, and the engine's
// failures told in Hungarian.
#include "store/Database.h"
#include "store/LockWait.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <functional>
#include <optional>

namespace {

QString helperPath()
{
    return TestHelperProgram(QStringLiteral("posting_helper"));
}

QByteArray folderFingerprint(const QString& folder)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    const QFileInfoList all = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : all) {
        h.addData(fi.fileName().toUtf8());
        QFile f(fi.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return h.result();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

bool startHelper(QProcess& p, const QStringList& args, const QByteArray& waitFor = {})
{
    p.start(helperPath(), args);
    if (!p.waitForStarted(10000))
        return false;
    QByteArray out;
    while (!waitFor.isEmpty() && !out.contains(waitFor)) {
        if (!p.waitForReadyRead(30000))
            return false;
        out += p.readAllStandardOutput();
    }
    return true;
}

}

class TestOpeningFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A missing, 0-byte or table-less database file in a folder that has
    // been in use is made anew only when the user says so; "no" leaves the
    // folder as it was, the evidence included. A folder a seat has opened
    // keeps the seats' lock file, and that alone is sign enough.
    void missingFileInUsedFolderAsks_data()
    {
        QTest::addColumn<QString>("evidence");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("yes");
        for (const char* evidence : {"other file", "seat's lock file"})
            for (const char* state : {"missing", "0 byte", "no tables"})
                for (const bool yes : {false, true})
                    QTest::addRow("%s, %s, %s", evidence, state, yes ? "yes" : "no")
                        << QString(evidence) << QString(state) << yes;
    }
    void missingFileInUsedFolderAsks()
    {
        QFETCH(QString, evidence);
        QFETCH(QString, state);
        QFETCH(bool, yes);
        TestFolder folder;
        const QString data = folder.path("Data");
        QDir().mkpath(data);
        const QString file = Database::filePath(data);
        if (evidence == "other file") {
            writeFile(QDir(data).filePath("regi_cikkszam.csv"), "FUR-8;Fúró\r\n");
        } else {
            // A store that a seat opened and closed, then lost.
            QVERIFY(folder.openDatabase());
            Database::close();
            QVERIFY(QFile::remove(file));
        }
        if (state == "0 byte") {
            writeFile(file, {});
        } else if (state == "no tables") {
            {
                QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
                raw.setDatabaseName(file);
                QVERIFY(raw.open());
                QSqlQuery(raw).exec("PRAGMA user_version=7");
                raw.close();
            }
            QSqlDatabase::removeDatabase("raw");
            QVERIFY(QFileInfo(file).size() > 0);
        }
        const QByteArray before = folderFingerprint(data);

        ScriptedPrompter prompter;
        prompter.expectYesNo("Az adatbázis file hiányzik vagy üres: " + QDir::toNativeSeparators(file)
                                 + "\r\nÚj, üres adatbázist hozzak létre?",
                             yes);
        QString error;
        QCOMPARE(Database::open(data, &error), yes);
        QVERIFY(prompter.verify());
        if (yes) {
            QCOMPARE(QueryStr("SELECT tulajdonos FROM tulajdonos"), QString("Saját cég neve"));
        } else {
            QCOMPARE(error, "Az adatbázis file hiányzik vagy üres: " + QDir::toNativeSeparators(file));
            QVERIFY(!Database::isOpen());
            QCOMPARE(folderFingerprint(data), before);
            QCOMPARE(QFileInfo::exists(file), state != "missing");
        }
    }

    // A new folder, or one holding only what a first start cut short left
    // behind, gets its store without a question.
    void newFolderIsMadeWithoutAsking()
    {
        TestFolder folder;
        const QString data = folder.path("Data");
        QDir().mkpath(data);
        writeFile(Database::filePath(data), {});
        ScriptedPrompter prompter; // any question fails the test
        QString error;
        QVERIFY2(Database::open(data, &error), qPrintable(error));
        QCOMPARE(QueryInt("SELECT count(*) FROM prntip"), 6);
    }

    // A first start killed anywhere leaves a folder that the next start
    // opens as a whole store: the tables never stand without their rows.
    // The demo store of the first test folder is all or nothing too: its
    // items never stand without their history.
    void firstStartKilledAnywhere_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("plain store") << "create";
        QTest::newRow("demo store") << "create-demo";
    }
    void firstStartKilledAnywhere()
    {
        QFETCH(QString, mode);
        QVERIFY2(QFile::exists(helperPath()), qPrintable(helperPath()));
        TestFolder folder;
        // How long a whole first start takes here: the kills fall anywhere in it.
        QDir().mkpath(folder.path("Whole"));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(QProcess::execute(helperPath(), {folder.path("Whole"), mode}), 0);
        const int whole = int(timer.elapsed());
        int midWrite = 0;
        int whole_demo = 0;
        // Where starting a process costs most of a first start (Wine), a
        // kill seldom lands inside the write: go on until one has.
        int attempts = 0;
        for (int attempt = 0; attempt < 30 || (midWrite == 0 && attempt < 150); ++attempt) {
            ++attempts;
            const QString data = folder.path(QString("Data%1").arg(attempt));
            QDir().mkpath(data);
            QProcess p;
            p.start(helperPath(), {data, mode});
            QVERIFY(p.waitForStarted(10000));
            QThread::msleep(QRandomGenerator::global()->bounded(whole / 4, whole + 1));
            p.kill();
            p.waitForFinished(10000);
            if (QFile::exists(Database::filePath(data) + "-journal"))
                ++midWrite;

            ScriptedPrompter prompter; // the leftovers are no used folder: no question
            QString error;
            QVERIFY2(Database::open(data, &error), qPrintable(error));
            QCOMPARE(QueryInt("SELECT count(*) FROM beallit"), 1);
            QCOMPARE(QueryInt("SELECT count(*) FROM tulajdonos"), 1);
            QCOMPARE(QueryInt("SELECT count(*) FROM prntip"), 6);
            QCOMPARE(QueryStr("PRAGMA integrity_check"), QString("ok"));
            // Opened without the demo: what is there is what the kill left.
            const int items = QueryInt("SELECT count(*) FROM cikkszam");
            const int documents = QueryInt("SELECT count(*) FROM mozgas");
            if (items > 0) {
                QCOMPARE(mode, QString("create-demo"));
                QCOMPARE(documents, 11);
                QCOMPARE(QueryInt("SELECT count(*) FROM mozgas WHERE konyvelve=False"), 0);
                ++whole_demo;
            } else {
                QCOMPARE(documents, 0);
            }
            Database::close();
        }
        qInfo("%d of %d first starts were killed while writing, %d left a whole demo store", midWrite, attempts, whole_demo);
        QVERIFY(midWrite > 0);
    }

    // A store older than the program is refused at opening, untouched.
    void olderStructureIsRefusedAtOpening()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        // An older folder has no index on the shelf either.
        ExecSql("DROP INDEX IF EXISTS cikkszam_idx_polc");
        ExecSql("ALTER TABLE cikkszam DROP COLUMN polc");
        ExecSql("DROP TABLE okok");
        Database::close();
        const QString data = folder.path("Data");
        const QByteArray before = folderFingerprint(data);
        QString error;
        QVERIFY(!Database::open(data, &error));
        QVERIFY(error.startsWith("Az adatbázis szerkezete régebbi, mint a programé. Futtassa a karbantartó program "
                                 "Verzióváltás funkcióját."));
        QVERIFY(error.contains("cikkszam.polc"));
        QVERIFY(error.contains("okok"));
        QVERIFY(!Database::isOpen());
        QCOMPARE(folderFingerprint(data), before);
        // The maintenance tool opens it to upgrade it.
        QVERIFY(Database::open(data, &error, false, Database::Check::None));
    }

    // The engine's failures reach the user in Hungarian, the engine's own
    // words after them; only failures of the input blame the input.
    void engineFailuresInHungarian()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        struct Case {
            const char* name;
            std::function<void()> run;
            QString hungarian;
            QString engine;
            bool environmental;
        };
        auto failure = [](const std::function<void()>& run) -> std::optional<SqlError> {
            try {
                run();
            } catch (const SqlError& e) {
                return e;
            }
            return std::nullopt;
        };
        const QList<Case> cases{
            {"read-only",
             [] {
                 ExecSql("PRAGMA query_only=1");
                 auto restore = qScopeGuard([] { ExecSql("PRAGMA query_only=0"); });
                 ExecSql("UPDATE beallit SET teljeskep='I'");
             },
             "Az adatbázis nem írható", "attempt to write a readonly database", true},
            {"disk full",
             [] {
                 const int pages = QueryInt("PRAGMA page_count");
                 ExecSql(QString("PRAGMA max_page_count=%1").arg(pages));
                 auto restore = qScopeGuard([] { ExecSql("PRAGMA max_page_count=1073741823"); });
                 RunSql("INSERT INTO okok (okok, okok_nev) VALUES (99, ?)", {QString(200000, 'x')});
             },
             "Betelt a lemez", "database or disk is full", true},
            {"missing table", [] { QueryInt("SELECT count(*) FROM nincs_ilyen"); },
             "Az adatbázis szerkezete régebbi, mint a programé.", "no such table: nincs_ilyen", true},
            {"key taken", [] { ExecSql("INSERT INTO okok (okok, okok_nev) VALUES (1, 'x')"); },
             "Ez az érték már szerepel, kétszer nem vehető fel.", "UNIQUE constraint failed", false},
        };
        for (const Case& c : cases) {
            const std::optional<SqlError> e = failure(c.run);
            QVERIFY2(e.has_value(), c.name);
            // The box says it in Hungarian alone; the engine's English text
            // is kept beside it for support.
            QVERIFY2(e->engineText().contains(c.engine), qPrintable(e->engineText()));
            QVERIFY2(e->message().startsWith(c.hungarian) && !e->message().contains(c.engine), qPrintable(e->message()));
            QCOMPARE(e->isEnvironmental(), c.environmental);
            QCOMPARE(SaveErrorText(*e).startsWith("Hiányos, vagy hibás adatmegadás"), !c.environmental);
        }

        // A damaged file, from the driver's first look at it.
        Database::close();
        const QString data = folder.path("Damaged");
        QDir().mkpath(data);
        {
            QFile f(Database::filePath(folder.path("Data")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray bytes = f.readAll();
            for (int i = 4096; i < bytes.size(); i += 4096)
                std::fill(bytes.begin() + i, bytes.begin() + i + 8, char(0x5a)); // every page's header
            writeFile(Database::filePath(data), bytes);
        }
        QString error;
        const bool opened = Database::open(data, &error);
        if (opened) {
            const std::optional<SqlError> e = failure([] { QueryInt("SELECT count(*) FROM cikkszam"); });
            QVERIFY(e.has_value());
            error = e->message();
        }
        QVERIFY2(error.startsWith("Az adatbázis file sérült.") && !error.contains("malformed"), qPrintable(error));
    }

    // Another seat's write lock: a write waits for it, then fails in
    // Hungarian, naming the other seat, and changes nothing.
    void lockHeldByAnotherSeat()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        QProcess holder;
        QVERIFY(startHelper(holder, {folder.path("Data"), "hold", "-1"}, "HOLDING"));
        LockWait::setTimeout(800);
        auto restore = qScopeGuard([&] {
            LockWait::setTimeout(30000);
            holder.kill();
            holder.waitForFinished(5000);
        });
        try {
            WriteTransaction tx;
            QFAIL("the write lock was had");
        } catch (const SqlError& e) {
            QVERIFY2(e.message().startsWith("Az adatbázist egy másik gép foglalta"), qPrintable(e.message()));
            QVERIFY(!e.message().contains("database is locked"));
            QVERIFY(e.engineText().contains("database is locked"));
            QVERIFY(e.isEnvironmental());
        }
        // Reading goes on meanwhile.
        QCOMPARE(QueryInt("SELECT count(*) FROM prntip"), 6);
    }
};

QTEST_GUILESS_MAIN(TestOpeningFaults)
#include "tst_OpeningFaults.moc"
