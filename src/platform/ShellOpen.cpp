#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

bool OpenWithShell(const QString& target, const QString& workingFolder)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return false;
    // "C:\x" names a file, not a URL of scheme "c".
    const QUrl url(t, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return QDesktopServices::openUrl(url);
    const QString path = workingFolder.isEmpty() ? t : QDir(workingFolder).absoluteFilePath(t);
    const QString file = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (!QFileInfo::exists(file))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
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
