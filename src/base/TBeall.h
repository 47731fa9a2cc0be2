#pragma once

#include <QPoint>
#include <QString>

class IniFile;

// The label printer's choices ("Dymo"): printer, layout file and the
// fields a label shows.
struct TDymoSettings {
    QString printer;            // "Dymo"/"Printer"
    QString file;               // "Dymo"/"File", root folder + "cimke.lwl"; cleared when missing
    bool cikkszam = true;       // item number as barcode
    bool cikkszamNev = true;    // item name
    bool kategoria = false;
    bool mert = false;
    bool kiskerAr = false;
    bool tulajdonos = true;     // company name
};

// The A4 label sheet ("Label", "Barcode" alias "BarCode", and "Barcoode",
// which older versions spelt so and is kept as a section of its own).
struct TLabelSheet {
    // "Label": positions on a label, pixels: barcode, item number, name,
    // category, price, company name.
    QPoint i1{28, 17};
    QPoint l1{28, 30};
    QPoint l2{28, 45};
    QPoint l3{28, 73};
    QPoint l4{28, 97};
    QPoint l5{28, 125};
    double vkLeft = 10.0;       // "Barcode"/"VK_Left", mm
    double vkTop = 10.0;        // "BarCode"/"VK_Top", mm
    int vkColumn = 4;           // "BarCode"/"VK_Column"
    double vkHeight = 30.0;     // "BarCode"/"VK_Height", mm
    int vkHanyadik = 1;         // "Barcoode"/"VK_Hanyadik": first label used
    QString vkFont = QStringLiteral("Arial"); // "Barcode"/"VK_Font"
    int vkSize = 10;            // "Barcoode"/"VK_Size", points
    bool vkBold = false;
    bool vkItalic = false;
    bool vkUnderline = false;
    // Kept and written back unchanged; nothing reads them.
    bool vkCikkszam = true;
    bool vkNev = true;
    bool vkStar = false;
    int barcodeType = 14;
    double vkBcLeft = 2.0;
    bool vkAr = false;
};

// The run-time settings record every window reads: the owner's name, the
// per-seat settings of Kelvora.ini, the switches of table beallit, the
// chosen data folder, the logged-in user and the session's four rights.
// Filled once at start, written back once when the main window closes.
struct TBeall {
    QString tulajdonos;        // owner company, in window captions and report headers
    QString pdfPrinter;        // "Printers"/"Pdf"
    QString pdfPath;           // "Printers"/"PdfPath"
    QString cfLocFile;         // "CF"/"CF_locfile"
    QString cfHttp;            // "CF"/"CF_http"
    QString cfLocal;           // "CF"/"CF_local"
    int cfSeparator = 0;       // "CF"/"CF_separator": 0 comma, 1 point
    QString htmlPath;          // "Export"/"Html"

    // Session rights. Until a login switches them, every right is granted.
    bool rendszergazda = true; // administrator
    bool iras = true;          // may edit master data
    bool lehetb = true;        // may record receipts
    bool lehets = true;        // may record scrapping

    bool teljeskep = false;    // beallit.teljeskep: full screen at start
    QString felhasznalo;       // the logged-in user
    QString adatbazis;         // the chosen data folder
    QString archivePath;       // "Archive"/"Path"
    bool vanbelep = false;     // beallit.vanbelep: login required
    bool csoportElol = false;  // "Defaults"/"Group": workers panel shows groups
    bool megjmodosit = false;  // beallit.megjmodosit: remark editable after posting
    int fontSize = 9;          // "Defaults"/"FontSize", 8 to 10
    bool langForms = false;    // "Lang"/"Forms"
    bool langReports = false;  // "Lang"/"Reports"
    QString langFile;          // "Lang"/"LangFile"

    // Per-seat view and label choices (not in the session's core fields).
    bool showPicture = true;    // "Panel"/"Panel1", overridden by "Defaults"/"Picture"
    bool showWorkerPanel = true; // "Panel"/"Panel6"
    TDymoSettings dymo;
    TLabelSheet labels;
};

TBeall& Beall();

// Without a login every right is granted and the user is "Rendszergazda".
void GrantAllRights(TBeall& b);

// Reads every per-seat key of the settings file into the record, in the
// order the program has always read them; an absent key gives its default.
// rootFolder gives the defaults of the archive and HTML folders and of the
// label layout file. The database list, the last archive date, window
// places and picker modes are read where they are used.
void LoadSettings(const IniFile& ini, const QString& rootFolder, TBeall& b);
// Writes the same keys back ("Archive"/"LastArchive" is left alone). A
// window that changes a label key changes the record too, or this write
// at close would undo it.
void SaveSettings(IniFile& ini, const TBeall& b);

constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 10;
