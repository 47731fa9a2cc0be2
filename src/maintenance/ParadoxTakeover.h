#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class MaintenanceProgress;

// "Paradox átvétel": the tables of an older desk's Paradox data folder taken
// over into a new store (a new or empty folder, or an empty server database)
// in one transaction: all or nothing. The Paradox folder is only read. A
// folder of an older version gets, for the fields and tables it lacks, the
// values the upgrade gives them. Rows are taken as they are; a row the new
// store cannot hold (a duplicate key, a day that is no date, a text longer
// than its field) is left out and listed, and the rules of the books are
// checked on the result and listed, never mended.
namespace ParadoxTakeover {

struct Rejected {
    QString table;
    QString reason;
    QString row; // every field of the row, "name=value; ..."
    qint64 number = 0; // the row's place in its table, from 1
};

struct Result {
    bool done = false;      // committed
    bool cancelled = false; // "Mégsem": nothing left behind
    QString error;          // why nothing was taken over
    QList<QPair<QString, qint64>> taken; // rows written, per table
    QStringList lacking;    // what the older folder lacked ("cikkszam.polc", "gysz")
    QList<Rejected> rejected;
    QStringList faults;     // the books' rules the rows break
    QString reportFile;     // the text written beside the new store
    QString reportError;    // why it could not be written
};

// source: the Paradox folder; target: a folder path (made when missing;
// must hold nothing) or a server address of an empty database (the
// connection is opened here, the store taken for the tool alone).
// reportFolder: where the report goes for a server target; a folder
// target keeps it beside its database.
Result run(const QString& source, const QString& target, const QString& reportFolder, MaintenanceProgress& progress);

// Refuses while a program of the old desk has the folder open: the lock
// files the Paradox engine keeps in it. The message names them.
bool folderFree(const QString& source, QString* error);

QString reportFileName();
QString reportText(const Result& r, const QString& source, const QString& target);
// The closing message: rows taken, rows left out, rule faults, the report.
QString summaryText(const Result& r);

}
