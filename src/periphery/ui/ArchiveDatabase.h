#pragma once

#include <QString>

#include <functional>

class QWidget;

// Around an archive the main window's lists and the connection are closed,
// so no table file is held open while it is read, and brought back after.
struct ArchiveSession {
    std::function<void()> closeData;
    std::function<void()> reopenData;
};


// The archive of the current data folder ("Adatbázis archiválás" and the
// reminder at closing): a missing archive folder is replaced by the root's
// Archiv without a word; the save dialog proposes yyyymmdd.zip; on success
// "Archive"/"LastArchive" becomes today. True when an archive was written.
bool ArchiveDatabase(QWidget* parent, const QString& dataFolder, const ArchiveSession& session);

// "Bizt.mentés" of the database list: the given folder is archived; a
// missing archive folder is reported before it is replaced. The main
// window's data (the services record's closeMainData and reopenMainData)
// is closed and, unlike the old program, reopened afterwards.
bool ArchiveListedDatabase(QWidget* parent, const QString& folder);

// The save dialog ("Adatbázis mentése"): the chosen file, or empty text when
// cancelled. The archive asks through the services record's
// archiveFileChooser slot (tests replace it), this dialog when it is empty.
QString ChooseArchiveFile(QWidget* parent, const QString& proposedFile);
