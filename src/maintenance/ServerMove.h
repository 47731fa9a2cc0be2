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

struct Result {
    bool done = false;
    QString error;           // why nothing was moved, or what differs
    QStringList differences; // "cikkszam: 120 / 119", one per difference
};

// source: the folder store (opened by the caller, the tool holding it
// alone); target: a connection to the server database, which must hold no
// table yet.
Result run(QSqlDatabase source, QSqlDatabase target, MaintenanceProgress& progress);

// The figures compared after the copy: every table's row count and the
// stock totals (stock, issued, holdings, stock card), as "name=value".
QStringList figures(QSqlDatabase db);

}
