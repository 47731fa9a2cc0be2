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
    QStringList env{QStringLiteral("PGHOST=") + a.host, QStringLiteral("PGPORT=") + QString::number(a.port),
                    QStringLiteral("PGDATABASE=") + a.database, QStringLiteral("PGCONNECT_TIMEOUT=15")};
    if (!a.user.isEmpty())
        env << QStringLiteral("PGUSER=") + a.user;
    const QString password = Database::serverPassword(address);
    if (!password.isEmpty())
        env << QStringLiteral("PGPASSWORD=") + password;
    QString failure;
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
    zip_source_t* src = za ? zip_source_file(za, QFile::encodeName(sqlFile).constData(), 0, -1) : nullptr;
    const bool added = src && zip_file_add(za, entryName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) >= 0;
    if (!added && src)
        zip_source_free(src);
    const bool closed = za && (added ? zip_close(za) == 0 : (zip_discard(za), false));
    if (!closed) {
        if (error)
            *error = QStringLiteral("A zip file nem írható: ") + QDir::toNativeSeparators(zipFile);
        return false;
    }
    QFile::remove(zipFile);
    QFile out(partial);
    if (!out.rename(zipFile)) {
        if (error)
            *error = FileErrorText(out);
        return false;
    }
    return true;
}

}
