#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Work clothing a worker was issued, with the day its wear period ends.

struct WearPeriodRow {
    QString cikkszam;
    QString nev;
    int kihordas = 0; // months
    QDate utolsoKivet; // the latest issue or exchange to the worker
    QDate lejarat;
};

// The day a wear period of the given months ends: the same day that many
// calendar months later, or the last day of a shorter month.
QDate WearPeriodEnd(const QDate& lastIssue, int months);

// The statement of the window, the worker bound to its one parameter: work clothing only, from
// the worker's own issue and exchange documents (a transfer's document
// belongs to the giver, and returns do not move the day).
QStringList WearPeriodSqlLines();

struct WearPeriodList {
    QString dolgozoNev; // empty when the worker has no work clothing
    QList<WearPeriodRow> rows;
};

// Reads the worker's list. Throws SqlError.
WearPeriodList ReadWearPeriods(int worker);
