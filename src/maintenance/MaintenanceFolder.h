#pragma once

#include <QDateTime>
#include <QString>

class IniFile;

// Where the maintenance tool looks for the data folder and puts the archive
// it takes before changing anything.
namespace MaintenanceFolder {

// The path the tool's field starts with: "Database"/"Path" of the settings
// file, else field 2 of "Adatbazis"/"ConStr1", else the root's Data folder.
QString startPath(const IniFile& ini, const QString& rootFolder);

// The folder check of every action: false when the typed path is not an
// existing folder; otherwise working receives it with one trailing
// separator removed.
bool workingFolder(const QString& typed, QString* working);

// "Archive"/"Path" when it is an existing folder, else the root's Archiv
// (made when missing). The tool never writes the settings file.
QString archiveFolder(const IniFile& ini, const QString& rootFolder);
// A name of its own for every run, so that no earlier archive is replaced.
QString archiveFile(const QString& archiveFolder, const QDateTime& now);

// Room a maintenance run needs: the archive (at most the folder's files, on
// the archive's disk) and, on the data folder's disk, the rollback journal
// and the compacting's copy (each at most the database file). Empty when
// there is room (or the system does not tell); else the refusal to show.
QString SpaceShortage(qint64 folderBytes, qint64 databaseBytes, qint64 dataFree, qint64 archiveFree, bool sameDisk);
// The same for a data folder and an archive folder as they lie.
QString SpaceShortage(const QString& folder, const QString& archiveFolder);

inline QString missingFolderMessage() { return QStringLiteral("Nem létező adatbázis mappa."); }

}
