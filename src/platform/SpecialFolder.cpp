/*
 * Maps each folder kind to the system's own lookup: the known-folder API on Windows,
 * QStandardPaths elsewhere.
 */
#include "platform/SpecialFolder.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace {
QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString out;
    // Backslashes become "/", so C:\ProgramData comes out as C:/ProgramData; on failure out stays
    // empty.
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        out = QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(path)));
    // The shell allocates the string and the caller must free it, even after a failed call; null
    // is accepted.
    CoTaskMemFree(path);
    return out;
}
}
#endif

QString SpecialFolder(SpecialFolderKind kind)
{
    switch (kind) {
    case SpecialFolderKind::CommonAppData:
#ifdef Q_OS_WIN
        return knownFolder(FOLDERID_ProgramData);
#else
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    case SpecialFolderKind::Documents:
#ifdef Q_OS_WIN
        return knownFolder(FOLDERID_Documents);
#else
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
    }
    return {};
}
