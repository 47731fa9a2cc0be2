/*
 * Holds the one shared settings record and moves part of it to and from the settings file.
 * LoadSettings fills the fields that have a key and leaves the others, such as the session rights,
 * as they were. SaveSettings writes the same keys back in one batch. The section names and the
 * colour table are shared by both directions, so what one writes the other finds.
 */
#include "base/TBeall.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

TBeall& Beall()
{
    static TBeall b;
    return b;
}

// Sets all four rights together with the user name; other fields are not touched.
void GrantAllRights(TBeall& b)
{
    b.rendszergazda = true;
    b.iras = true;
    b.lehetb = true;
    b.lehets = true;
    b.felhasznalo = QStringLiteral("Rendszergazda");
}

namespace {

const QString kPanel = QStringLiteral("Panel");
const QString kDefaults = QStringLiteral("Defaults");
const QString kCF = QStringLiteral("CF");
const QString kPrinters = QStringLiteral("Printers");
const QString kLang = QStringLiteral("Lang");

const QString kColors = QStringLiteral("Colors");

struct ColourKey {
    const char* key;
    // A pointer to member lets loading and saving run over one table; a new colour needs only a
    // field and a row in colourKeys.
    QString TBeall::*field;
};

const QList<ColourKey>& colourKeys()
{
    static const QList<ColourKey> keys{{"BevizsgLejartText", &TBeall::overdueText},
                                       {"BevizsgLejartBack", &TBeall::overdueBackground},
                                       {"BevizsgLejartSel", &TBeall::overdueSelected},
                                       {"BevizsgEsedText", &TBeall::dueSoonText},
                                       {"BevizsgEsedBack", &TBeall::dueSoonBackground},
                                       {"BevizsgEsedSel", &TBeall::dueSoonSelected}};
    return keys;
}

QString defaultFolder(const QString& root, const QString& name)
{
    return QDir::toNativeSeparators(QDir(root).filePath(name));
}

}

void LoadSettings(const IniFile& ini, const QString& rootFolder, TBeall& b)
{
    // Only a first value: it becomes the fallback for "Picture" below. Panel1=0 alone hides the
    // picture, while Panel1=0 with Picture=1 shows it, so this read must come first.
    b.showPicture = ini.readBool(kPanel, QStringLiteral("Panel1"), true);
    b.showWorkerPanel = ini.readBool(kPanel, QStringLiteral("Panel6"), true);
    b.cfLocFile = ini.readString(kCF, QStringLiteral("CF_locfile"));
    b.cfHttp = ini.readString(kCF, QStringLiteral("CF_http"));
    b.cfLocal = ini.readString(kCF, QStringLiteral("CF_local"));
    b.cfSeparator = ini.readInteger(kCF, QStringLiteral("CF_separator"), 0);
    b.pdfPrinter = ini.readString(kPrinters, QStringLiteral("Pdf"));
    b.pdfPath = ini.readString(kPrinters, QStringLiteral("PdfPath"));
    // A relative path is checked against rootFolder, but the field keeps the text as it was read.
    // A path that is not an existing folder is emptied.
    if (b.pdfPath.isEmpty() || !QFileInfo(AppPaths::absoluteFolder(b.pdfPath, rootFolder)).isDir())
        b.pdfPath.clear();
    b.showPicture = ini.readBool(kDefaults, QStringLiteral("Picture"), b.showPicture);
    // A size of 12 becomes 10 and 3 becomes 8, while a value that is no number gives 9.
    b.fontSize = qBound(kMinFontSize, ini.readInteger(kDefaults, QStringLiteral("FontSize"), 9), kMaxFontSize);
    b.csoportElol = ini.readBool(kDefaults, QStringLiteral("Group"), false);
    b.langFile = ini.readString(kLang, QStringLiteral("LangFile"));
    b.langForms = ini.readBool(kLang, QStringLiteral("Forms"), false);
    b.langReports = ini.readBool(kLang, QStringLiteral("Reports"), false);
    b.archivePath = ini.readString(QStringLiteral("Archive"), QStringLiteral("Path"));
    if (b.archivePath.trimmed().isEmpty())
        b.archivePath = defaultFolder(rootFolder, QStringLiteral("Archiv"));
    b.mailCaFile = ini.readString(QStringLiteral("Mail"), QStringLiteral("CAFile"));
    b.htmlPath = ini.readString(QStringLiteral("Export"), QStringLiteral("Html"));
    if (b.htmlPath.trimmed().isEmpty())
        b.htmlPath = defaultFolder(rootFolder, QStringLiteral("Html"));
    // A fresh record supplies the default colours, so a repeated load does not take over colours
    // already in b.
    const TBeall defaults;
    for (const ColourKey& k : colourKeys())
        b.*k.field = ini.readString(kColors, QLatin1String(k.key), defaults.*k.field);
}

void SaveSettings(IniFile& ini, const TBeall& b)
{
    // Without the batch each changed key would rewrite the whole file; with it there is one save
    // at most.
    ini.beginUpdate();
    ini.writeBool(kPanel, QStringLiteral("Panel1"), b.showPicture);
    ini.writeBool(kPanel, QStringLiteral("Panel6"), b.showWorkerPanel);
    ini.writeString(kPrinters, QStringLiteral("Pdf"), b.pdfPrinter);
    ini.writeString(kPrinters, QStringLiteral("PdfPath"), b.pdfPath);
    // The same field goes to "Panel1" and "Picture", so the two keys agree at the next load.
    ini.writeBool(kDefaults, QStringLiteral("Picture"), b.showPicture);
    ini.writeInteger(kDefaults, QStringLiteral("FontSize"), b.fontSize);
    ini.writeString(kLang, QStringLiteral("LangFile"), b.langFile);
    ini.writeBool(kLang, QStringLiteral("Forms"), b.langForms);
    ini.writeBool(kLang, QStringLiteral("Reports"), b.langReports);
    ini.writeBool(kDefaults, QStringLiteral("Group"), b.csoportElol);
    ini.writeString(QStringLiteral("Export"), QStringLiteral("Html"), b.htmlPath);
    ini.writeString(QStringLiteral("Mail"), QStringLiteral("CAFile"), b.mailCaFile);
    ini.writeString(QStringLiteral("Archive"), QStringLiteral("Path"), b.archivePath);
    ini.writeString(kCF, QStringLiteral("CF_locfile"), b.cfLocFile);
    ini.writeString(kCF, QStringLiteral("CF_http"), b.cfHttp);
    ini.writeString(kCF, QStringLiteral("CF_local"), b.cfLocal);
    ini.writeInteger(kCF, QStringLiteral("CF_separator"), b.cfSeparator);
    for (const ColourKey& k : colourKeys())
        ini.writeString(kColors, QLatin1String(k.key), b.*k.field);
    ini.endUpdate();
}
