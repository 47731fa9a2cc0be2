/*
 * Hands a target to the system's handler and, when that fails, shows an error whose text depends
 * on whether the target is an address, a missing file or an existing one.
 */
#include "base/OpenTarget.h"

#include "base/Prompter.h"
#include "platform/ShellOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString CannotOpenText(const QString& target, const QString& workingFolder)
{
    const QString t = target.trimmed();
    const QUrl url(t, QUrl::StrictMode);
    // A scheme of one letter is a drive: "C:/a.pdf" parses with scheme "c" and is treated as a
    // file.
    const bool address = url.isValid() && url.scheme().size() > 1;
    if (!address) {
        const QString file = workingFolder.isEmpty() ? t : QDir(workingFolder).absoluteFilePath(t);
        if (!QFileInfo::exists(file))
            return QStringLiteral("A fájl nem található: ") + QDir::toNativeSeparators(file);
    }
    return QStringLiteral("Nem sikerült megnyitni, nincs hozzá program ezen a gépen: %1\r\n%2")
        .arg(address ? t : QDir::toNativeSeparators(t), ShellOpenHint());
}

bool OpenOrTell(const QString& target, const QString& workingFolder)
{
    if (target.trimmed().isEmpty())
        return false;
    if (OpenWithShell(target, workingFolder))
        return true;
    ShowError(CannotOpenText(target, workingFolder));
    return false;
}
