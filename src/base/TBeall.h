#pragma once

#include <QString>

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
};

TBeall& Beall();

// Without a login every right is granted and the user is "Rendszergazda".
void GrantAllRights(TBeall& b);

constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 10;
