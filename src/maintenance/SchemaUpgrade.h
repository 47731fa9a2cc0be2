#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class MaintenanceProgress;

// Brings a data folder written by an older version up to the current
// schema: the tables older versions lacked, the fields they lacked with their
// starting values, and the derived item totals. Every step first looks
// whether its table or field is there, so a current folder is left as it is.
namespace SchemaUpgrade {

struct Result {
    // False when a statement of a stopping kind failed; error then holds
    // the engine's message and the index rebuild must not follow.
    bool completed = true;
    QString error;
    // Every statement that ran, in order, failed ones included.
    QStringList statements;
};

constexpr int kProgressMaximum = 32;

Result run(QSqlDatabase db, MaintenanceProgress& progress);

// For a store made whole from an older folder's rows (the take-over of a
// Paradox folder): the statements that give the fields the folder lacked
// ("cikkszam.kiadva") the values the upgrade gives them, in the upgrade's
// order, without adding the columns, which are there already. The transfer
// type is inserted only where it is not there yet.
QStringList valueStatements(const QStringList& missingFields);
// The fields ("table.field") and whole tables the upgrade adds: what an
// older folder may lack.
QStringList addedFields();
QStringList addedTables();

}
