/*
 * The target is sorted into address or file: a valid URL whose scheme is longer than one letter is
 * opened as it stands, and the rest is made into a file URL.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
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
    // absoluteFilePath leaves an absolute target as it is.
    const QString path = workingFolder.isEmpty() ? t : QDir(workingFolder).absoluteFilePath(t);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::cleanPath(QDir::fromNativeSeparators(path))));
}
