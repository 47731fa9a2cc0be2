#include "store/FolderZip.h"

#include "store/Database.h"
#include "store/DatabaseSnapshot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

namespace FolderZip {
namespace {

QString zipMessage(zip_t* za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

void progressCallback(zip_t*, double done, void* state)
{
    (*static_cast<const std::function<void(double)>*>(state))(done);
}

// The journal is the half of a transaction in progress: the snapshot has
// the database without it. The seats' lock file is no data either.
bool isJournal(const QString& relativeName)
{
    if (relativeName.compare(Database::seatLockFileName(), Qt::CaseInsensitive) == 0)
        return true;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (relativeName.compare(Database::fileName() + QLatin1String(suffix), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An archive holds no secret: an older store's mail password, still in
// table mail until a seat moves it to its credential store, is blanked in
// the copy, its bytes overwritten. A file without the table is left alone.
bool blankSecrets(const QString& copy, QString* why)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    sqlite3_stmt* has = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'mail'", -1, &has, nullptr)
            == SQLITE_OK
        && sqlite3_step(has) == SQLITE_ROW) {
        sqlite3_finalize(has);
        has = nullptr;
        if (sqlite3_exec(db, "PRAGMA secure_delete = ON; UPDATE mail SET pwd = '' WHERE pwd <> '';", nullptr, nullptr,
                         nullptr)
            != SQLITE_OK) {
            *why = QString::fromUtf8(sqlite3_errmsg(db));
            ok = false;
        }
    }
    sqlite3_finalize(has);
    sqlite3_close(db);
    return ok;
}

zip_source_t* fileSource(zip_t* za, const QString& path)
{
#ifdef Q_OS_WIN
    return zip_source_win32w(za, reinterpret_cast<const wchar_t*>(path.utf16()), 0, -1);
#else
    return zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
#endif
}

}

bool zipFolder(const QString& givenFolder, const QString& zipFile, QString* error,
               const std::function<void(double)>& progress)
{
    // Entry names, and the database file that is packed from its snapshot,
    // are found relative to the folder: that needs its absolute path.
    const QString folder = QFileInfo(givenFolder).absoluteFilePath();
    const QDir base(folder);
    if (!base.exists()) {
        if (error)
            *error = QStringLiteral("A mappa nem létezik: %1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QString target = QFileInfo(zipFile).absoluteFilePath();

    zip_error_t ze;
    zip_error_init(&ze);
#ifdef Q_OS_WIN
    zip_source_t* out = zip_source_win32w_create(reinterpret_cast<const wchar_t*>(zipFile.utf16()), 0, -1, &ze);
#else
    zip_source_t* out = zip_source_file_create(QFile::encodeName(zipFile).constData(), 0, -1, &ze);
#endif
    zip_t* za = out ? zip_open_from_source(out, ZIP_CREATE | ZIP_TRUNCATE, &ze) : nullptr;
    if (!za) {
        if (out)
            zip_source_free(out);
        if (error)
            *error = QString::fromLocal8Bit(zip_error_strerror(&ze)) + QStringLiteral(": ") + QDir::toNativeSeparators(zipFile);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);

    // The snapshot lies beside the archive until the archive is closed
    // (the files are read then); that folder has room for the archive.
    QTemporaryDir scratch(QFileInfo(target).absolutePath() + QStringLiteral("/.kelvora-mentes-XXXXXX"));
    const QString scratchPath = scratch.isValid() ? QFileInfo(scratch.path()).absoluteFilePath() + QLatin1Char('/') : QString();
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        zip_discard(za);
        return false;
    };

    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (absolute == target || (!scratchPath.isEmpty() && absolute.startsWith(scratchPath)))
            continue;
        const QString name = base.relativeFilePath(path);
        if (isJournal(name))
            continue;
        QString packed = path;
        if (name.compare(Database::fileName(), Qt::CaseInsensitive) == 0) {
            if (!scratch.isValid())
                return fail(scratch.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(target));
            const QString copy = scratch.filePath(Database::fileName());
            QString why;
            const DatabaseSnapshot::Result r = DatabaseSnapshot::take(path, copy, &why);
            if (r == DatabaseSnapshot::Result::Taken) {
                if (!blankSecrets(copy, &why))
                    return fail(why);
                packed = copy;
            } else if (r == DatabaseSnapshot::Result::Failed) {
                return fail(why);
            }
        }
        zip_source_t* src = fileSource(za, packed);
        if (!src) {
            if (error)
                *error = zipMessage(za) + QStringLiteral(": ") + QDir::toNativeSeparators(path);
            zip_discard(za);
            return false;
        }
        const zip_int64_t index = zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            if (error)
                *error = zipMessage(za) + QStringLiteral(": ") + name;
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }

    if (progress)
        zip_register_progress_callback_with_state(za, 0.01, progressCallback, nullptr,
                                                  const_cast<std::function<void(double)>*>(&progress));
    // The files are read while the archive is written; a locked or vanished
    // file fails here, and the archive is dropped rather than left half made.
    if (zip_close(za) != 0) {
        if (error)
            *error = zipMessage(za);
        zip_discard(za);
        return false;
    }
    return true;
}

}
