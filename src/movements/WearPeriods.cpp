/*
 * Lists a worker's issued work clothing with the day each item's wear period ends. The query finds
 * the latest issue date per item, and the end is then worked out in code from that date and the
 * item's months.
 */
#include "movements/WearPeriods.h"

#include "base/ValueHelpers.h"
#include "store/SqlHelpers.h"

#include <QSqlQuery>

QDate WearPeriodEnd(const QDate& lastIssue, int months)
{
    // QDate::addMonths keeps the day where the month has it and otherwise
    // takes the month's last day: 31 August + 6 months is the end of February.
    return lastIssue.isValid() ? lastIssue.addMonths(months) : QDate();
}

QStringList WearPeriodSqlLines()
{
    // Grouping leaves one row per item with its latest date: issues on 2 January and 5 March give
    // 5 March.
    QStringList lines{
        QStringLiteral("SELECT cikkkarton.cikkszam, mozgas.dolgozo, cikkszam.kihordas, cikkszam.cikkszam_nev, "
                       "dolgozo.dolgozo_nev, MAX(cikkkarton.datum) AS maxdatum"),
        QStringLiteral("FROM cikkkarton INNER JOIN mozgas ON (cikkkarton.mozgas=mozgas.mozgas) "
                       "INNER JOIN dolgozo ON (mozgas.dolgozo=dolgozo.dolgozo) "
                       "INNER JOIN cikkszam ON (cikkkarton.cikkszam=cikkszam.cikkszam)"),
        QStringLiteral("WHERE cikkszam.munkaruha='I'"),
        QStringLiteral("GROUP BY cikkkarton.cikkszam, mozgas.dolgozo, cikkszam.kihordas, cikkszam.cikkszam_nev, "
                       "dolgozo.dolgozo_nev"),
        QStringLiteral("ORDER BY cikkkarton.cikkszam")};
    SetWhereClause(lines, QStringLiteral("(cikkszam.munkaruha='I') AND (mozgas.dolgozo=?) AND "
                                         "(mozgas.prntip IN ('C','K'))"));
    return lines;
}

WearPeriodList ReadWearPeriods(int worker)
{
    WearPeriodList list;
    QSqlQuery q = RunSql(WearPeriodSqlLines().join(QLatin1Char('\n')), {worker});
    while (q.next()) {
        WearPeriodRow row;
        row.cikkszam = q.value(0).toString();
        row.kihordas = ValueToInt(q.value(2));
        row.nev = q.value(3).toString();
        // The same name in each row, as the query is bound to one worker.
        list.dolgozoNev = q.value(4).toString();
        // The first ten characters are the date even when the value carries a time:
        // "2024-03-05T00:00:00" is cut to "2024-03-05". Text that is no date gives an invalid
        // QDate, and lejarat is then invalid too.
        row.utolsoKivet = QDate::fromString(q.value(5).toString().left(10), Qt::ISODate);
        row.lejarat = WearPeriodEnd(row.utolsoKivet, row.kihordas);
        list.rows.append(row);
    }
    return list;
}
