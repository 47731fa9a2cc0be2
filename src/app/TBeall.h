#pragma once

#include <QString>

// The run-time settings record every window reads: the logged-in user and
// the session's rights. Until a login switches them, every right is granted.
struct TBeall {
    QString felhasznalo;      // the logged-in user, empty without login
    bool iras = true;         // may edit master data
    bool rendszergazda = true; // administrator
    bool lehetb = true;       // may record receipts
    bool lehets = true;       // may record scrapping
    int fontSize = 8;         // program-wide font size, 8 to 10
};

TBeall& Beall();
