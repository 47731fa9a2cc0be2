#include "store/Database.h"

#include "store/Schema.h"
#include "store/SqliteExtensions.h"
#include "store/StartingData.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace Database {
namespace {
QString g_dataFolder;
FileLock g_seatLock;

bool exec(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

QSqlDatabase openFile(const QString& path, const QString& name, QString* error)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return db;
    }
    if (!configure(db, error))
        db.close();
    return db;
}
}

QString filePath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(fileName());
}

bool configure(QSqlDatabase& db, QString* error)
{
    // The first statement also proves the file is a database at all.
    if (!exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), error))
        return false;
    if (!SqliteExtensions::registerOn(db)) {
        if (error)
            *error = QStringLiteral("Az adatbázis-kezelő nem SQLite.");
        return false;
    }
    return exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"), error)
        && exec(db, QStringLiteral("PRAGMA synchronous=FULL"), error);
}

bool isEmpty(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'")) && q.next()
        && q.value(0).toInt() == 0;
}

bool createSchema(QSqlDatabase& db, QString* error)
{
    if (!exec(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    for (const Schema::Table& t : Schema::tables()) {
        bool ok = exec(db, Schema::createTableSql(t), error);
        for (const QString& ix : Schema::createIndexSql(t))
            ok = ok && exec(db, ix, error);
        if (!ok) {
            exec(db, QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
    }
    return exec(db, QStringLiteral("COMMIT"), error);
}

bool open(const QString& dataFolder, QString* error, bool demoData)
{
    close();
    const QString path = filePath(dataFolder);
    if (!QFileInfo(dataFolder).isDir()) {
        if (error)
            *error = QStringLiteral("A mappa nem létezik: %1").arg(QDir::toNativeSeparators(dataFolder));
        return false;
    }
    // A folder a seat cannot write (a read-only share) gets no lock file; the
    // seat still opens, it only cannot announce itself to the tool.
    if (g_seatLock.tryLock(QDir(dataFolder).filePath(seatLockFileName()), FileLock::Mode::Shared)
        == FileLock::Result::Busy) {
        if (error)
            *error = busyMessage();
        return false;
    }
    QSqlDatabase db = openFile(path, connectionName(), error);
    if (!db.isOpen()) {
        g_seatLock.unlock();
        return false;
    }
    if (isEmpty(db)) {
        if (!createSchema(db, error) || !StartingData::insert(db, error, demoData)) {
            db.close();
            g_seatLock.unlock();
            return false;
        }
    }
    g_dataFolder = dataFolder;
    return true;
}

QSqlDatabase openExtra(const QString& dataFolder, const QString& name, QString* error)
{
    return openFile(filePath(dataFolder), name, error);
}

void close()
{
    if (QSqlDatabase::contains(connectionName())) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName());
    }
    g_seatLock.unlock();
    g_dataFolder.clear();
}

bool isOpen()
{
    return QSqlDatabase::contains(connectionName()) && QSqlDatabase::database(connectionName(), false).isOpen();
}

QSqlDatabase connection()
{
    return QSqlDatabase::database(connectionName(), false);
}

QString dataFolder()
{
    return g_dataFolder;
}

}
