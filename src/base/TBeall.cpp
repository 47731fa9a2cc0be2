#include "base/TBeall.h"

#include "base/IniFile.h"

#include <QDir>
#include <QFileInfo>

TBeall& Beall()
{
    static TBeall b;
    return b;
}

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
const QString kDymo = QStringLiteral("Dymo");
const QString kLabel = QStringLiteral("Label");
const QString kBarcode = QStringLiteral("Barcode");
const QString kBarcoode = QStringLiteral("Barcoode");

// Fractions as a Hungarian Windows wrote them ("10,5"); a point is read too.
double readFloat(const IniFile& ini, const QString& section, const QString& key, double fallback)
{
    QString text = ini.readString(section, key).trimmed();
    if (text.isEmpty())
        return fallback;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : fallback;
}

void writeFloat(IniFile& ini, const QString& section, const QString& key, double value)
{
    ini.writeString(section, key, QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
}

void readPoint(const IniFile& ini, const QString& prefix, QPoint& p)
{
    p.setX(ini.readInteger(kLabel, prefix + QStringLiteral("Left"), p.x()));
    p.setY(ini.readInteger(kLabel, prefix + QStringLiteral("Top"), p.y()));
}

void writePoint(IniFile& ini, const QString& prefix, const QPoint& p)
{
    ini.writeInteger(kLabel, prefix + QStringLiteral("Left"), p.x());
    ini.writeInteger(kLabel, prefix + QStringLiteral("Top"), p.y());
}

QString defaultFolder(const QString& root, const QString& name)
{
    return QDir::toNativeSeparators(QDir(root).filePath(name));
}

void loadLabels(const IniFile& ini, const QString& rootFolder, TBeall& b)
{
    TDymoSettings& d = b.dymo;
    const TDymoSettings dd;
    d.printer = ini.readString(kDymo, QStringLiteral("Printer"));
    d.file = ini.readString(kDymo, QStringLiteral("File"), defaultFolder(rootFolder, QStringLiteral("cimke.lwl")));
    if (!d.file.isEmpty() && !QFileInfo(d.file).isFile())
        d.file.clear();
    d.cikkszam = ini.readBool(kDymo, QStringLiteral("cikkszam"), dd.cikkszam);
    d.cikkszamNev = ini.readBool(kDymo, QStringLiteral("cikkszam_nev"), dd.cikkszamNev);
    d.kategoria = ini.readBool(kDymo, QStringLiteral("kategoria"), dd.kategoria);
    d.mert = ini.readBool(kDymo, QStringLiteral("mert"), dd.mert);
    d.kiskerAr = ini.readBool(kDymo, QStringLiteral("kisker_ar"), dd.kiskerAr);
    d.tulajdonos = ini.readBool(kDymo, QStringLiteral("tulajdonos"), dd.tulajdonos);

    TLabelSheet& l = b.labels;
    l = TLabelSheet();
    readPoint(ini, QStringLiteral("i1"), l.i1);
    readPoint(ini, QStringLiteral("l1"), l.l1);
    readPoint(ini, QStringLiteral("l2"), l.l2);
    readPoint(ini, QStringLiteral("l3"), l.l3);
    readPoint(ini, QStringLiteral("l4"), l.l4);
    readPoint(ini, QStringLiteral("l5"), l.l5);
    l.vkLeft = readFloat(ini, kBarcode, QStringLiteral("VK_Left"), l.vkLeft);
    l.vkTop = readFloat(ini, kBarcode, QStringLiteral("VK_Top"), l.vkTop);
    l.vkColumn = ini.readInteger(kBarcode, QStringLiteral("VK_Column"), l.vkColumn);
    l.vkHeight = readFloat(ini, kBarcode, QStringLiteral("VK_Height"), l.vkHeight);
    l.vkHanyadik = ini.readInteger(kBarcoode, QStringLiteral("VK_Hanyadik"), l.vkHanyadik);
    l.vkFont = ini.readString(kBarcode, QStringLiteral("VK_Font"), l.vkFont);
    l.vkSize = ini.readInteger(kBarcoode, QStringLiteral("VK_Size"), l.vkSize);
    l.vkBold = ini.readBool(kBarcode, QStringLiteral("VK_Bold"), l.vkBold);
    l.vkItalic = ini.readBool(kBarcode, QStringLiteral("VK_Italic"), l.vkItalic);
    l.vkUnderline = ini.readBool(kBarcode, QStringLiteral("VK_Underline"), l.vkUnderline);
    l.vkCikkszam = ini.readBool(kBarcode, QStringLiteral("VK_Cikkszam"), l.vkCikkszam);
    l.vkNev = ini.readBool(kBarcode, QStringLiteral("VK_Nev"), l.vkNev);
    l.vkStar = ini.readBool(kBarcode, QStringLiteral("VK_Star"), l.vkStar);
    l.barcodeType = ini.readInteger(kBarcode, QStringLiteral("BarcodeType"), l.barcodeType);
    l.vkBcLeft = readFloat(ini, kBarcode, QStringLiteral("VK_BcLeft"), l.vkBcLeft);
    l.vkAr = ini.readBool(kBarcode, QStringLiteral("VK_Ar"), l.vkAr);
}

void saveLabels(IniFile& ini, const TBeall& b)
{
    const TDymoSettings& d = b.dymo;
    ini.writeString(kDymo, QStringLiteral("Printer"), d.printer);
    ini.writeString(kDymo, QStringLiteral("File"), d.file);
    ini.writeBool(kDymo, QStringLiteral("cikkszam"), d.cikkszam);
    ini.writeBool(kDymo, QStringLiteral("cikkszam_nev"), d.cikkszamNev);
    ini.writeBool(kDymo, QStringLiteral("kategoria"), d.kategoria);
    ini.writeBool(kDymo, QStringLiteral("mert"), d.mert);
    ini.writeBool(kDymo, QStringLiteral("kisker_ar"), d.kiskerAr);
    ini.writeBool(kDymo, QStringLiteral("tulajdonos"), d.tulajdonos);

    const TLabelSheet& l = b.labels;
    writePoint(ini, QStringLiteral("i1"), l.i1);
    writePoint(ini, QStringLiteral("l1"), l.l1);
    writePoint(ini, QStringLiteral("l2"), l.l2);
    writePoint(ini, QStringLiteral("l3"), l.l3);
    writePoint(ini, QStringLiteral("l4"), l.l4);
    writePoint(ini, QStringLiteral("l5"), l.l5);
    writeFloat(ini, kBarcode, QStringLiteral("VK_Left"), l.vkLeft);
    writeFloat(ini, kBarcode, QStringLiteral("VK_Top"), l.vkTop);
    ini.writeInteger(kBarcode, QStringLiteral("VK_Column"), l.vkColumn);
    writeFloat(ini, kBarcode, QStringLiteral("VK_Height"), l.vkHeight);
    ini.writeInteger(kBarcoode, QStringLiteral("VK_Hanyadik"), l.vkHanyadik);
    ini.writeString(kBarcode, QStringLiteral("VK_Font"), l.vkFont);
    ini.writeInteger(kBarcoode, QStringLiteral("VK_Size"), l.vkSize);
    ini.writeBool(kBarcode, QStringLiteral("VK_Bold"), l.vkBold);
    ini.writeBool(kBarcode, QStringLiteral("VK_Italic"), l.vkItalic);
    ini.writeBool(kBarcode, QStringLiteral("VK_Underline"), l.vkUnderline);
    ini.writeBool(kBarcode, QStringLiteral("VK_Cikkszam"), l.vkCikkszam);
    ini.writeBool(kBarcode, QStringLiteral("VK_Nev"), l.vkNev);
    ini.writeBool(kBarcode, QStringLiteral("VK_Star"), l.vkStar);
    ini.writeInteger(kBarcode, QStringLiteral("BarcodeType"), l.barcodeType);
    writeFloat(ini, kBarcode, QStringLiteral("VK_BcLeft"), l.vkBcLeft);
    ini.writeBool(kBarcode, QStringLiteral("VK_Ar"), l.vkAr);
}

}

void LoadSettings(const IniFile& ini, const QString& rootFolder, TBeall& b)
{
    b.showPicture = ini.readBool(kPanel, QStringLiteral("Panel1"), true);
    b.showWorkerPanel = ini.readBool(kPanel, QStringLiteral("Panel6"), true);
    b.cfLocFile = ini.readString(kCF, QStringLiteral("CF_locfile"));
    b.cfHttp = ini.readString(kCF, QStringLiteral("CF_http"));
    b.cfLocal = ini.readString(kCF, QStringLiteral("CF_local"));
    b.cfSeparator = ini.readInteger(kCF, QStringLiteral("CF_separator"), 0);
    b.pdfPrinter = ini.readString(kPrinters, QStringLiteral("Pdf"));
    b.pdfPath = ini.readString(kPrinters, QStringLiteral("PdfPath"));
    if (b.pdfPath.isEmpty() || !QFileInfo(b.pdfPath).isDir())
        b.pdfPath.clear();
    b.showPicture = ini.readBool(kDefaults, QStringLiteral("Picture"), b.showPicture);
    b.fontSize = qBound(kMinFontSize, ini.readInteger(kDefaults, QStringLiteral("FontSize"), 9), kMaxFontSize);
    b.csoportElol = ini.readBool(kDefaults, QStringLiteral("Group"), false);
    b.langFile = ini.readString(kLang, QStringLiteral("LangFile"));
    b.langForms = ini.readBool(kLang, QStringLiteral("Forms"), false);
    b.langReports = ini.readBool(kLang, QStringLiteral("Reports"), false);
    b.archivePath = ini.readString(QStringLiteral("Archive"), QStringLiteral("Path"));
    if (b.archivePath.trimmed().isEmpty())
        b.archivePath = defaultFolder(rootFolder, QStringLiteral("Archiv"));
    b.htmlPath = ini.readString(QStringLiteral("Export"), QStringLiteral("Html"));
    if (b.htmlPath.trimmed().isEmpty())
        b.htmlPath = defaultFolder(rootFolder, QStringLiteral("Html"));
    loadLabels(ini, rootFolder, b);
}

void SaveSettings(IniFile& ini, const TBeall& b)
{
    ini.beginUpdate();
    ini.writeBool(kPanel, QStringLiteral("Panel1"), b.showPicture);
    ini.writeBool(kPanel, QStringLiteral("Panel6"), b.showWorkerPanel);
    ini.writeString(kPrinters, QStringLiteral("Pdf"), b.pdfPrinter);
    ini.writeString(kPrinters, QStringLiteral("PdfPath"), b.pdfPath);
    ini.writeBool(kDefaults, QStringLiteral("Picture"), b.showPicture);
    ini.writeInteger(kDefaults, QStringLiteral("FontSize"), b.fontSize);
    ini.writeString(kLang, QStringLiteral("LangFile"), b.langFile);
    ini.writeBool(kLang, QStringLiteral("Forms"), b.langForms);
    ini.writeBool(kLang, QStringLiteral("Reports"), b.langReports);
    ini.writeBool(kDefaults, QStringLiteral("Group"), b.csoportElol);
    ini.writeString(QStringLiteral("Export"), QStringLiteral("Html"), b.htmlPath);
    ini.writeString(QStringLiteral("Archive"), QStringLiteral("Path"), b.archivePath);
    ini.writeString(kCF, QStringLiteral("CF_locfile"), b.cfLocFile);
    ini.writeString(kCF, QStringLiteral("CF_http"), b.cfHttp);
    ini.writeString(kCF, QStringLiteral("CF_local"), b.cfLocal);
    ini.writeInteger(kCF, QStringLiteral("CF_separator"), b.cfSeparator);
    saveLabels(ini, b);
    ini.endUpdate();
}
