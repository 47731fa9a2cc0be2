/*
 * Moves the label settings between the INI file and LabelSettings, and holds the table describing
 * the six label fields. Apart from the printer, each key that load reads has a fallback, so a new
 * or partly filled file still gives a complete layout. load and save mirror each other key by key:
 * a key renamed in only one of them loses its stored value.
 */
#include "labels/LabelSettings.h"

#include "base/IniFile.h"
#include "base/TextHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The rows stand in the order of LabelField, whose values also index LabelSettings::used, so
// LabelField::Ar (4) must find the "kisker_ar" row. The last column repeats the defaults of
// LabelSettings::used, and the two have to be changed together.
const LabelFieldInfo kFields[kLabelFieldCount] = {
    {"cikkszam", "cikkszam;", "Cikkszám (vonalkód)", "cbCikkszam", true},
    {"cikkszam_nev", "cikkszam_nev;", "Megnevezés", "cbMegnevezes", true},
    {"kategoria", "kategoria;", "Kategória", "cbKategoria", false},
    {"mert", "mert;", "Mértékegység", "cbMert", false},
    {"kisker_ar", "brutto;", "Ár (érték)", "cbAr", false},
    {"tulajdonos", "tulajdonos;", "Cég neve", "cbTulajdonos", true},
};

// Section names as they have always been written; the reader matches them
// without regard to case, so "Barcode" and "BarCode" are one section.
const QString kDymo = QStringLiteral("Dymo");
const QString kBarcode = QStringLiteral("Barcode");
const QString kBarCode = QStringLiteral("BarCode");
// A section of its own with a double o, not another spelling of "Barcode": VK_Hanyadik and VK_Size
// are kept here, and correcting the name would lose the stored values.
const QString kBarcoode = QStringLiteral("Barcoode");
const QString kLabel = QStringLiteral("Label");

// The fallback is for a missing key only; a key that is present but empty goes through TextToFloat
// like any other text.
double readReal(const IniFile& ini, const QString& section, const QString& key, double fallback)
{
    if (!ini.hasKey(section, key))
        return fallback;
    return TextToFloat(ini.readString(section, key));
}

// Written with the decimal comma a Hungarian desk's own settings use; the
// reader takes either mark.
void writeReal(IniFile& ini, const QString& section, const QString& key, double value)
{
    // Ten significant digits without trailing zeros: 30 is written as "30" and 2.5 as "2,5".
    ini.writeString(section, key, QString::number(value, 'g', 10).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// Builds the key of a text position: "l", 1 and "Left" give "l1Left".
QString posKey(const char* name, int n, const char* side)
{
    return QString::fromLatin1(name) + QString::number(n) + QString::fromLatin1(side);
}

}

const LabelFieldInfo& labelFieldInfo(int field)
{
    // A number outside the range gets the nearest row: -1 the item number, 6 the company name.
    return kFields[qBound(0, field, kLabelFieldCount - 1)];
}

void LabelSettings::load(const IniFile& ini, const QString& rootFolder)
{
    printer = ini.readString(kDymo, QStringLiteral("Printer"));
    file = ini.readString(kDymo, QStringLiteral("File"), QDir(rootFolder).filePath(QStringLiteral("cimke.lwl")));
    // The default name passes through this test too, so without cimke.lwl in the root folder the
    // name ends up empty. A folder gets through here and is turned away by LabelJobs::check when
    // the job reads the file.
    if (!file.isEmpty() && !QFileInfo::exists(file))
        file.clear();
    for (int i = 0; i < kLabelFieldCount; ++i)
        used[i] = ini.readBool(kDymo, QString::fromLatin1(kFields[i].object), kFields[i].used);

    // The sheet's numbers are taken as stored, without a range check. The code that uses them sets
    // its own limits, as TqrCimkeC does by raising the columns to at least 1.
    left = readReal(ini, kBarcode, QStringLiteral("VK_Left"), 10);
    top = readReal(ini, kBarCode, QStringLiteral("VK_Top"), 10);
    columns = ini.readInteger(kBarCode, QStringLiteral("VK_Column"), 4);
    height = readReal(ini, kBarCode, QStringLiteral("VK_Height"), 30);
    hanyadik = ini.readInteger(kBarcoode, QStringLiteral("VK_Hanyadik"), 1);
    fontFamily = ini.readString(kBarcode, QStringLiteral("VK_Font"), QStringLiteral("Arial"));
    fontSize = ini.readInteger(kBarcoode, QStringLiteral("VK_Size"), 10);
    bold = ini.readBool(kBarcode, QStringLiteral("VK_Bold"), false);
    italic = ini.readBool(kBarcode, QStringLiteral("VK_Italic"), false);
    underline = ini.readBool(kBarcode, QStringLiteral("VK_Underline"), false);
    vkCikkszam = ini.readBool(kBarcode, QStringLiteral("VK_Cikkszam"), true);
    vkNev = ini.readBool(kBarcode, QStringLiteral("VK_Nev"), true);
    vkStar = ini.readBool(kBarcode, QStringLiteral("VK_Star"), false);
    vkAr = ini.readBool(kBarcode, QStringLiteral("VK_Ar"), false);
    barcodeType = ini.readInteger(kBarcode, QStringLiteral("BarcodeType"), 14);
    bcLeft = readReal(ini, kBarCode, QStringLiteral("VK_BcLeft"), 2.0);

    // A fresh object supplies the fallbacks, so the default positions are written down only in the
    // header. Falling back on this object's own members would make a second load depend on the
    // first.
    const LabelSettings defaults;
    barcode = QPoint(ini.readInteger(kLabel, QStringLiteral("i1Left"), defaults.barcode.x()),
                     ini.readInteger(kLabel, QStringLiteral("i1Top"), defaults.barcode.y()));
    // The array counts from 0 and the keys from 1: texts[0] is stored as l1Left and l1Top.
    for (int i = 0; i < kSheetTextCount; ++i)
        texts[i] = QPoint(ini.readInteger(kLabel, posKey("l", i + 1, "Left"), defaults.texts[i].x()),
                          ini.readInteger(kLabel, posKey("l", i + 1, "Top"), defaults.texts[i].y()));
}

void LabelSettings::save(IniFile& ini) const
{
    // Paired with endUpdate at the end; a return added in between would leave the update open.
    ini.beginUpdate();
    ini.writeString(kDymo, QStringLiteral("Printer"), printer);
    ini.writeString(kDymo, QStringLiteral("File"), file);
    for (int i = 0; i < kLabelFieldCount; ++i)
        ini.writeBool(kDymo, QString::fromLatin1(kFields[i].object), used[i]);

    writeReal(ini, kBarcode, QStringLiteral("VK_Left"), left);
    writeReal(ini, kBarCode, QStringLiteral("VK_Top"), top);
    ini.writeInteger(kBarCode, QStringLiteral("VK_Column"), columns);
    writeReal(ini, kBarCode, QStringLiteral("VK_Height"), height);
    ini.writeInteger(kBarcoode, QStringLiteral("VK_Hanyadik"), hanyadik);
    ini.writeString(kBarcode, QStringLiteral("VK_Font"), fontFamily);
    ini.writeInteger(kBarcoode, QStringLiteral("VK_Size"), fontSize);
    ini.writeBool(kBarcode, QStringLiteral("VK_Bold"), bold);
    ini.writeBool(kBarcode, QStringLiteral("VK_Italic"), italic);
    ini.writeBool(kBarcode, QStringLiteral("VK_Underline"), underline);
    ini.writeBool(kBarcode, QStringLiteral("VK_Cikkszam"), vkCikkszam);
    ini.writeBool(kBarcode, QStringLiteral("VK_Nev"), vkNev);
    ini.writeBool(kBarcode, QStringLiteral("VK_Star"), vkStar);
    ini.writeBool(kBarcode, QStringLiteral("VK_Ar"), vkAr);
    ini.writeInteger(kBarcode, QStringLiteral("BarcodeType"), barcodeType);
    writeReal(ini, kBarCode, QStringLiteral("VK_BcLeft"), bcLeft);

    ini.writeInteger(kLabel, QStringLiteral("i1Left"), barcode.x());
    ini.writeInteger(kLabel, QStringLiteral("i1Top"), barcode.y());
    for (int i = 0; i < kSheetTextCount; ++i) {
        ini.writeInteger(kLabel, posKey("l", i + 1, "Left"), texts[i].x());
        ini.writeInteger(kLabel, posKey("l", i + 1, "Top"), texts[i].y());
    }
    ini.endUpdate();
}
