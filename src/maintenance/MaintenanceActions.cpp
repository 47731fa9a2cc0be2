/*
 * Carries a maintenance action from the typed path to its closing message: hold the store alone,
 * archive it, then change it. run and moveToServer go through the claim helpers, which fill
 * outcome.archiveFile and leave a MaintenanceSession whose connection does the work.
 * takeOverParadox settles its questions and leaves the work to ParadoxTakeover, while
 * restoreServerArchive writes into an empty database and so archives nothing first. The session is
 * a local of the action, so what it holds is let go when the action returns. An error that ends an
 * action is shown where it happens, and the Outcome goes back with done still false.
 */
#include "maintenance/MaintenanceActions.h"

#include "base/Prompter.h"
#include "maintenance/BlobRepair.h"
#include "maintenance/IndexRebuild.h"
#include "maintenance/MaintenanceFolder.h"
#include "maintenance/MaintenanceProgress.h"
#include "maintenance/MaintenanceSession.h"
#include "maintenance/ParadoxTakeover.h"
#include "maintenance/SchemaUpgrade.h"
#include "maintenance/ServerMove.h"
#include "store/Database.h"
#include "store/ServerAddress.h"
#include "store/ServerDump.h"
#include "store/FolderZip.h"
#include "store/SqlHelpers.h"
#include "store/StoreMarker.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace MaintenanceActions {
namespace {

// Starts with its own line break, so it is appended straight to a finished message. It is used
// only after a claim helper has succeeded, when there is an archive to name.
QString archiveLine(const QString& file)
{
    return QStringLiteral("\r\nA karbantartás előtti állapot mentése: ") + QDir::toNativeSeparators(file);
}

// Takes the folder for the tool alone, archives it and opens it; false
// after telling the user why not. outcome.archiveFile names the archive.
bool claimArchiveOpen(MaintenanceSession& session, const QString& folder, const QString& archiveFolder,
                      MaintenanceProgress& progress, Outcome& outcome)
{
    QString error;
    progress.status(QStringLiteral("Az adatbázis lefoglalása"));
    // claim keeps the seat lock but not the database: it probes with an exclusive connection and
    // closes it again. The zip below can therefore read a file this process no longer has open,
    // while the seats are still kept out.
    if (session.claim(folder, &error) != MaintenanceSession::Outcome::Ready) {
        progress.finish();
        ShowError(error);
        return false;
    }
    // Refused before the archive is begun: a disk filled halfway through
    // a rebuild would leave the folder to the journal's recovery.
    const QString shortage = MaintenanceFolder::SpaceShortage(folder, archiveFolder);
    // Nothing is unlocked by hand on this or the later returns: the session belongs to the caller,
    // and its destructor lets the folder go when the action ends.
    if (!shortage.isEmpty()) {
        progress.finish();
        ShowError(shortage);
        return false;
    }
    progress.start(100);
    progress.status(QStringLiteral("Adatbázis mentése"));
    const QString zip = MaintenanceFolder::archiveFile(archiveFolder, QDateTime::currentDateTime());
    // The fraction done is scaled to the bar's maximum of 100, so 0.5 sets position 50.
    const auto zipProgress = [&progress](double done) { progress.setPosition(int(done * 100)); };
    if (!FolderZip::zipFolder(folder, zip, &error, zipProgress)) {
        progress.finish();
        ShowError(QStringLiteral("Az adatbázis mentése nem sikerült, ezért nem változott semmi.\r\n") + error);
        return false;
    }
    // Set before the open, so an outcome that fails there still names the archive already written.
    outcome.archiveFile = zip;
    // Comes after the zip, because from here the connection holds the database file exclusively.
    // It needs the seat lock from claim; without it open refuses.
    if (session.open(&error) != MaintenanceSession::Outcome::Ready) {
        progress.finish();
        ShowError(error);
        return false;
    }
    return true;
}

// The same for a server store: the tool's connection takes it alone and
// its dump is the archive.
bool claimServerArchive(MaintenanceSession& session, const QString& address, const QString& archiveFolder,
                        MaintenanceProgress& progress, Outcome& outcome)
{
    QString error;
    progress.status(QStringLiteral("Az adatbázis lefoglalása"));
    // No open follows as it does for a folder: claimServer leaves its connection standing with the
    // advisory lock on it, and that lock covers the dump and the action after it.
    if (session.claimServer(address, &error) != MaintenanceSession::Outcome::Ready) {
        progress.finish();
        ShowError(error);
        return false;
    }
    progress.start(100);
    progress.status(QStringLiteral("Adatbázis mentése"));
    const QString zip = MaintenanceFolder::archiveFile(archiveFolder, QDateTime::currentDateTime());
    // The dump gets no progress callback, so the bar stays at 0 meanwhile and the status line
    // alone tells what is going on.
    if (!ServerDump::dumpToZip(address, zip, &error)) {
        progress.finish();
        ShowError(QStringLiteral("Az adatbázis mentése nem sikerült, ezért nem változott semmi.\r\n") + error);
        return false;
    }
    outcome.archiveFile = zip;
    return true;
}
}

// The kind of store is settled first, since it decides how the lock and the archive are got; after
// that one switch works on either kind through session.db(). When the claim or the archive fails
// the function returns before the switch, so no action starts without an archive.
Outcome run(Action action, const QString& typedPath, const QString& archiveFolder, MaintenanceProgress& progress)
{
    Outcome outcome;
    MaintenanceSession session;
    if (Database::isServer(typedPath)) {
        // The catalog and REINDEX serve a server store as the file's checks
        // do; it has no BLOB storage of a file to repair.
        if (action == Action::BlobRepair) {
            // Answered before anything is claimed or dumped, so the outcome keeps its defaults:
            // not done, no archive.
            ShowInfo(QStringLiteral("Kiszolgálón tárolt adatbázisnál BLOB javításra nincs szükség."));
            return outcome;
        }
        if (!claimServerArchive(session, typedPath.trimmed(), archiveFolder, progress, outcome))
            return outcome;
    } else {
        QString folder;
        if (!MaintenanceFolder::workingFolder(typedPath, &folder)) {
            ShowError(MaintenanceFolder::missingFolderMessage());
            return outcome;
        }
        if (!claimArchiveOpen(session, folder, archiveFolder, progress, outcome))
            return outcome;
    }
    const QString zip = outcome.archiveFile;

    switch (action) {
    case Action::Upgrade: {
        const SchemaUpgrade::Result r = SchemaUpgrade::run(session.db(), progress);
        // A failed upgrade stops here and the indexes are not rebuilt; the message names the
        // archive the user can go back to.
        if (!r.completed) {
            ShowError(r.error + archiveLine(zip));
            return outcome;
        }
        // Upgrade shows no closing message of its own: the rebuild's text serves both actions, and
        // done is set once below the switch.
        [[fallthrough]];
    }
    case Action::Rebuild:
        IndexRebuild::run(session.db(), progress);
        ShowInfo(IndexRebuild::doneMessage() + archiveLine(zip));
        break;
    case Action::BlobRepair:
        // The repair reports trouble by throwing, where the upgrade returns a result. An SqlError
        // is caught here so that it ends as a message naming the archive instead of leaving run as
        // an exception.
        try {
            BlobRepair::run(session.db());
        } catch (const SqlError& e) {
            ShowError(e.message() + archiveLine(zip));
            return outcome;
        }
        ShowInfo(BlobRepair::doneMessage() + archiveLine(zip));
        break;
    }
    outcome.done = true;
    return outcome;
}

// The questions that need no store come first, so a cancelled dialog or a malformed address costs
// neither a lock nor an archive. Then the folder is claimed and archived, its overlong texts are
// listed, and only after the user's answer is the server connected, taken and filled. Marking the
// folder as moved is the last step, once the copy is done.
Outcome moveToServer(const QString& typedPath, const QString& archiveFolder, MaintenanceProgress& progress)
{
    Outcome outcome;
    QString folder;
    if (!MaintenanceFolder::workingFolder(typedPath, &folder)) {
        ShowError(MaintenanceFolder::missingFolderMessage());
        return outcome;
    }
    QString address = QStringLiteral("postgresql://");
    // address goes in as the text offered and comes back as the user left it; a false return ends
    // the action without a message.
    if (!InputText(QStringLiteral("Átköltöztetés kiszolgálóra"),
                   QStringLiteral("Az üres kiszolgálói adatbázis címe (postgresql://felhasználó@gépnév[:port]/adatbázis):"), address))
        return outcome;
    ServerAddress parsed;
    // Only the verdict is wanted here, hence the null; the parsed form is filled after the move,
    // for display.
    if (!ServerAddress::parse(address, nullptr)) {
        ShowError(QStringLiteral("Hibás kiszolgáló cím: ") + address);
        return outcome;
    }

    MaintenanceSession session;
    if (!claimArchiveOpen(session, folder, archiveFolder, progress, outcome))
        return outcome;
    const QString zip = outcome.archiveFile;
    QString error;
    // Texts the server's columns cannot hold are named before anything is
    // copied; cut, they stay whole in the archive just taken.
    QList<ServerMove::LongText> longTexts;
    // The server has not been connected yet, so an error while reading the folder's store ends the
    // move with the target untouched.
    try {
        longTexts = ServerMove::longTexts(session.db());
    } catch (const SqlError& e) {
        progress.finish();
        ShowError(e.message());
        return outcome;
    }
    QStringList longLines;
    for (const ServerMove::LongText& l : longTexts)
        longLines << l.describe();
    // The list is capped at 30 lines: of 42 long texts the first 30 are shown and the last line
    // says 12 more. With fewer, mid returns what there is. It serves both the question and the
    // closing message.
    const auto shortList = [&longLines]() {
        const int shown = 30;
        return longLines.mid(0, shown).join(QStringLiteral("\r\n"))
            + (longLines.size() > shown ? QStringLiteral("\r\n… és még %1").arg(longLines.size() - shown) : QString());
    };
    // Asked only when something would be cut. A refusal returns, so past this point a list that is
    // not empty means the user agreed, and that is what the last argument of ServerMove::run
    // passes on.
    if (!longTexts.isEmpty()
        && !AskYesNo(QStringLiteral("A mappában %1 szöveg hosszabb a kiszolgáló mezőjénél:\r\n").arg(longTexts.size())
                     + shortList()
                     + QStringLiteral("\r\n\r\nLevágjam ezeket a mező hosszára? (Nem: az átköltöztetés leáll, "
                                      "semmi sem változik.)"))) {
        progress.finish();
        ShowInfo(QStringLiteral("Az átköltöztetés leállt, semmi sem változott.") + archiveLine(zip));
        return outcome;
    }
    const QString name = QStringLiteral("KelvoraKiszolgalo");
    ServerMove::Result r;
    {
        QSqlDatabase target = Database::openExtra(address, name, &error, true);
        if (!target.isOpen()) {
            progress.finish();
            // A refused login is shown in its own words; any other failure gets a first line
            // saying that the server cannot be reached.
            ShowError(Database::isLoginRefusal(error) ? error : QStringLiteral("A kiszolgáló nem érhető el.\r\n") + error);
            QSqlDatabase::removeDatabase(name);
            return outcome;
        }
        // No seat may open (and so make) a store there while it is filled.
        if (!MaintenanceSession::takeServerStore(target, &error)) {
            target.close();
            QSqlDatabase::removeDatabase(name);
            progress.finish();
            ShowError(error);
            return outcome;
        }
        // Both sides are held while rows are copied: the folder by the session's exclusive
        // connection, the server by the advisory lock on this very connection. PostgreSQL drops
        // that lock when the connection closes, so target must stay open until the copy has ended.
        r = ServerMove::run(session.db(), target, progress, !longTexts.isEmpty());
        target.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Returning here leaves the folder unmarked, so after a failed copy it is not declared moved.
    if (!r.done) {
        ShowError(r.error);
        return outcome;
    }
    // The seats not yet pointed at the server are told so by the folder
    // itself, and post nothing more into it.
    QString markError;
    // The display form goes both into the folder's mark and into the closing message, so the two
    // name the server alike.
    const QString shown = ServerAddress::parse(address, &parsed) ? parsed.display() : address;
    // A mark that cannot be written does not undo the move, as the data is already on the server:
    // the action still counts as done, and the message gains a warning that the old place can
    // still be posted into.
    const QString marked = StoreMarker::markMoved(folder, shown, &markError)
        ? QString()
        : QStringLiteral("\r\nA mappát nem sikerült átköltözöttnek jelölni, a régi helyen még lehet könyvelni: ")
            + markError;
    // The same capped list as in the question, now as a record of what was shortened.
    const QString cut = longTexts.isEmpty()
        ? QString()
        : QStringLiteral("\r\nA mező hosszára levágott szövegek (teljes hosszukban a mentésben):\r\n") + shortList();
    ShowInfo(QStringLiteral("Az adatbázis átköltözött a kiszolgálóra; a sorok száma és a készletek egyeznek.\r\n"
                            "Vegye fel a kiszolgálót az adatbázisok listájába: ")
             + shown + marked + cut + archiveLine(zip));
    outcome.done = true;
    return outcome;
}

// Dialogs settle where the new store goes, then ParadoxTakeover::run does the work. Its result is
// told in three ways: a cancelled run as information, a failed one as an error, and a finished one
// as a summary.
Outcome takeOverParadox(const QString& paradoxFolder, const QString& suggestedFolder, const QString& archiveFolder,
                        MaintenanceProgress& progress)
{
    Outcome outcome;
    if (paradoxFolder.trimmed().isEmpty() || !QFileInfo(paradoxFolder.trimmed()).isDir()) {
        ShowError(QStringLiteral("Nem létező Paradox mappa: ") + QDir::toNativeSeparators(paradoxFolder));
        return outcome;
    }
    const QString toFolder = QStringLiteral("Új adatbázis mappába");
    const QString toServer = QStringLiteral("Adatbázis-kiszolgálóra (PostgreSQL)");
    // The answer is compared with the strings offered, so the list and the test below must use the
    // same variables. An empty answer ends the action quietly.
    const QString choice = SelectFromStrings({toFolder, toServer}, takeOverCaption());
    if (choice.isEmpty())
        return outcome;
    QString target;
    if (choice == toServer) {
        target = QStringLiteral("postgresql://");
        if (!InputText(takeOverCaption(),
                       QStringLiteral("Az üres kiszolgálói adatbázis címe (postgresql://gépnév[:port]/adatbázis):"), target))
            return outcome;
        if (!ServerAddress::parse(target, nullptr)) {
            ShowError(QStringLiteral("Hibás kiszolgáló cím: ") + target);
            return outcome;
        }
    } else {
        // Shown with the platform's separators and turned back to forward slashes after the edit:
        // on Windows C:/Adat/Uj is offered as C:\Adat\Uj and goes on as C:/Adat/Uj.
        target = QDir::toNativeSeparators(suggestedFolder);
        if (!InputText(takeOverCaption(), QStringLiteral("Az új adatbázis mappája (új vagy üres mappa):"), target))
            return outcome;
        target = QDir::fromNativeSeparators(target.trimmed());
    }
    const ParadoxTakeover::Result r = ParadoxTakeover::run(paradoxFolder, target, archiveFolder, progress);
    progress.finish();
    // Looked at before done, so that a stop the user asked for is told as information and not as
    // an error.
    if (r.cancelled) {
        ShowInfo(r.error);
        return outcome;
    }
    if (!r.done) {
        ShowError(r.error);
        return outcome;
    }
    const QString summary = ParadoxTakeover::summaryText(r)
        + QStringLiteral("\r\nVegye fel az új adatbázist az adatbázisok listájába: ")
        + (Database::isServer(target) ? target : QDir::toNativeSeparators(target));
    // A finished takeover may still carry rejected entries, faults or a report error. One of these
    // is enough to turn the summary into a warning, though the action counts as done.
    if (r.rejected.isEmpty() && r.faults.isEmpty() && r.reportError.isEmpty())
        ShowInfo(summary);
    else
        ShowWarning(summary);
    outcome.done = true;
    return outcome;
}

// outcome.archiveFile has another sense here than in run: it names the archive that was read, and
// is set only when the restore succeeded.
Outcome restoreServerArchive(const QString& archiveFolder, MaintenanceProgress& progress)
{
    Outcome outcome;
    // QDir::Time puts the newest first, so first() is the latest zip in the folder; with none
    // there the field starts empty.
    const QFileInfoList archives =
        QDir(archiveFolder).entryInfoList({QStringLiteral("*.zip")}, QDir::Files, QDir::Time);
    QString zip = archives.isEmpty() ? QString() : QDir::toNativeSeparators(archives.first().filePath());
    const QString caption = QStringLiteral("Visszatöltés kiszolgálóra");
    if (!InputText(caption, QStringLiteral("A kiszolgálói adatbázis mentése (zip):"), zip))
        return outcome;
    zip = QDir::fromNativeSeparators(zip.trimmed());
    if (!QFileInfo(zip).isFile()) {
        ShowError(QStringLiteral("Nem létező file: ") + QDir::toNativeSeparators(zip));
        return outcome;
    }
    QString address = QStringLiteral("postgresql://");
    if (!InputText(caption,
                   QStringLiteral("Az üres kiszolgálói adatbázis címe (postgresql://felhasználó@gépnév[:port]/adatbázis):"),
                   address))
        return outcome;
    address = address.trimmed();
    ServerAddress parsed;
    // Unlike in the other actions parse fills an object at once, because its problem text explains
    // a refusal and display() names the server in the messages below.
    if (!ServerAddress::parse(address, &parsed)) {
        ShowError(QStringLiteral("Hibás kiszolgáló cím: ") + address
                  + (parsed.problem.isEmpty() ? QString() : QStringLiteral("\r\n") + parsed.problem));
        return outcome;
    }
    // The tool's connection keeps every seat out while psql fills the
    // database, and the database must be empty.
    MaintenanceSession session;
    QString error;
    progress.status(QStringLiteral("Az adatbázis lefoglalása"));
    if (session.claimServer(address, &error) != MaintenanceSession::Outcome::Ready) {
        progress.finish();
        ShowError(error);
        return outcome;
    }
    QSqlDatabase target = session.db();
    // Tested after the claim, not before: with the lock held, no seat can make a store between
    // this test and the restore.
    if (!Database::isEmpty(target)) {
        progress.finish();
        ShowError(QStringLiteral("A kiszolgálón lévő adatbázis nem üres; mentést csak üres adatbázisba lehet "
                                 "visszatölteni: ")
                  + parsed.display());
        return outcome;
    }
    progress.status(QStringLiteral("A mentés visszatöltése"));
    // The restore is given the address and not the session's connection, which stays open beside
    // it to hold the lock. Its own connection has to come after the claim, since takeServerStore
    // would count it as another client and refuse.
    if (!ServerDump::restoreFromZip(zip, address, &error)) {
        progress.finish();
        ShowError(error);
        return outcome;
    }
    progress.finish();
    ShowInfo(QStringLiteral("A mentés visszatöltve a kiszolgálóra: ") + parsed.display()
             + QStringLiteral("\r\nVegye fel az adatbázisok listájába, vagy futtassa rá a Verzióváltást, ha régebbi "
                              "változat mentése volt."));
    outcome.done = true;
    outcome.archiveFile = zip;
    return outcome;
}

}
