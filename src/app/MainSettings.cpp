#include "app/MainSettings.h"

#include "base/TBeall.h"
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
    if (f.size() > 1 && (f.endsWith(QLatin1Char('\\')) || f.endsWith(QLatin1Char('/'))))
        f.chop(1);
    return f;
}

void loadIni(const IniFile& ini, const QString& rootFolder, TBeall& b, PictureStrips& strips)
{
    strips.store = ini.readBool(QStringLiteral("Panel"), QStringLiteral("Panel1"), true);
    strips.worker = ini.readBool(QStringLiteral("Panel"), QStringLiteral("Panel6"), true);
    b.cfLocFile = ini.readString(QStringLiteral("CF"), QStringLiteral("CF_locfile"));
    b.cfHttp = ini.readString(QStringLiteral("CF"), QStringLiteral("CF_http"));
    b.cfLocal = ini.readString(QStringLiteral("CF"), QStringLiteral("CF_local"));
    b.cfSeparator = ini.readInteger(QStringLiteral("CF"), QStringLiteral("CF_separator"), 0);
    b.pdfPrinter = ini.readString(QStringLiteral("Printers"), QStringLiteral("Pdf"));
    b.pdfPath = ini.readString(QStringLiteral("Printers"), QStringLiteral("PdfPath"));
    if (b.pdfPath.isEmpty() || !QFileInfo(b.pdfPath).isDir())
        b.pdfPath.clear();
    strips.store = ini.readBool(QStringLiteral("Defaults"), QStringLiteral("Picture"), strips.store);
    b.fontSize = qBound(kMinFontSize, ini.readInteger(QStringLiteral("Defaults"), QStringLiteral("FontSize"), 9),
                        kMaxFontSize);
    b.csoportElol = ini.readBool(QStringLiteral("Defaults"), QStringLiteral("Group"), false);
    b.langFile = ini.readString(QStringLiteral("Lang"), QStringLiteral("LangFile"));
    b.langForms = ini.readBool(QStringLiteral("Lang"), QStringLiteral("Forms"), false);
    b.langReports = ini.readBool(QStringLiteral("Lang"), QStringLiteral("Reports"), false);
    const QDir root(rootFolder);
    b.archivePath = ini.readString(QStringLiteral("Archive"), QStringLiteral("Path"));
    if (b.archivePath.trimmed().isEmpty())
        b.archivePath = QDir::toNativeSeparators(root.filePath(QStringLiteral("Archiv")));
    b.htmlPath = ini.readString(QStringLiteral("Export"), QStringLiteral("Html"));
    if (b.htmlPath.trimmed().isEmpty())
        b.htmlPath = QDir::toNativeSeparators(root.filePath(QStringLiteral("Html")));
}

void saveIni(IniFile& ini, const TBeall& b, const PictureStrips& strips)
{
    ini.beginUpdate();
    ini.writeBool(QStringLiteral("Panel"), QStringLiteral("Panel1"), strips.store);
    ini.writeBool(QStringLiteral("Panel"), QStringLiteral("Panel6"), strips.worker);
    ini.writeString(QStringLiteral("Printers"), QStringLiteral("Pdf"), b.pdfPrinter);
    ini.writeString(QStringLiteral("Printers"), QStringLiteral("PdfPath"), b.pdfPath);
    ini.writeBool(QStringLiteral("Defaults"), QStringLiteral("Picture"), strips.store);
    ini.writeInteger(QStringLiteral("Defaults"), QStringLiteral("FontSize"), b.fontSize);
    ini.writeString(QStringLiteral("Lang"), QStringLiteral("LangFile"), b.langFile);
    ini.writeBool(QStringLiteral("Lang"), QStringLiteral("Forms"), b.langForms);
    ini.writeBool(QStringLiteral("Lang"), QStringLiteral("Reports"), b.langReports);
    ini.writeBool(QStringLiteral("Defaults"), QStringLiteral("Group"), b.csoportElol);
    ini.writeString(QStringLiteral("Export"), QStringLiteral("Html"), b.htmlPath);
    ini.writeString(QStringLiteral("Archive"), QStringLiteral("Path"), b.archivePath);
    ini.writeString(QStringLiteral("CF"), QStringLiteral("CF_locfile"), b.cfLocFile);
    ini.writeString(QStringLiteral("CF"), QStringLiteral("CF_http"), b.cfHttp);
    ini.writeString(QStringLiteral("CF"), QStringLiteral("CF_local"), b.cfLocal);
    ini.writeInteger(QStringLiteral("CF"), QStringLiteral("CF_separator"), b.cfSeparator);
    ini.endUpdate();
}

void loadDbSettings(TBeall& b)
{
    QSqlQuery q = RunSql(QStringLiteral("SELECT teljeskep, vanbelep, megjmodosit FROM beallit ORDER BY az"));
    if (q.next()) {
        b.teljeskep = IsFlagI(q.value(0));
        b.vanbelep = IsFlagI(q.value(1));
        b.megjmodosit = IsFlagI(q.value(2));
    } else {
        b.teljeskep = b.vanbelep = b.megjmodosit = false;
    }
}

}
