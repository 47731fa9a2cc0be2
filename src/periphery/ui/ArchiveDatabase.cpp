/*
 * Archives a data folder into a zip file picked in a save dialog. Both entry points first see to
 * it that the archive path in Beall() names a usable folder, then hand over to archiveInto, which
 * closes the data, asks for the file, writes the zip, records the date and reopens the data. They
 * differ in whether a replaced folder is reported and in where the close and reopen functions come
 * from.
 */
#include "periphery/ui/ArchiveDatabase.h"

#include "base/Services.h"
#include "base/TBeall.h"
#include "periphery/Archive.h"
#include "base/AppPaths.h"
#include "base/Prompter.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString ChooseArchiveFile(QWidget* parent, const QString& proposedFile)
{
    QFileDialog dlg(parent, QStringLiteral("Adatbázis mentése"), QFileInfo(proposedFile).absolutePath(),
                    QStringLiteral("ZIP archivumok (*.zip)"));
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("zip"));
    dlg.selectFile(proposedFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
}

namespace {

bool archiveInto(QWidget* parent, const QString& dataFolder, const QString& archiveFolder, const ArchiveSession& session)
{
    // Either function may be unset. The data is closed before the file is asked for, so a
    // cancelled dialog must still reach the reopening below: an early return in between would
    // leave the data closed.
    if (session.closeData)
        session.closeData();
    bool written = false;
    const QString proposed = Archive::proposedFile(AppPaths::absoluteFolder(archiveFolder), QDate::currentDate());
    const auto& chooser = services().archiveFileChooser;
    const QString file = chooser ? chooser(parent, proposed) : ChooseArchiveFile(parent, proposed);
    if (!file.isEmpty()) {
        QString error;
        if (Archive::zipFolder(dataFolder, file, &error)) {
            // Recorded only after a successful zip, so a cancelled or failed archive leaves the
            // reminder counting from the earlier date.
            Archive::recordArchive(AppPaths::ini(), QDate::currentDate());
            written = true;
        } else {
            ShowError(Archive::errorPrefix() + error);
        }
    }
    if (session.reopenData)
        session.reopenData();
    return written;
}

}

bool ArchiveDatabase(QWidget* parent, const QString& dataFolder, const ArchiveSession& session)
{
    TBeall& b = Beall();
    // The replacement goes into the shared settings object, so later archives use it too.
    b.archivePath = Archive::usableFolder(b.archivePath, AppPaths::rootFolder());
    return archiveInto(parent, dataFolder, b.archivePath, session);
}

bool ArchiveListedDatabase(QWidget* parent, const QString& folder)
{
    TBeall& b = Beall();
    // Tested here, ahead of usableFolder, so that the user is told before the path is replaced.
    if (b.archivePath.trimmed().isEmpty() || !QFileInfo(AppPaths::absoluteFolder(b.archivePath)).isDir()) {
        ShowError(QStringLiteral("Nem létező mentési útvonal, alapértelmezés visszaállítva."));
        b.archivePath = Archive::usableFolder(QString(), AppPaths::rootFolder());
    }
    return archiveInto(parent, folder, b.archivePath, {services().closeMainData, services().reopenMainData});
}
