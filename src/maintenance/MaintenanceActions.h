#pragma once

#include <QString>

class MaintenanceProgress;

// The three actions of the maintenance tool, as its buttons start them.
// Each checks the folder, takes it for the tool alone, archives it into the
// archive folder before changing anything, and names the archive in its
// closing message. Every message goes through the prompter ("Hiba" for
// errors, "Üzenet" for the closing one).
namespace MaintenanceActions {

enum class Action {
    Rebuild,   // "Karbantartás"
    Upgrade,   // "Verzióváltás": the schema upgrade, then the rebuild
    BlobRepair // "BLOB sérülés"
};

struct Outcome {
    bool done = false;      // the action ran to its end
    QString archiveFile;    // the archive taken before it, when one was
};

// typedPath is the path field as it stands; archiveFolder an existing
// folder (MaintenanceFolder::archiveFolder).
Outcome run(Action action, const QString& typedPath, const QString& archiveFolder, MaintenanceProgress& progress);

// "Átköltöztetés kiszolgálóra": asks the address of an empty server
// database, then takes and archives the folder like the other actions and
// copies its store there (ServerMove). The folder is left as it was.
Outcome moveToServer(const QString& typedPath, const QString& archiveFolder, MaintenanceProgress& progress);

// "Paradox átvétel": asks where the new store goes (a new or empty folder,
// suggestedFolder offered, or an empty server database) and takes the
// Paradox folder over into it (ParadoxTakeover); the Paradox folder is only
// read. archiveFolder receives the report when the store is on a server.
Outcome takeOverParadox(const QString& paradoxFolder, const QString& suggestedFolder, const QString& archiveFolder,
                        MaintenanceProgress& progress);
inline QString takeOverCaption() { return QStringLiteral("Paradox átvétel"); }

// "Visszatöltés kiszolgálóra": asks an archive of a server store (the
// newest in the archive folder offered) and the address of an empty server
// database, takes that database alone and replays the archive into it.
Outcome restoreServerArchive(const QString& archiveFolder, MaintenanceProgress& progress);

}
