#include "store/Database.h"

#include "base/Prompter.h"
#include "store/LockWait.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"
#include "store/StartingData.h"
#include "store/StatementCache.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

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
        *error = SqlError(q.lastError(), sql).message();
    return false;
}

sqlite3* handleOf(QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// A folder that holds anything besides the database file (the journal of a
// first start that did not finish, the seats' lock file) has been in use: a store missing
// from it is not made anew without asking.
bool folderInUse(const QString& dataFolder)
{
    const QStringList ours{fileName(), fileName() + QStringLiteral("-journal"), seatLockFileName()};
    const QFileInfoList entries = QDir(dataFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                 | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : entries)
        if (!ours.contains(fi.fileName(), Qt::CaseInsensitive))
            return true;
    return false;
}

bool createStore(QSqlDatabase& db, QString* error, bool demoData)
{
    // The tables and the starting rows are one transaction: a first start
    // cut short leaves either a whole store or none.
    if (!exec(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    // Another seat may have made the store while this one waited.
    if (!isEmpty(db))
        return exec(db, QStringLiteral("COMMIT"), error);
    if (!createTables(db, error) || !StartingData::insertRows(db, error, demoData)
        || !exec(db, QStringLiteral("COMMIT"), error)) {
        exec(db, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return !demoData || StartingData::insertDemoMovements(db, error);
}

QSqlDatabase openFile(const QString& path, const QString& name, QString* error)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (!db.open()) {
        if (error)
            *error = SqlError(db.lastError(), QString()).message();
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
    if (sqlite3* h = handleOf(db))
        LockWait::install(h);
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

bool createTables(QSqlDatabase& db, QString* error)
{
    for (const Schema::Table& t : Schema::tables()) {
        if (!exec(db, Schema::createTableSql(t), error))
            return false;
        for (const QString& ix : Schema::createIndexSql(t))
            if (!exec(db, ix, error))
                return false;
    }
    return true;
}

QStringList missingStructure(QSqlDatabase& db, QString* error)
{
    QStringList missing;
    for (const Schema::Table& t : Schema::tables()) {
        QSqlQuery q(db);
        QSet<QString> columns;
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(t.name))) {
            if (error)
                *error = SqlError(q.lastError(), q.lastQuery()).message();
            return {};
        }
        while (q.next())
            columns.insert(q.value(1).toString().toLower());
        if (columns.isEmpty()) {
            missing << t.name;
            continue;
        }
        for (const Schema::Field& f : t.fields)
            if (!columns.contains(f.name.toLower()))
                missing << t.name + QLatin1Char('.') + f.name;
    }
    return missing;
}

bool open(const QString& dataFolder, QString* error, bool demoData, Check check)
{
    close();
    const QString path = filePath(dataFolder);
    if (!QFileInfo(dataFolder).isDir()) {
        if (error)
            *error = QStringLiteral("A mappa nem létezik: %1").arg(QDir::toNativeSeparators(dataFolder));
        return false;
    }
    const QFileInfo file(path);
    const bool inUse = folderInUse(dataFolder);
    auto declined = [&] {
        if (error)
            *error = missingFileText(path);
        return false;
    };
    bool asked = false;
    if ((!file.exists() || file.size() == 0) && inUse) {
        if (!AskYesNo(missingFileQuestion(path)))
            return declined();
        asked = true;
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
        if (inUse && !asked && !AskYesNo(missingFileQuestion(path))) {
            db.close();
            g_seatLock.unlock();
            return declined();
        }
        if (!createStore(db, error, demoData)) {
            db.close();
            g_seatLock.unlock();
            return false;
        }
    } else if (check == Check::Structure) {
        QString failure;
        const QStringList missing = missingStructure(db, &failure);
        if (!failure.isEmpty() || !missing.isEmpty()) {
            if (error)
                *error = !failure.isEmpty()
                    ? failure
                    : OutdatedStructureText() + QStringLiteral("\r\n") + missing.join(QStringLiteral(", "));
            db.close();
            g_seatLock.unlock();
            return false;
        }
    }
    g_dataFolder = dataFolder;
    return true;
}

QString missingFileText(const QString& path)
{
    return QStringLiteral("Az adatbázis file hiányzik vagy üres: ") + QDir::toNativeSeparators(path);
}

QString missingFileQuestion(const QString& path)
{
    return missingFileText(path) + QStringLiteral("\r\nÚj, üres adatbázist hozzak létre?");
}

QSqlDatabase openExtra(const QString& dataFolder, const QString& name, QString* error)
{
    return openFile(filePath(dataFolder), name, error);
}

void close()
{
    StatementCache::clear();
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
