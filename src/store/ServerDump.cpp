/*
 * Saves a server database into a zip file and loads it back, leaving the SQL work to PostgreSQL's
 * own pg_dump and psql. Both directions pass through a plain SQL file in a temporary folder, which
 * is removed with its contents on every return. Dumping runs pg_dump, zips its output and only
 * then replaces the target file; restoring unpacks the entry completely before psql touches the
 * server. Each function returns false on failure and, where error is given, puts a message for the
 * user in it.
 */
#include "store/ServerDump.h"

#include "platform/FileErrorText.h"
#include "platform/RunProgram.h"
#include "store/Database.h"
#include "store/ServerAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

namespace ServerDump {

namespace {
// The connection as libpq's programs take it, wholly through their
// environment (TLS and its files as the seats' connections have them).
QStringList environmentOf(const ServerAddress& a, const QString& address)
{
    QStringList env{QStringLiteral("PGHOST=") + a.host, QStringLiteral("PGPORT=") + QString::number(a.port),
                    QStringLiteral("PGDATABASE=") + a.database, QStringLiteral("PGCONNECT_TIMEOUT=15"),
                    QStringLiteral("PGSSLMODE=") + a.sslMode()};
    if (!a.user.isEmpty())
        env << QStringLiteral("PGUSER=") + a.user;
    // The variable's name is the option's in capitals after PG: sslrootcert becomes PGSSLROOTCERT.
    for (const auto& [key, value] : a.options)
        if (key == QLatin1String("sslrootcert") || key == QLatin1String("sslcert") || key == QLatin1String("sslkey")
            || key == QLatin1String("sslcrl"))
            env << QStringLiteral("PG") + key.toUpper() + QLatin1Char('=') + value;
    const QString password = Database::serverPassword(address);
    // Left out when empty, so that libpq can still look into the user's .pgpass.
    if (!password.isEmpty())
        env << QStringLiteral("PGPASSWORD=") + password;
    return env;
}
}


bool dumpToZip(const QString& address, const QString& zipFile, QString* error)
{
    ServerAddress a;
    if (!ServerAddress::parse(address, &a)) {
        if (error)
            *error = QStringLiteral("Hibás kiszolgáló cím: %1").arg(address);
        return false;
    }
    const QString pgDump = FindPostgresProgram(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty()) {
        if (error)
            *error = QStringLiteral("A pg_dump program nem található; telepítse a PostgreSQL ügyfélprogramjait.");
        return false;
    }
    // Created beside the target rather than in the system's temporary folder, so the finished
    // archive can be renamed into place on the same volume instead of being copied.
    QTemporaryDir work(QFileInfo(zipFile).absolutePath() + QStringLiteral("/kelvora-dump-XXXXXX"));
    if (!work.isValid()) {
        if (error)
            *error = QStringLiteral("Nem hozható létre átmeneti mappa: ") + QFileInfo(zipFile).absolutePath();
        return false;
    }
    const QString sqlFile = work.filePath(entryName());
    // Every setting through the environment: a database name is never read
    // as a connection string there, and the password is not on any command
    // line the other users of the machine can list.
    const QStringList env = environmentOf(a, address);
    QString failure;
    // With --no-password pg_dump fails instead of waiting for a prompt nobody would see.
    // --no-owner leaves out the ownership commands, so the restored tables belong to the user who
    // loads them and the original role need not exist there.
    if (!RunProgram(pgDump, {QStringLiteral("--no-password"), QStringLiteral("--format=plain"), QStringLiteral("--no-owner"),
                             QStringLiteral("--encoding=UTF8")},
                    env, sqlFile, &failure)) {
        if (error)
            *error = QStringLiteral("A kiszolgáló adatbázisának mentése (pg_dump) nem sikerült.\r\n") + failure;
        return false;
    }
    const QString partial = work.filePath(QStringLiteral("archive.zip"));
    int ze = 0;
    zip_t* za = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &ze);
    // libzip only notes the file here and reads it during zip_close(), so the SQL file must stay
    // in place until then.
    zip_source_t* src = za ? zip_source_file(za, QFile::encodeName(sqlFile).constData(), 0, -1) : nullptr;
    const bool added = src && zip_file_add(za, entryName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) >= 0;
    // A successful zip_file_add() hands the source over to the archive; only after a failed one is
    // it still ours to free.
    if (!added && src)
        zip_source_free(src);
    // The archive is written by zip_close(), so a full disk shows up here and not at the add. When
    // the add failed, zip_discard() drops the archive without writing and the result is false.
    const bool closed = za && (added ? zip_close(za) == 0 : (zip_discard(za), false));
    if (!closed) {
        if (error)
            *error = QStringLiteral("A zip file nem írható: ") + QDir::toNativeSeparators(zipFile);
        return false;
    }
    // QFile::rename() does not overwrite, so an earlier file has to go first; that happens only
    // once the new archive is complete.
    QFile::remove(zipFile);
    QFile out(partial);
    if (!out.rename(zipFile)) {
        if (error)
            *error = FileErrorText(out);
        return false;
    }
    return true;
}

// The target should not yet hold the dumped tables: dumpToZip() does not ask pg_dump for DROP
// statements, so a CREATE TABLE for an existing table fails and the whole restore is rolled back.
bool restoreFromZip(const QString& zipFile, const QString& address, QString* error)
{
    ServerAddress a;
    if (!ServerAddress::parse(address, &a)) {
        if (error)
            *error = QStringLiteral("Hibás kiszolgáló cím: %1").arg(address);
        return false;
    }
    const QString psql = FindPostgresProgram(QStringLiteral("psql"));
    if (psql.isEmpty()) {
        if (error)
            *error = QStringLiteral("A PostgreSQL psql programja nincs telepítve.");
        return false;
    }
    QTemporaryDir work;
    const QString sqlFile = work.filePath(entryName());
    int ze = 0;
    zip_t* za = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &ze);
    zip_file_t* entry = za ? zip_fopen(za, entryName().toUtf8().constData(), 0) : nullptr;
    // A file that is no zip at all and a zip without the expected entry both end here, with the
    // same message.
    if (!entry) {
        if (za)
            zip_close(za);
        if (error)
            *error = QStringLiteral("A file nem kiszolgálói adatbázis mentése (nincs benne %1): %2")
                         .arg(entryName(), QDir::toNativeSeparators(zipFile));
        return false;
    }
    QFile out(sqlFile);
    bool written = out.open(QIODevice::WriteOnly);
    char buffer[65536];
    zip_int64_t n = 0;
    // zip_fread() gives the number of bytes read, 0 at the end and -1 on an error. The loop stops
    // on either of the last two or on a short write.
    while (written && (n = zip_fread(entry, buffer, sizeof buffer)) > 0)
        written = out.write(buffer, n) == n;
    // Only an n of 0 means the entry was read to its end; a damaged archive leaves -1 and is
    // refused before psql starts.
    written = written && n == 0;
    zip_fclose(entry);
    zip_close(za);
    out.close();
    if (!written) {
        if (error)
            *error = QStringLiteral("A mentés nem olvasható ki: ") + QDir::toNativeSeparators(zipFile);
        return false;
    }
    QString failure;
    // ON_ERROR_STOP matters twice: by default psql carries on after a failed statement and still
    // exits with success. With it the first error ends the run with a failure code, and
    // --single-transaction undoes what was loaded before it. --no-psqlrc keeps the user's own
    // startup settings from changing this.
    if (!RunProgram(psql,
                    {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
                     QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"),
                     QStringLiteral("--file=") + sqlFile},
                    environmentOf(a, address), work.filePath(QStringLiteral("psql.out")), &failure)) {
        if (error)
            *error = QStringLiteral("A mentés visszatöltése (psql) nem sikerült; a kiszolgálón nem maradt belőle "
                                    "semmi.\r\n")
                + failure;
        return false;
    }
    return true;
}

}
