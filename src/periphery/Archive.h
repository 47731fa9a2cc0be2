#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class IniFile;

// The zip archive of a data folder and the record of when it was last made.
namespace Archive {

// The archive folder, a separator and today as yyyymmdd.zip.
QString proposedFile(const QString& archiveFolder, const QDate& today);

// The folder to archive into: the given one when it exists, otherwise the
// root folder's Archiv, made with any missing parents. replaced tells
// whether the given folder was given up.
QString usableFolder(const QString& archiveFolder, const QString& rootFolder, bool* replaced = nullptr);

// Packs every file of folder (subfolders included) into zipFile at maximum
// compression, with paths relative to folder. A file of that name is
// replaced only when the new archive is complete: on failure the previous
// file stays as it was, error receives the reason and false is returned.
// The database file goes in as a consistent snapshot under its own name,
// taken while other seats may be posting (through source when the caller
// holds the file open); its journal never goes in. A file that is not a
// database at all is packed as it stands.
bool zipFolder(const QString& folder, const QString& zipFile, QString* error, QSqlDatabase source = QSqlDatabase());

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
