#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>

namespace {
// The shell itself, whatever Qt's platform plugin offers: a file by its
// association, an address by its scheme's handler, a program started.
bool shellExecute(const QString& target, const QString& folder)
{
    const std::wstring what = target.toStdWString();
    const std::wstring dir = QDir::toNativeSeparators(folder).toStdWString();
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = nullptr;
    info.lpFile = what.c_str();
    info.lpDirectory = folder.isEmpty() ? nullptr : dir.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}
}
#endif

bool OpenWithShell(const QString& target, const QString& workingFolder)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return false;
    // "C:\x" names a file, not a URL of scheme "c".
    const QUrl url(t, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) {
#ifdef Q_OS_WIN
        return shellExecute(url.toString(QUrl::FullyEncoded), QString());
#else
        return QDesktopServices::openUrl(url);
#endif
    }
    const QString path = workingFolder.isEmpty() ? t : QDir(workingFolder).absoluteFilePath(t);
    const QString file = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (!QFileInfo::exists(file))
        return false;
#ifdef Q_OS_WIN
    return shellExecute(QDir::toNativeSeparators(file), QFileInfo(file).absolutePath());
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
#endif
}

QString ShellOpenHint()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Rendeljen programot ehhez a fájltípushoz a Windows beállításaiban.");
#else
    // Qt hands files and addresses to xdg-open (package xdg-utils).
    return QStringLiteral("Telepítse az xdg-utils csomagot, és rendeljen programot ehhez a fájltípushoz.");
#endif
}
