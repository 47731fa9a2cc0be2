#pragma once

#include <QPoint>
#include <QString>

class IniFile;

// The six item values a label printer label may carry, in the order the
// command lines and the label file write them.
enum class LabelField { Cikkszam, Nev, Kategoria, Mert, Ar, Tulajdonos };
constexpr int kLabelFieldCount = 6;

struct LabelFieldInfo {
    const char* object;    // object name on the DYMO label, key in "Dymo"
    const char* csvHead;   // column head of the label file
    const char* caption;   // tick box in "Használt mezők"
    const char* boxName;   // the tick box's object name
    bool used;             // default
};
const LabelFieldInfo& labelFieldInfo(int field);

// The five texts of an A4 label, in the order of the "Label" keys l1..l5.
constexpr int kSheetTextCount = 5;

// Everything the label windows keep in Kelvora.ini: the label printer
// window's "Dymo" section and the A4 sheet's "Barcode", "Barcoode" and
// "Label" sections. Read when the label printer window opens, written when
// it closes; the A4 window changes it in between.
struct LabelSettings {
    // "Dymo"
    QString printer;
    QString file;
    bool used[kLabelFieldCount] = {true, true, false, false, false, true};

    // The A4 sheet. Margins and height are millimetres.
    double left = 10;
    double top = 10;
    int columns = 4;
    double height = 30;
    int hanyadik = 1;
    QString fontFamily = QStringLiteral("Arial");
    int fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Positions on the label in pixels at 96 dots per inch. A settings file
    // without them gets a layout where the barcode spans the label and the
    // five lines of the default font lie one under the other on a label of
    // the default height (the positions older versions started with put the
    // company name over the price); positions once stored are kept.
    QPoint barcode{0, 4};
    QPoint texts[kSheetTextCount] = {{8, 17}, {8, 33}, {8, 49}, {8, 65}, {8, 81}};

    // Kept for older installations: read and written back, used nowhere.
    bool vkCikkszam = true;
    bool vkNev = true;
    bool vkStar = false;
    bool vkAr = false;
    int barcodeType = 14;
    double bcLeft = 2.0; // kept as read, though unused

    // rootFolder supplies the default label file "cimke.lwl"; a file name
    // whose file is missing is dropped.
    void load(const IniFile& ini, const QString& rootFolder);
    void save(IniFile& ini) const;
};

// Pixels per millimetre of the label positions (96 dots per inch).
constexpr double kLabelPixelsPerMm = 3.78164;
inline double LabelPixelsToMm(double px) { return px / kLabelPixelsPerMm; }
