// A server store's connection over a server of the test's own: a restart
// during the session, and the session's settings.
#include "store/Database.h"
#include "store/QueryModel.h"
#include "base/Services.h"
#include "store/ServerWait.h"
#include "store/ServerWatch.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
// A throw-away server in a temporary folder, on a port of this process.
class OwnServer
{
public:
    OwnServer() : m_port(56000 + int(QCoreApplication::applicationPid() % 900))
    {
#ifndef Q_OS_WIN
        m_ready = run("start") && !QFile::exists(m_dir.filePath("unavailable"));
#endif
    }
    ~OwnServer()
    {
        if (m_ready)
            run("stop");
    }
    bool ready() const { return m_ready; }
    bool restart() { return run("restart"); }
    int port() const { return m_port; }
    QString address() const
    {
        return QStringLiteral("postgresql://postgres@") + QString::fromUtf8(QUrl::toPercentEncoding(m_dir.path()))
            + QLatin1Char(':') + QString::number(m_port) + QStringLiteral("/postgres");
    }

private:
    bool run(const char* command)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELVORA_TEST_PG_PORT", QString::number(m_port));
        env.insert("KELVORA_TEST_PG_LISTEN", "127.0.0.1");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("bash", {PG_TEST_SERVER_SCRIPT, command, m_dir.path()});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            qWarning("%s", p.readAll().constData());
            return false;
        }
        return true;
    }
    QTemporaryDir m_dir;
    int m_port;
    bool m_ready = false;
};
}

class TestServerConnection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        QSKIP("starts a PostgreSQL server with pg_ctl");
#endif
    }
    void cleanup() { Database::close(); }

    // A server that is not running: said in Hungarian, libpq's words after.
    void serverDownIsSaidAsSuch()
    {
        TestFolder folder;
        QString error;
        QVERIFY(!Database::open("postgresql://postgres@" + QUrl::toPercentEncoding(folder.path("nincs")) + ":5432/k",
                                &error));
        QVERIFY2(error.startsWith("Az adatbázis-kiszolgáló nem érhető el"), qPrintable(error));
    }

    // pg_ctl restart under an open seat: a write cut off is reported as not
    // done (nothing of it stays), reads go on as if nothing happened, and
    // the seat holds its lock again; never an empty message.
    void restartDuringASession()
    {
        TestFolder folder;
        OwnServer server;
        if (!server.ready())
            QSKIP("no PostgreSQL server binary installed");
        QString error;
        {
            ScriptedPrompter prompter;
            prompter.expectYesNo("Létrehozzam benne az új Kelvora adatbázist?", true);
            QVERIFY2(Database::open(server.address(), &error), qPrintable(error));
        }
        ExecSql("UPDATE tulajdonos SET tulajdonos = 'Előtte'");
        const QString seatLocks = "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() "
                                  "AND mode = 'ShareLock'";
        QCOMPARE(QueryInt(seatLocks), 1);

        // A write transaction the restart cuts off.
        try {
            WriteTransaction tx(Database::connection());
            ExecSql("UPDATE tulajdonos SET tulajdonos = 'Félbe'");
            QVERIFY(server.restart());
            ExecSql("UPDATE cikkszam SET keszlet = 0");
            tx.commit();
            QFAIL("the transaction went on over a restart");
        } catch (const SqlError& e) {
            QVERIFY2(e.message().startsWith(Database::connectionLostText()), qPrintable(e.message()));
            QVERIFY(e.isEnvironmental());
        }
        QCOMPARE(QueryStr("SELECT tulajdonos FROM tulajdonos"), QString("Előtte"));
        QCOMPARE(QueryInt(seatLocks), 1);

        // Idle over a restart: a panel's list reads again (F5), the next
        // read just reads; a write is told as not done, and the one after
        // it is done.
        QueryModel panel;
        panel.setSql("SELECT okok, okok_nev FROM okok ORDER BY okok");
        panel.open();
        const int reasons = panel.rowCount();
        QVERIFY(reasons > 0);
        QVERIFY(server.restart());
        panel.open();
        QCOMPARE(panel.rowCount(), reasons);
        QVERIFY(server.restart());
        QCOMPARE(QueryStr("SELECT tulajdonos FROM tulajdonos"), QString("Előtte"));
        QVERIFY(server.restart());
        try {
            ExecSql("UPDATE tulajdonos SET tulajdonos = 'Utána'");
            QFAIL("a write over a restart was reported done");
        } catch (const SqlError& e) {
            QVERIFY2(e.message().startsWith(Database::connectionLostText()), qPrintable(e.message()));
        }
        QCOMPARE(QueryStr("SELECT tulajdonos FROM tulajdonos"), QString("Előtte"));
        ExecSql("UPDATE tulajdonos SET tulajdonos = 'Utána'");
        QCOMPARE(QueryStr("SELECT tulajdonos FROM tulajdonos"), QString("Utána"));

        // The session's settings: quotes and backslashes of a text as
        // SqlQuote writes them, read back by the server as they were.
        const QString text = "O'Brien \\n C:\\Raktár\\";
        QCOMPARE(QueryStr("SELECT " + SqlQuote(text)), text);
        QCOMPARE(QueryStr("SHOW statement_timeout"), QString("2min"));
    }

    // TLS asked for in the address against a server that has none: refused
    // with a message that says so, never a fall back to plain text. This
    // machine's server without the setting connects as it can, and the
    // window's title says how.
    void tlsRequiredAgainstAServerWithout()
    {
        TestFolder folder;
        OwnServer server;
        if (!server.ready())
            QSKIP("no PostgreSQL server binary installed");
        const QString tcp = QString("postgresql://postgres@127.0.0.1:%1/postgres").arg(server.port());
        QString error;
        {
            ScriptedPrompter prompter; // no question: nothing is made
            QVERIFY(!Database::open(tcp + "?sslmode=require", &error));
            QVERIFY2(error.startsWith("A kiszolgáló nem ad titkosított (TLS) kapcsolatot"), qPrintable(error));
            QVERIFY(!Database::open(tcp + "?sslmode=verify-full&sslrootcert=" + folder.path("nincs ca.pem"), &error));
            QVERIFY2(error.contains("sslmode=verify-full"), qPrintable(error));
            QVERIFY(!Database::open(tcp + "?password=titok", &error));
            QVERIFY2(error.contains("Ismeretlen kapcsolati beállítás a címben: password"), qPrintable(error));
        }
        ScriptedPrompter prompter;
        prompter.expectYesNo("Létrehozzam benne az új Kelvora adatbázist?", true);
        QVERIFY2(Database::open(tcp, &error), qPrintable(error));
        QCOMPARE(Database::connectionSecurity(), QString("titkosítatlan"));
        QCOMPARE(Database::storeDescription(),
                 QString("kiszolgáló: postgresql://postgres@127.0.0.1:%1/postgres, titkosítatlan").arg(server.port()));
        QCOMPARE(QueryInt("SELECT count(*) FROM pg_stat_ssl WHERE pid = pg_backend_pid() AND ssl"), 0);
    }

    // A server whose process for this seat stopped answering (SIGSTOP): a
    // read does not freeze the seat past the time limit and its margin, it
    // reads on a new session; a write is told as cut off. A live server's
    // statement past the limit ends with the limit's message.
    void hungBackendEndsInAMessage()
    {
        TestFolder folder;
        OwnServer server;
        if (!server.ready())
            QSKIP("no PostgreSQL server binary installed");
        const int limit = ServerWatch::timeLimitSeconds();
        ServerWatch::setTimeLimitSeconds(2);
        QString error;
        {
            ScriptedPrompter prompter;
            prompter.expectYesNo("Létrehozzam benne az új Kelvora adatbázist?", true);
            QVERIFY2(Database::open(server.address(), &error), qPrintable(error));
        }
        try {
            QueryStr("SELECT CAST(pg_sleep(5) AS TEXT)");
            QFAIL("a statement past the limit went on");
        } catch (const SqlError& e) {
            QVERIFY2(e.message().contains("időkorláton belül"), qPrintable(e.message()));
        }
        const auto signal = [](const char* which, int pid) {
            return QProcess::execute("kill", {QString("-") + which, QString::number(pid)}) == 0;
        };
        int backend = QueryInt("SELECT pg_backend_pid()");
        QVERIFY(signal("STOP", backend));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(QueryStr("SELECT tulajdonos FROM tulajdonos"), QueryStr("SELECT tulajdonos FROM tulajdonos"));
        QVERIFY2(clock.elapsed() < 1000 * (ServerWatch::hungAfterSeconds() + 5), qPrintable(QString::number(clock.elapsed())));
        QVERIFY(signal("CONT", backend));
        backend = QueryInt("SELECT pg_backend_pid()");
        QVERIFY(signal("STOP", backend));
        try {
            ExecSql("UPDATE tulajdonos SET tulajdonos = 'Soha'");
            QFAIL("a write to a stopped server was reported done");
        } catch (const SqlError& e) {
            QVERIFY2(e.message().startsWith(ServerWatch::hungText()), qPrintable(e.message()));
            QVERIFY(e.isEnvironmental());
        }
        // The server had the statement: resumed, it may still finish it,
        // whole, as the message says.
        const QString before = QueryStr("SELECT tulajdonos FROM tulajdonos");
        QVERIFY(signal("CONT", backend));
        QTest::qWait(500);
        const QString after = QueryStr("SELECT tulajdonos FROM tulajdonos");
        QVERIFY2(after == before || after == "Soha", qPrintable(after));
        Database::close();
        ServerWatch::setTimeLimitSeconds(limit);
    }

    // The program's own exchanges (a posting's lock and read, its writes)
    // on a server that leaves them unanswered: after a few seconds the wait
    // window, whose "Mégsem" gives up. A stopped server process is cut off
    // (told as such, the next operation on a new session); a live server's
    // statement is cancelled and nothing changed.
    void megsemEndsTheWaitForAServer()
    {
        TestFolder folder;
        OwnServer server;
        if (!server.ready())
            QSKIP("no PostgreSQL server binary installed");
        QString error;
        {
            ScriptedPrompter prompter;
            prompter.expectYesNo("Létrehozzam benne az új Kelvora adatbázist?", true);
            QVERIFY2(Database::open(server.address(), &error), qPrintable(error));
        }
        const auto previous = services().waitForServer;
        int windows = 0;
        int firstAt = -1;
        services().waitForServer = [&](int waitedMs) {
            if (firstAt < 0)
                firstAt = waitedMs;
            return ++windows < 3; // the third look presses "Mégsem"
        };
        const auto signal = [](const char* which, int pid) {
            return QProcess::execute("kill", {QString("-") + which, QString::number(pid)}) == 0;
        };
        const int backend = QueryInt("SELECT pg_backend_pid()");
        QVERIFY(signal("STOP", backend));
        QElapsedTimer clock;
        clock.start();
        try {
            WriteTransaction tx;
            QFAIL("a write began on a stopped server");
        } catch (const SqlError& e) {
            QVERIFY2(e.message().startsWith(ServerWait::givenUpText()), qPrintable(e.message()));
            QVERIFY(e.isEnvironmental());
        }
        QVERIFY2(clock.elapsed() < ServerWait::windowDelayMs() + 6000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(windows, 3);
        QVERIFY(firstAt >= ServerWait::windowDelayMs());
        QVERIFY(signal("CONT", backend));

        // A live server: the statement is cancelled, the session goes on.
        windows = 0;
        {
            WriteTransaction tx;
            ExecSql("UPDATE tulajdonos SET tulajdonos = 'Soha'");
            try {
                SqlDialect::runServerScript(Database::connection(), "SELECT pg_sleep(30); COMMIT;");
                QFAIL("a cancelled statement was reported done");
            } catch (const SqlError& e) {
                QCOMPARE(e.message(), ServerWait::cancelledText());
            }
        }
        QCOMPARE(windows, 3);
        QVERIFY(QueryStr("SELECT tulajdonos FROM tulajdonos") != "Soha");
        services().waitForServer = previous;
        Database::close();
    }
};

QTEST_GUILESS_MAIN(TestServerConnection)
#include "tst_ServerConnection.moc"
