/*
 * Moves the main window's settings between the settings file, table beallit and the shared record,
 * keeping the picture strips' visibility apart in its own structure.
 */
#include "app/MainSettings.h"

#include "base/TBeall.h"
#include "masterdata/Bevizsgalas.h"
#include "base/IniFile.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace MainSettings {

QString trimDataFolder(const QString& folder)
{
    QString f = folder.trimmed();
    // The length test keeps a lone "/" from becoming an empty path.
    if (f.size() > 1 && (f.endsWith(QLatin1Char('\\')) || f.endsWith(QLatin1Char('/'))))
        f.chop(1);
    return f;
}

void loadIni(const IniFile& ini, const QString& rootFolder, TBeall& b, PictureStrips& strips)
{
    LoadSettings(ini, rootFolder, b);
    strips.store = b.showPicture;
    strips.worker = b.showWorkerPanel;
}

void saveIni(IniFile& ini, const TBeall& b, const PictureStrips& strips)
{
    // A copy takes the strips' state, so the caller's record stays as it is.
    TBeall written = b;
    written.showPicture = strips.store;
    written.showWorkerPanel = strips.worker;
    SaveSettings(ini, written);
}

void loadDbSettings(TBeall& b)
{
    QSqlQuery q = RunSql(QStringLiteral("SELECT teljeskep, vanbelep, megjmodosit, bevizsg_nap FROM beallit ORDER BY az"));
    if (q.next()) {
        b.teljeskep = IsFlagI(q.value(0));
        b.vanbelep = IsFlagI(q.value(1));
        b.megjmodosit = IsFlagI(q.value(2));
        // A null takes the default; a negative number becomes 0.
        b.bevizsgNap = IsNullValue(q.value(3)) ? Inspection::kDefaultWarningDays : qMax(0, ValueToInt(q.value(3)));
    } else {
        // Without a row, bevizsgNap keeps its earlier value.
        b.teljeskep = b.vanbelep = b.megjmodosit = false;
    }
}

}
