/*
 * Packs a folder tree into one zip archive with libzip. zipFolder() opens the archive, registers a
 * source for each file found, and lets zip_close() do the actual reading, compressing and writing.
 * Until that call nothing is packed, so each earlier failure simply discards the archive. The
 * helpers hide the platform's file name form and adapt the progress function to libzip's C
 * callback.
 */
#include "store/FolderZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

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

zip_source_t* fileSource(zip_t* za, const QString& path)
{
#ifdef Q_OS_WIN
    return zip_source_win32w(za, reinterpret_cast<const wchar_t*>(path.utf16()), 0, -1);
#else
    return zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
#endif
}

}

bool zipFolder(const QString& folder, const QString& zipFile, QString* error, const std::function<void(double)>& progress)
{
    const QDir base(folder);
    if (!base.exists()) {
        if (error)
            *error = QStringLiteral("A mappa nem létezik: %1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Kept in absolute form so that the walk below can recognise the archive itself when it lies
    // inside the folder being packed.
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
        // An opened archive owns its source; when opening fails, the source still belongs to this
        // function.
        if (out)
            zip_source_free(out);
        if (error)
            *error = QString::fromLocal8Bit(zip_error_strerror(&ze)) + QStringLiteral(": ") + QDir::toNativeSeparators(zipFile);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);

    // Hidden and system files are included. Only files are listed, so an empty subfolder leaves no
    // entry.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).absoluteFilePath() == target)
            continue;
        // QDir gives forward slashes on every platform, as zip entry names need: "sub/a.txt".
        const QString name = base.relativeFilePath(path);
        zip_source_t* src = fileSource(za, path);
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
            // zip_file_add takes over the source only on success, so here it must be freed
            // separately from the archive.
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }

    // libzip keeps just the address of progress, which stays valid because zip_close() runs before
    // this function returns. The value 0.01 asks for a call about every one percent.
    if (progress)
        zip_register_progress_callback_with_state(za, 0.01, progressCallback, nullptr,
                                                  const_cast<std::function<void(double)>*>(&progress));
    // The files are read while the archive is written; a locked or vanished
    // file fails here, and the archive is dropped rather than left half made.
    if (zip_close(za) != 0) {
        if (error)
            *error = zipMessage(za);
        // A failed zip_close() leaves the archive open, so its message can still be read above and
        // it must be released here.
        zip_discard(za);
        return false;
    }
    return true;
}

}
