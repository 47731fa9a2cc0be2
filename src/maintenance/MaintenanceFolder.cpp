/*
 * Works out the paths of a maintenance run and whether the disks have room for it. The settings
 * are read with fallbacks that end in folders under the root, and a typed path is checked and
 * tidied before a session claims it. Space is judged in two layers: one SpaceShortage measures the
 * files and disks, the other holds the rule and the wording on plain numbers. The store itself is
 * only measured here, never changed.
 */
#include "maintenance/MaintenanceFolder.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "store/Database.h"
#include "base/HuFormat.h"
#include "base/TextHelpers.h"
#include "platform/FreeSpace.h"
#include "store/Database.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace MaintenanceFolder {

QString startPath(const IniFile& ini, const QString& rootFolder)
{
    // A fallback is tried only when the source before it gave an empty text. Existence is not
    // checked, so the field may start with a folder that is not there; workingFolder refuses it
    // later.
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
    // The length test keeps a lone "/" whole, which would otherwise become empty.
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
    // If karbantartas_T.zip exists, T being the time to the second, karbantartas_T_2.zip is tried,
    // then _3, until a name is free.
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + QStringLiteral("_%1.zip").arg(n);
    return QDir::toNativeSeparators(dir.filePath(name));
}

namespace {

QString megabytes(qint64 bytes)
{
    // Rounds up to whole megabytes: 1 byte gives 1 MB, 1048577 bytes give 2 MB, and 0 stays 0.
    return HuFormat::grouped((bytes + (1 << 20) - 1) >> 20) + QStringLiteral(" MB");
}

}

QString SpaceShortage(qint64 folderBytes, qint64 databaseBytes, qint64 dataFree, qint64 archiveFree, bool sameDisk)
{
    // For a 300 MB database in a 500 MB folder, one shared disk needs 1100 MB free; on two disks
    // the archive's needs 500 and the data's 600. A negative free figure means it is not known,
    // and its test is passed over.
    const qint64 dataNeed = 2 * databaseBytes;
    const qint64 archiveNeed = folderBytes;
    const auto refusal = [](qint64 need, qint64 free, const QString& what) {
        return QStringLiteral("Nincs elég szabad hely a lemezen a karbantartáshoz, ezért nem változott semmi.\r\n"
                              "%1 legfeljebb %2 kell, a lemezen %3 szabad.\r\n"
                              "Szabadítson fel helyet, majd indítsa újra a karbantartást.")
            .arg(what, megabytes(need), megabytes(qMax<qint64>(0, free)));
    };
    if (sameDisk) {
        if (dataFree >= 0 && dataFree < dataNeed + archiveNeed)
            return refusal(dataNeed + archiveNeed, dataFree, QStringLiteral("A mentéshez és a naplófájlhoz"));
        return {};
    }
    // The archive's disk is tested first, so when both are short only its refusal is shown.
    if (archiveFree >= 0 && archiveFree < archiveNeed)
        return refusal(archiveNeed, archiveFree, QStringLiteral("A mentés mappájában a mentéshez"));
    if (dataFree >= 0 && dataFree < dataNeed)
        return refusal(dataNeed, dataFree, QStringLiteral("Az adatbázis mappájában a naplófájlhoz"));
    return {};
}

QString SpaceShortage(const QString& folder, const QString& archiveFolder)
{
    qint64 folderBytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        folderBytes += it.fileInfo().size();
    }
    // QFileInfo gives size 0 for a missing file, which would leave only the archive's need; in
    // claimArchiveOpen the claim has already refused such a folder.
    const qint64 databaseBytes = QFileInfo(QDir(folder).filePath(Database::fileName())).size();
    return SpaceShortage(folderBytes, databaseBytes, FreeDiskBytes(folder), FreeDiskBytes(archiveFolder),
                         SameDisk(folder, archiveFolder));
}

}
