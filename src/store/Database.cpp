#include "store/Database.h"

#include "base/Prompter.h"
#include "store/LockWait.h"
#include "store/Schema.h"
#include "store/ServerAddress.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"
#include "store/StartingData.h"
#include "store/StatementCache.h"
#include "store/StoreMarker.h"
#include "store/ServerWatch.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace Database {
namespace {
QString g_dataFolder;
QString g_movedTo;
// Used for file stores only; on a server an advisory lock of the session takes its place.
FileLock g_seatLock;

// The error pointer may be null, which lets a ROLLBACK run without overwriting the message of the
// failure that led to it.
bool exec(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = SqlError(q.lastError(), sql).message();
    return false;
}

// Gives the driver's own SQLite handle, or null for another driver. The type name is compared
// before the cast because the variant holds an untyped pointer. The connection keeps ownership, so
// the handle must not be closed or used after it.
sqlite3* handleOf(QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// A folder that holds anything besides the database file and its journal
// has been in use: a store missing from it is not made anew without asking.
// The seats' lock file counts: it appears only once the folder holds a store
// (open), so a first start cut short leaves no such sign, while a folder
// whose store has gone keeps it.
bool folderInUse(const QString& dataFolder)
{
    const QStringList ours{fileName(), fileName() + QStringLiteral("-journal")};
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
    try {
        SqlDialect::beginWrite(db);
    } catch (const SqlError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    // Another seat may have made the store while this one waited.
    if (!isEmpty(db))
        return exec(db, QStringLiteral("COMMIT"), error);
    // The demo history belongs to the same transaction: a demo store never
    // stands with its items but without their movements.
    if (!createTables(db, error) || !StartingData::insertRows(db, error, demoData) || !syncKeys(db, error)
        || (demoData && !StartingData::insertDemoMovements(db, error)) || !exec(db, QStringLiteral("COMMIT"), error)) {
        exec(db, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return true;
}

// The passwords servers asked for, by login (host, port, user), kept in
// memory for this run only (a second connection, the archive's dump);
// never written anywhere.
QHash<QString, QString> g_serverPasswords;

QString loginKey(const ServerAddress& a)
{
    return a.host + QLatin1Char('\n') + QString::number(a.port) + QLatin1Char('\n') + a.user;
}

bool passwordMissing(const QSqlError& e)
{
    return (e.databaseText() + e.driverText()).contains(QLatin1String("no password supplied"));
}

bool passwordRefused(const QSqlError& e)
{
    return (e.databaseText() + e.driverText()).contains(QLatin1String("password authentication failed"));
}

bool needsPassword(const QSqlError& e)
{
    return passwordMissing(e) || passwordRefused(e);
}

// A connection the TLS setting refused, told as such; empty for any other
// failure.
QString tlsFailureText(const QSqlError& e, const ServerAddress& a)
{
    const QString t = e.databaseText() + e.driverText();
    if (t.contains(QLatin1String("does not support SSL")))
        return QStringLiteral("A kiszolgáló nem ad titkosított (TLS) kapcsolatot, a beállítás pedig megköveteli "
                              "(sslmode=%1); titkosítatlanul a program nem kapcsolódik.\r\n")
                   .arg(a.sslMode())
            + t.trimmed();
    if (t.contains(QLatin1String("certificate")) || t.contains(QLatin1String("SSL")))
        return QStringLiteral("A kiszolgáló tanúsítványa nem ellenőrizhető, vagy a titkosított (TLS) kapcsolat nem "
                              "jött létre (sslmode=%1).\r\n")
                   .arg(a.sslMode())
            + t.trimmed();
    return {};
}

// The server down or out of reach, said in Hungarian before libpq's words.
QString serverUnreachableText(const QSqlError& e)
{
    const QString t = (e.databaseText() + QLatin1Char(' ') + e.driverText()).trimmed();
    if (t.contains(QLatin1String("Connection refused")) || t.contains(QLatin1String("No such file or directory"))
        || t.contains(QLatin1String("timeout expired")) || t.contains(QLatin1String("could not translate host name"))
        || t.contains(QLatin1String("Network is unreachable")) || t.contains(QLatin1String("No route to host"))
        || t.contains(QLatin1String("the database system is")))
        return QStringLiteral("Az adatbázis-kiszolgáló nem érhető el (nem fut, vagy a gép, a port nem elérhető).\r\n")
            + e.databaseText().trimmed();
    if (t.contains(QLatin1String("does not exist")))
        return QStringLiteral("A kiszolgálón nincs ilyen adatbázis vagy felhasználó.\r\n") + e.databaseText().trimmed();
    return SqlError(e, QString()).message();
}

QSqlDatabase openServer(const QString& addressText, const QString& name, QString* error, bool mayAsk)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    ServerAddress a;
    if (!db.isValid() || !ServerAddress::parse(addressText, &a)) {
        if (error)
            *error = !db.isValid() ? QStringLiteral("A PostgreSQL adatbázis-meghajtó nincs telepítve.")
                : QStringLiteral("Hibás kiszolgáló cím: ") + addressText
                    + (a.problem.isEmpty() ? QString() : QStringLiteral("\r\n") + a.problem);
        return db;
    }
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setDatabaseName(a.database);
    if (!a.user.isEmpty())
        db.setUserName(a.user);
    // Keepalives: a server or network gone quiet is noticed in about a
    // minute instead of when the seat's next statement hangs.
    // The address's own options (TLS, a CA file) come last and win.
    db.setConnectOptions(QStringLiteral("connect_timeout=15;application_name=Kelvora;keepalives=1;"
                                        "keepalives_idle=30;keepalives_interval=10;keepalives_count=3;")
                         + a.connectOptions());
    const QString key = loginKey(a);
    const QString known = g_serverPasswords.value(key);
    if (!known.isEmpty())
        db.setPassword(known);
    bool opened = db.open();
    // A password typed in (or kept from earlier in the run) that the server
    // refused is said to be wrong, not missing.
    bool refused = !opened && !known.isEmpty() && passwordRefused(db.lastError());
    // libpq has tried the user's .pgpass first; only then is the user asked.
    for (int tries = 0; !opened && mayAsk && tries < 3 && needsPassword(db.lastError()); ++tries) {
        QString password;
        const QString prompt = (refused ? QStringLiteral("A megadott jelszó hibás.\r\n") : QString())
            + QStringLiteral("Az adatbázis-kiszolgáló jelszót kér (%1).\r\nJelszó:").arg(a.display());
        if (!InputMaskedText(QStringLiteral("Kiszolgáló jelszava"), prompt, QStringLiteral("*"), password))
            break;
        db.setPassword(password);
        opened = db.open();
        refused = !opened && passwordRefused(db.lastError());
        if (opened)
            g_serverPasswords.insert(key, password);
    }
    if (!opened) {
        if (refused)
            g_serverPasswords.remove(key);
        if (error)
            *error = refused ? passwordRefusedText()
                : needsPassword(db.lastError())
                ? QStringLiteral("A kiszolgáló elutasította a bejelentkezést: hiányzó jelszó (nem adta meg).")
                : tlsFailureText(db.lastError(), a).isEmpty() ? serverUnreachableText(db.lastError())
                : tlsFailureText(db.lastError(), a);
        return db;
    }
    if (!configure(db, error))
        db.close();
    return db;
}

QSqlDatabase openFile(const QString& path, const QString& name, QString* error)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // SQLite creates a missing file and does not read an existing one yet, so a file that is no
    // database passes here and fails in configure.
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
    if (SqlDialect::isServer(db)) {
        // The writer lock is waited for through LockWait (beginWrite); this
        // bounds a wait for a row another seat's transaction holds, ending
        // in the same busy message.
        // Texts are written into statements with quotes doubled and
        // backslashes as they are (SqlQuote): right only while the session
        // keeps standard_conforming_strings on, so it is set and checked.
        if (!exec(db, QStringLiteral("SET lock_timeout = '30s'"), error)
            || !exec(db, QStringLiteral("SET datestyle = 'ISO, YMD'"), error)
            || !exec(db, QStringLiteral("SET client_encoding = 'UTF8'"), error)
            || !exec(db, QStringLiteral("SET standard_conforming_strings = on"), error))
            return false;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SHOW standard_conforming_strings")) || !q.next()
            || q.value(0).toString() != QLatin1String("on")) {
            if (error)
                *error = QStringLiteral("A kiszolgáló nem engedi bekapcsolni a standard_conforming_strings "
                                        "beállítást; így a program nem dolgozhat vele.");
            return false;
        }
        return true;
    }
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
    if (SqlDialect::isServer(db))
        return StoreMarker::inspectServer(db).state == StoreMarker::ServerState::Empty;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'")) && q.next()
        && q.value(0).toInt() == 0;
}

bool createServerIndexes(QSqlDatabase& db, QString* error)
{
    for (const Schema::Table& t : Schema::tables())
        for (const QString& ix : Schema::serverCreateIndexSql(t))
            if (!exec(db, ix, error))
                return false;
    // Without pg_trgm (not installed, or a role that may not add it)
    // the picker's search still works, unindexed.
    exec(db, QStringLiteral("SAVEPOINT kereso"), nullptr);
    bool indexed = true;
    for (const QString& sql : Schema::serverSearchIndexSql())
        indexed = indexed && exec(db, sql, nullptr);
    exec(db, indexed ? QStringLiteral("RELEASE SAVEPOINT kereso") : QStringLiteral("ROLLBACK TO SAVEPOINT kereso"),
         nullptr);
    return true;
}

bool createTables(QSqlDatabase& db, QString* error, bool withIndexes)
{
    if (SqlDialect::isServer(db)) {
        if (!exec(db, Schema::serverCollationSql(), error))
            return false;
        for (const Schema::Table& t : Schema::tables())
            if (!exec(db, Schema::serverCreateTableSql(t), error))
                return false;
        if (withIndexes && !createServerIndexes(db, error))
            return false;
        return StoreMarker::markServer(db, error);
    }
    for (const Schema::Table& t : Schema::tables()) {
        if (!exec(db, Schema::createTableSql(t), error))
            return false;
        for (const QString& ix : Schema::createIndexSql(t))
            if (!exec(db, ix, error))
                return false;
    }
    for (const QString& sql : Schema::searchIndexSql())
        if (!exec(db, sql, error))
            return false;
    return true;
}

// An empty list has two meanings, nothing missing or a failed read, and only error tells them
// apart; pass a pointer to an empty string and look at it.
QStringList missingStructure(QSqlDatabase& db, QString* error)
{
    QStringList missing;
    for (const Schema::Table& t : Schema::tables()) {
        QSet<QString> columns;
        try {
            for (const QString& c : SqlDialect::columnNames(db, t.name))
                columns.insert(c);
        } catch (const SqlError& e) {
            if (error)
                *error = e.message();
            return {};
        }
        // A table without columns does not exist; it is listed once by its name and its fields are
        // not listed singly.
        if (columns.isEmpty()) {
            missing << t.name;
            continue;
        }
        // The schema's name is lowered for the comparison, which relies on columnNames giving
        // lower-case names.
        for (const Schema::Field& f : t.fields)
            if (!columns.contains(f.name.toLower()))
                missing << t.name + QLatin1Char('.') + f.name;
    }
    return missing;
}

// With 17 as the largest key the sequence is set to 18, and the false makes the next insert take
// 18 itself; an empty table gives 0 + 1, so its first key is 1. SQLite stores return at once.
bool syncKeys(QSqlDatabase& db, QString* error)
{
    if (!SqlDialect::isServer(db))
        return true;
    // Rows written with their keys (the starting rows, a moved folder store)
    // leave an identity behind them: the next key must follow the largest.
    for (const Schema::Table& t : Schema::tables())
        for (const Schema::Field& f : t.fields)
            if (f.type == Schema::FieldType::AutoInc
                && !exec(db,
                         QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                        "COALESCE((SELECT max(%2) FROM %1), 0) + 1, false)")
                             .arg(t.name, f.name),
                         error))
                return false;
    return true;
}

bool isServer(const QString& dataFolder)
{
    return ServerAddress::isServerAddress(dataFolder);
}

namespace {
// Every table and field of the schema is in the store; error tells what is
// missing, or why the store could not be read.
bool structureComplete(QSqlDatabase& db, QString* error)
{
    // Collected apart from the caller's error, which may be null, so that a failed read is not
    // mistaken for a complete structure.
    QString failure;
    const QStringList missing = missingStructure(db, &failure);
    if (failure.isEmpty() && missing.isEmpty())
        return true;
    if (error)
        *error = !failure.isEmpty() ? failure
                                    : OutdatedStructureText() + QStringLiteral("\r\n") + missing.join(QStringLiteral(", "));
    return false;
}

bool openServerStore(const QString& address, QString* error, bool demoData, Check check)
{
    QSqlDatabase db = openServer(address, connectionName(), error, true);
    if (!db.isOpen())
        return false;
    // A seat's statement that the server has not finished in two minutes
    // (a stuck lock, a runaway query) ends with a message instead of a
    // frozen seat; the maintenance tool's long work has no such limit.
    if (!exec(db, QStringLiteral("SET statement_timeout = '%1s'").arg(ServerWatch::timeLimitSeconds()), error)) {
        db.close();
        return false;
    }
    // Held for the session, let go when the connection closes, however the
    // seat ends.
    QSqlQuery seat(db);
    if (!seat.exec(QStringLiteral("SELECT pg_try_advisory_lock_shared(%1)").arg(SqlDialect::seatLockKey()))
        || !seat.next() || !seat.value(0).toBool()) {
        if (error)
            *error = seat.lastError().isValid() ? SqlError(seat.lastError(), seat.lastQuery()).message() : busyMessage();
        db.close();
        return false;
    }
    // The catalog, not what this login may read, tells a store of ours from
    // an empty database or someone else's: a login that sees none of the
    // tables never fills the database beside them.
    ServerAddress a;
    ServerAddress::parse(address, &a);
    const StoreMarker::ServerFinding found = StoreMarker::inspectServer(db);
    if (found.state == StoreMarker::ServerState::Empty) {
        if (!AskYesNo(StoreMarker::emptyServerQuestion(a.display()))) {
            if (error)
                *error = QStringLiteral("Az adatbázis nem jött létre: ") + a.display();
            db.close();
            return false;
        }
        if (!createStore(db, error, demoData)) {
            db.close();
            return false;
        }
    } else if (found.state != StoreMarker::ServerState::Ours) {
        if (error)
            *error = StoreMarker::refusalText(found, a.display());
        db.close();
        return false;
    } else if (check == Check::Structure && !structureComplete(db, error)) {
        db.close();
        return false;
    }
    g_dataFolder = address.trimmed();
    return true;
}
}

bool open(const QString& givenFolder, QString* error, bool demoData, Check check)
{
    close();
    if (isServer(givenFolder))
        return openServerStore(givenFolder, error, demoData, check);
    // What is done later with the folder (an archive, a second connection)
    // must not depend on the working folder of that moment.
    const QString dataFolder = QDir::isRelativePath(givenFolder)
        ? QDir::toNativeSeparators(QFileInfo(givenFolder).absoluteFilePath())
        : givenFolder;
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
    // seat still opens, it only cannot announce itself to the tool. Where
    // there is no lock file yet, it is made once the store stands, so that
    // it marks a folder that has held one (folderInUse).
    const QString lockPath = QDir(dataFolder).filePath(seatLockFileName());
    auto takeSeatLock = [&] {
        if (g_seatLock.tryLock(lockPath, FileLock::Mode::Shared) != FileLock::Result::Busy)
            return true;
        if (error)
            *error = busyMessage();
        return false;
    };
    if (QFileInfo::exists(lockPath) && !takeSeatLock())
        return false;
    QSqlDatabase db = openFile(path, connectionName(), error);
    auto fail = [&] {
        db.close();
        g_seatLock.unlock();
        return false;
    };
    if (!db.isOpen())
        return fail();
    if (isEmpty(db)) {
        if (inUse && !asked && !AskYesNo(missingFileQuestion(path))) {
            fail();
            return declined();
        }
        if (!createStore(db, error, demoData))
            return fail();
    } else if (check == Check::Structure && !structureComplete(db, error)) {
        return fail();
    }
    if (!g_seatLock.isLocked() && !takeSeatLock())
        return fail();
    g_dataFolder = dataFolder;
    // A moved folder still opens (its history can be read), but its seat is
    // told where the store is and writes nothing more here.
    g_movedTo = StoreMarker::movedTo(dataFolder);
    if (!g_movedTo.isEmpty())
        ShowWarning(StoreMarker::movedText(g_movedTo));
    return true;
}

QString movedTo()
{
    return g_movedTo;
}

QString missingFileText(const QString& path)
{
    return QStringLiteral("Az adatbázis file hiányzik vagy üres: ") + QDir::toNativeSeparators(path);
}

QString missingFileQuestion(const QString& path)
{
    return missingFileText(path) + QStringLiteral("\r\nÚj, üres adatbázist hozzak létre?");
}

QSqlDatabase openExtra(const QString& dataFolder, const QString& name, QString* error, bool mayAsk)
{
    if (isServer(dataFolder))
        return openServer(dataFolder, name, error, mayAsk);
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
    g_movedTo.clear();
}

QString serverPassword(const QString& address)
{
    ServerAddress a;
    return ServerAddress::parse(address, &a) ? g_serverPasswords.value(loginKey(a)) : QString();
}

bool restoreLostConnection(QSqlDatabase db, QString* error)
{
    const bool main = db.connectionName() == connectionName();
    if (!SqlDialect::connectionLost(db))
        return true;
    if (main)
        StatementCache::clear();
    db.close();
    QString failure;
    bool ok = db.open();
    if (!ok)
        failure = SqlError(db.lastError(), QString()).message();
    ok = ok && configure(db, &failure) && (!main || exec(db, QStringLiteral("SET statement_timeout = '%1s'").arg(ServerWatch::timeLimitSeconds()), &failure));
    if (ok && main) {
        QSqlQuery seat(db);
        ok = seat.exec(QStringLiteral("SELECT pg_try_advisory_lock_shared(%1)").arg(SqlDialect::seatLockKey()))
            && seat.next() && seat.value(0).toBool();
        if (!ok)
            failure = busyMessage();
    }
    if (!ok) {
        db.close();
        if (error)
            *error = QStringLiteral("A kapcsolat az adatbázis-kiszolgálóval megszakadt, és most nem állítható helyre; "
                                    "próbálja újra később.\r\n")
                + failure;
    }
    return ok;
}

QString connectionLostText()
{
    return QStringLiteral("A kapcsolat az adatbázis-kiszolgálóval megszakadt; a művelet nem történt meg, semmi sem "
                          "változott. A program a következő műveletnél újra kapcsolódik.");
}

QString storeDescription()
{
    if (g_dataFolder.isEmpty())
        return {};
    if (!isServer(g_dataFolder))
        return QStringLiteral("mappa: ") + QDir::toNativeSeparators(g_dataFolder)
            + (g_movedTo.isEmpty() ? QString() : QStringLiteral(" (átköltözött a kiszolgálóra)"));
    ServerAddress a;
    ServerAddress::parse(g_dataFolder, &a);
    return QStringLiteral("kiszolgáló: ") + a.display() + QStringLiteral(", ") + connectionSecurity(connection());
}

QString connectionSecurity(const QSqlDatabase& db)
{
    if (!SqlDialect::isServer(db))
        return {};
    return SqlDialect::usesTls(db) ? QStringLiteral("titkosított (TLS)") : QStringLiteral("titkosítatlan");
}

bool isLoginRefusal(const QString& error)
{
    return error.startsWith(QStringLiteral("A kiszolgáló elutasította a bejelentkezést"));
}

QString passwordRefusedText()
{
    return QStringLiteral("A kiszolgáló elutasította a bejelentkezést: hibás jelszó.");
}

bool isOpen()
{
    return QSqlDatabase::contains(connectionName()) && QSqlDatabase::database(connectionName(), false).isOpen();
}

QSqlDatabase connection()
{
    // The false means that asking never opens the connection; before open the result is an invalid
    // one.
    return QSqlDatabase::database(connectionName(), false);
}

QString dataFolder()
{
    return g_dataFolder;
}

}
