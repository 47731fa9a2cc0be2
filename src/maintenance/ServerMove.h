#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class MaintenanceProgress;

// "Átköltöztetés kiszolgálóra": a whole folder store copied into an empty
// database on a PostgreSQL server, in one transaction, keys kept. Afterwards
// every table's row count and the stock totals are compared on both sides;
// any difference undoes nothing on the folder and is reported.
namespace ServerMove {

// A folder's text longer than the server's column (a folder never enforced
// the widths; the server refuses such a row).
struct LongText {
    QString table;
    QString key;   // the row's key, "mozgas=12, sor=3"
    QString field;
    int length = 0;
    int width = 0;
    // "cikkszam (cikkszam=K-1) cikkszam_nev: 70 karakter, a mező 50"
    QString describe() const;
};

struct Result {
    bool done = false;
    QString error;           // why nothing was moved, or what differs
    QStringList differences; // "cikkszam: 120 / 119", one per difference
    QList<LongText> longTexts; // found before copying: cut, or the reason nothing moved
};

// Every text of the folder that does not fit its server column.
QList<LongText> longTexts(QSqlDatabase source);

// source: the folder store (opened by the caller, the tool holding it
// alone); target: a connection to the server database, which must hold no
// table yet. A text too long for its column stops the move before anything
// is copied, unless cutLongTexts: then it is cut to the column's width
// (result.longTexts lists each).
Result run(QSqlDatabase source, QSqlDatabase target, MaintenanceProgress& progress, bool cutLongTexts = false);

// The figures compared after the copy: every table's row count and the
// stock totals (stock, issued, holdings, stock card), as "name=value".
QStringList figures(QSqlDatabase db);

}
