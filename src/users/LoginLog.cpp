#include "users/LoginLog.h"

#include "store/SqlHelpers.h"

#include <QSqlQuery>

namespace LoginLog {

QString listSql()
{
    return QStringLiteral("SELECT naplo, felhasznalo, datum, sikeres,\n"
                          "replace(substr(CAST(datum AS TEXT), 1, 10), '-', '.') || substr(CAST(datum AS TEXT), 11) AS datum_ido\n"
                          "FROM naplo\n"
                          "ORDER BY naplo;");
}

int deleteOld(const QDate& today)
{
    // Compared by day: an entry holds the time of day too, so the day
    // after the limit is the first one kept.
    const QDate firstKept = today.addDays(-29);
    QSqlQuery q = RunSql(QStringLiteral("DELETE FROM naplo WHERE datum < ?"), {DateValue(firstKept)});
    return q.numRowsAffected();
}

}
