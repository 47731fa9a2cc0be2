#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

// The list of known data folders, kept in the settings file under section
// "Adatbazis" as "ConStr1" to "ConStr25" = display name;folder;
namespace DatabaseList {

constexpr int kMaxEntries = 25;

struct Entry {
    QString name;
    QString path;
};

// Moves the old "database"/"path" setting into ConStr1, or, when ConStr1 is
// empty, writes the two default entries (test database under the root's
// Data folder, live database under Data_eles).
void prepare(IniFile& ini, const QString& rootFolder);
// The non-empty values of ConStr1..25 in key order, as written.
QStringList rawEntries(const IniFile& ini);
QList<Entry> entries(const IniFile& ini);
// Field 2 of an entry, blanks around it and one trailing separator removed.
QString folderOf(const QString& rawEntry);
// Replaces the whole list with the given entries, numbered from 1.
void write(IniFile& ini, const QList<Entry>& list);

}
