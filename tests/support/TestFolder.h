#pragma once

#include <QHash>
#include <QString>
#include <QTemporaryDir>

// A throw-away root folder for one test: KELVORA_ROOT points at it, the
// settings file is located there and a data folder with a fresh database
// can be opened on request.
//
// When KELVORA_TEST_SERVER names the folder of the test server
// (tests/support/pg_test_server.sh), the database is a fresh one on that
// PostgreSQL server instead, dropped when the TestFolder goes.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();

    QString root() const { return m_dir.path(); }
    QString path(const QString& name) const;
    // Makes root/Data (or the named subfolder) and opens the shared connection
    // on it; demo asks for the demo store. Fails the test on error. On the
    // server the same subfolder name gives the same database again.
    bool openDatabase(const QString& subfolder = QStringLiteral("Data"), bool demo = false);
    // What Database::open is given for the subfolder: the folder itself, or
    // the address of its database on the test server (made when new).
    QString storeLocation(const QString& subfolder = QStringLiteral("Data"));

    // True when the tests run against the test server.
    static bool onServer();
    // The address of a new, empty database on the test server.
    static QString newServerDatabase();

private:
    QTemporaryDir m_dir;
    QHash<QString, QString> m_serverDatabases;
};
