#include "maintenance/MaintenanceFolder.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "store/Database.h"
#include "base/TextHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace MaintenanceFolder {

QString startPath(const IniFile& ini, const QString& rootFolder)
{
    QString path = ini.readString(QStringLiteral("Database"), QStringLiteral("Path"));
    if (path.isEmpty())
        path = NthField(QStringLiteral(";"), ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")), 2);
    if (path.isEmpty())
        path = QDir::toNativeSeparators(QDir(rootFolder).filePath(QStringLiteral("Data")));
    // An absolute path is shown as it was written.
    return Database::isServer(path) || !AppPaths::isRelativeFolder(path) ? path : AppPaths::absoluteFolder(path, rootFolder);
}

bool workingFolder(const QString& typed, QString* working)
{
    QString folder = AppPaths::absoluteFolder(typed);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))))
        folder.chop(1);
    if (working)
        *working = folder;
    return true;
}

QString archiveFolder(const IniFile& ini, const QString& rootFolder)
{
    const QString set = AppPaths::absoluteFolder(ini.readString(QStringLiteral("Archive"), QStringLiteral("Path")), rootFolder);
    if (!set.isEmpty() && QFileInfo(set).isDir())
        return set;
    const QString folder = QDir::toNativeSeparators(QDir(rootFolder).filePath(QStringLiteral("Archiv")));
    QDir().mkpath(folder);
    return folder;
}

QString archiveFile(const QString& archiveFolder, const QDateTime& now)
{
    const QString base = QStringLiteral("karbantartas_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QDir dir(archiveFolder);
    QString name = base + QStringLiteral(".zip");
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + QStringLiteral("_%1.zip").arg(n);
    return QDir::toNativeSeparators(dir.filePath(name));
}

}
