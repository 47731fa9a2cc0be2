#pragma once

#include <QDate>
#include <QString>

#include "store/Database.h"
#include "store/FolderZip.h"
#include "store/ServerDump.h"

class IniFile;

// The zip archive of a data folder and the record of when it was last made.
namespace Archive {

// The archive folder, a separator and today as yyyymmdd.zip.
QString proposedFile(const QString& archiveFolder, const QDate& today);

// The folder to archive into: the given one when it exists, otherwise the
// root folder's Archiv, made with any missing parents. replaced tells
// whether the given folder was given up.
QString usableFolder(const QString& archiveFolder, const QString& rootFolder, bool* replaced = nullptr);

// The whole data folder into one zip file (store/FolderZip.h); a store on a
// server as its pg_dump (store/ServerDump.h).
inline bool zipFolder(const QString& folder, const QString& zipFile, QString* error)
{
    if (Database::isServer(folder))
        return ServerDump::dumpToZip(folder, zipFile, error);
    return FolderZip::zipFolder(folder, zipFile, error);
}

// "Archive"/"LastArchive"; today less 10 days when missing or unreadable.
QDate lastArchive(const IniFile& ini, const QDate& today);
// True when today less 5 days is on or after the last archive.
bool reminderDue(const IniFile& ini, const QDate& today);
void recordArchive(IniFile& ini, const QDate& day);

inline QString reminderQuestion()
{
    return QStringLiteral("Az adatbázis több mint 5 napja nem lett archiválva. Archiváljam most?");
}
inline QString errorPrefix() { return QStringLiteral("Hiba az archiválás közben\r\n"); }

}
