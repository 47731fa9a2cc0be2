#pragma once

#include <QString>

class IniFile;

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
    QString mailCaFile;        // "Mail"/"CAFile": a company's certificate authority, trusted besides the system's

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

    // beallit.bevizsg_nap: days ahead a coming inspection is announced.
    int bevizsgNap = 14;
    // Row colours of devices due for inspection in the store list, "#RRGGBB"
    // ("Colors"/"Bevizsg..."): overdue and due soon, each its text and
    // background, and the text on the selection.
    QString overdueText = QStringLiteral("#8B0000");
    QString overdueBackground = QStringLiteral("#FFD9B3");
    QString overdueSelected = QStringLiteral("#FFC080");
    QString dueSoonText = QStringLiteral("#6B5000");
    QString dueSoonBackground = QStringLiteral("#FFF5C0");
    QString dueSoonSelected = QStringLiteral("#FFF08A");

    // The main window's picture strips.
    bool showPicture = true;    // "Panel"/"Panel1", overridden by "Defaults"/"Picture"
    bool showWorkerPanel = true; // "Panel"/"Panel6"
};

TBeall& Beall();

// Without a login every right is granted and the user is "Rendszergazda".
void GrantAllRights(TBeall& b);

// Reads the record's keys of the settings file, in the order the program
// has always read them; an absent key gives its default. rootFolder gives
// the defaults of the archive and HTML folders. The other keys are kept by
// their own users, each read and written in one place: the database list
// (DatabaseList), "Archive"/"LastArchive" (the archive), the label keys
// (LabelSettings), window places and picker modes (WindowPlacement).
void LoadSettings(const IniFile& ini, const QString& rootFolder, TBeall& b);
// Writes the same keys back.
void SaveSettings(IniFile& ini, const TBeall& b);

constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 10;
