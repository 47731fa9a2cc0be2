/*
 * Gives a test a temporary root folder and, when KELVORA_TEST_SERVER is set, databases on a
 * PostgreSQL server in place of local ones. The helpers read the server's host and port from files
 * in that folder and run CREATE and DROP through one named admin connection. openDatabase takes
 * its location from storeLocation, which remembers the address made for each subfolder. The
 * destructor closes the shared connection and then drops the databases remembered there.
 */
#include "support/TestFolder.h"

#include "base/Services.h"
#include "movements/DemoMovements.h"
#include "base/AppPaths.h"
#include "store/Database.h"
#include "support/ScriptedPrompter.h"

#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {
QString serverFolder()
{
    return qEnvironmentVariable("KELVORA_TEST_SERVER");
}

// The socket folder, or the loopback address where the server listens on
// TCP for the Windows test programs.
QString serverHost()
{
    QFile f(QDir(serverFolder()).filePath(QStringLiteral("host")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : serverFolder();
}

int serverPort()
{
    // A missing file and text that is no number both give port 0.
    QFile f(QDir(serverFolder()).filePath(QStringLiteral("ready")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed().toInt() : 0;
}

// The server variant of a test program without a server binary on the
// machine reports itself skipped (CTest's SKIP_RETURN_CODE) before any test.
const bool g_checked = [] {
    if (serverFolder().isEmpty())
        return true;
    if (QFile::exists(QDir(serverFolder()).filePath(QStringLiteral("unavailable")))) {
        std::fprintf(stderr, "SKIP: no PostgreSQL server binary installed\n");
        std::exit(77);
    }
    return true;
}();

QString addressOf(const QString& database)
{
    // Concatenated: the encoded folder holds "%2F", which arg() would take.
    return QStringLiteral("postgresql://postgres@") + QString::fromUtf8(QUrl::toPercentEncoding(serverHost()))
        + QLatin1Char(':') + QString::number(serverPort()) + QLatin1Char('/') + database;
}

bool admin(const QString& sql)
{
    const QString name = QStringLiteral("kelvora_test_admin");
    {
        // The connection is added once and found by name afterwards. Passing false keeps
        // database() from opening it before the settings below are in place.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(serverHost());
        db.setPort(serverPort());
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.isOpen() && !db.open()) {
            qWarning("test server: %s", qPrintable(db.lastError().text()));
            return false;
        }
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            qWarning("test server: %s", qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}
}

TestFolder::TestFolder()
{
    (void)g_checked;
    qputenv("KELVORA_ROOT", m_dir.path().toUtf8());
    AppPaths::locate(QDir(m_dir.path()).filePath(QStringLiteral("bin/Kelvora")));
}

TestFolder::~TestFolder()
{
    // The shared connection goes first, so the test holds no session on a database about to be
    // dropped; FORCE ends sessions that remain.
    Database::close();
    for (const QString& address : std::as_const(m_serverDatabases)) {
        // The database name is what follows the last slash of the address, such as kt_12_1.
        const QString name = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
}

bool TestFolder::onServer()
{
    return !serverFolder().isEmpty();
}

QString TestFolder::newServerDatabase()
{
    static int counter = 0;
    // The process id keeps test programs running side by side apart, the counter keeps the
    // databases of one program apart: process 812 makes kt_812_1, then kt_812_2.
    const QString name = QStringLiteral("kt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    // PostgreSQL accepts an encoding and locale other than the template's only when copying
    // template0.
    if (!admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' "
                              "LC_CTYPE 'C.UTF-8'")
                   .arg(name)))
        return {};
    return addressOf(name);
}

QString TestFolder::path(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString TestFolder::storeLocation(const QString& subfolder)
{
    const QString folder = path(subfolder);
    QDir().mkpath(folder);
    if (!onServer())
        return folder;
    // The first request for a subfolder creates its database and later ones find the stored
    // address.
    auto it = m_serverDatabases.find(subfolder);
    if (it == m_serverDatabases.end())
        it = m_serverDatabases.insert(subfolder, newServerDatabase());
    return it.value();
}

bool TestFolder::openDatabase(const QString& subfolder, bool demo)
{
    // Must be read before storeLocation, which enters the subfolder in the hash and would make
    // every database look old.
    const bool made = onServer() && !m_serverDatabases.contains(subfolder);
    const QString location = storeLocation(subfolder);
    services().demoMovements = PostDemoMovements;
    QString error;
    // A new server database becomes a store only when the user says so.
    std::optional<ScriptedPrompter> yes;
    if (made) {
        yes.emplace();
        yes->expectYesNo(QStringLiteral("Létrehozzam benne az új Kelvora adatbázist?"), true);
    }
    if (location.isEmpty() || !Database::open(location, &error, demo)) {
        // qFail records the failure but does not leave the calling test, so callers check the
        // returned value with QVERIFY.
        QTest::qFail(qPrintable(QStringLiteral("Database::open: ") + error), __FILE__, __LINE__);
        return false;
    }
    return true;
}
