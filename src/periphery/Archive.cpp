/*
 * Names the archive zip, settles the folder it goes into and keeps the date of the last archive in
 * the ini file. recordArchive writes the date that lastArchive parses back, and reminderDue
 * compares it with today.
 */
#include "periphery/Archive.h"

#include "base/AppPaths.h"
#include "base/HuFormat.h"
#include "base/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace Archive {
namespace {

const QString kSection = QStringLiteral("Archive");
const QString kKey = QStringLiteral("LastArchive");

}

QString proposedFile(const QString& archiveFolder, const QDate& today)
{
    return QDir::toNativeSeparators(QDir(archiveFolder).filePath(today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".zip")));
}

QString usableFolder(const QString& archiveFolder, const QString& rootFolder, bool* replaced)
{
    const QString absolute = AppPaths::absoluteFolder(archiveFolder, rootFolder);
    // isDir also turns down a plain file of that name.
    const bool exists = !absolute.isEmpty() && QFileInfo(absolute).isDir();
    if (replaced)
        *replaced = !exists;
    if (exists)
        return absolute;
    const QString folder = QDir::toNativeSeparators(QDir(rootFolder).filePath(QStringLiteral("Archiv")));
    QDir().mkpath(folder);
    return folder;
}

QDate lastArchive(const IniFile& ini, const QDate& today)
{
    QString text = ini.readString(kSection, kKey).trimmed();
    text.remove(QLatin1Char(' '));
    const QDate d = HuFormat::parseDate(text);
    // Ten days back lies beyond the five-day limit of reminderDue, so a missing or unreadable date
    // makes the reminder due at once.
    return d.isValid() ? d : today.addDays(-10);
}

bool reminderDue(const IniFile& ini, const QDate& today)
{
    // On the 20th the limit is the 15th: an archive of the 15th is due, one of the 16th is not.
    return today.addDays(-5) >= lastArchive(ini, today);
}

void recordArchive(IniFile& ini, const QDate& day)
{
    ini.writeString(kSection, kKey, HuFormat::date(day));
}

}
