/*
 * Keeps the list of databases as numbered keys in one settings section, each value a name and a
 * path, both closed by semicolons. prepare fills in a first list, rawEntries reads the values
 * back, and entries and folderOf split such values into their fields. Nothing is kept between
 * calls; the list lives in the IniFile passed in.
 */
#include "store/DatabaseList.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/TextHelpers.h"
#include "store/ServerAddress.h"

#include <QDir>

namespace DatabaseList {
namespace {
const QString kSection = QStringLiteral("Adatbazis");
QString key(int n) { return QStringLiteral("ConStr%1").arg(n); }
}

void prepare(IniFile& ini, const QString& rootFolder)
{
    // An old path replaces whatever ConStr1 held; its key is then deleted, so the next call does
    // not overwrite the list again.
    const QString old = ini.readString(QStringLiteral("database"), QStringLiteral("path"));
    if (!old.isEmpty()) {
        ini.beginUpdate();
        ini.writeString(kSection, key(1), QStringLiteral("1. Éles adatbázis;") + old + QLatin1Char(';'));
        ini.deleteKey(QStringLiteral("database"), QStringLiteral("path"));
        ini.endUpdate();
        return;
    }
    if (ini.readString(kSection, key(1)).isEmpty()) {
        const QString root = QDir::toNativeSeparators(rootFolder);
        const QString sep = QDir::separator();
        ini.writeString(kSection, key(1), QStringLiteral("1. Teszt adatbázis;") + root + sep + QStringLiteral("Data;"));
        // A second entry already present is kept, even though the first was empty.
        if (ini.readString(kSection, key(2)).isEmpty())
            ini.writeString(kSection, key(2),
                            QStringLiteral("2. Éles adatbázis;") + root + sep + QStringLiteral("Data_eles;"));
    }
}

QStringList rawEntries(const IniFile& ini)
{
    QStringList out;
    for (int n = 1; n <= kMaxEntries; ++n) {
        const QString v = ini.readString(kSection, key(n));
        // Gaps are skipped, so a position in the result can differ from the key's number: with
        // only ConStr1 and ConStr3 set, ConStr3 comes second.
        if (!v.isEmpty())
            out << v;
    }
    return out;
}

QList<Entry> entries(const IniFile& ini)
{
    QList<Entry> out;
    for (const QString& raw : rawEntries(ini))
        out.append(Entry{NthField(QStringLiteral(";"), raw, 1), NthField(QStringLiteral(";"), raw, 2)});
    return out;
}

QString folderOf(const QString& rawEntry)
{
    QString path = NthField(QStringLiteral(";"), rawEntry, 2).trimmed();
    // The size check keeps a lone "/" whole; "/srv/Data/" becomes "/srv/Data".
    if (path.size() > 1 && (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'))))
        path.chop(1);
    // A relative folder is the root's, whoever reads the list and from
    // wherever it was started.
    if (!ServerAddress::isServerAddress(path))
        path = AppPaths::absoluteFolder(path);
    return path;
}

void write(IniFile& ini, const QList<Entry>& list)
{
    ini.beginUpdate();
    // Every key goes first, or a shorter list would leave old entries behind its end.
    for (int n = 1; n <= kMaxEntries; ++n)
        ini.deleteKey(kSection, key(n));
    int n = 1;
    for (const Entry& e : list)
        ini.writeString(kSection, key(n++), e.name + QLatin1Char(';') + e.path + QLatin1Char(';'));
    ini.endUpdate();
}

}
