/*
 * Supplies the SQL text and the small lookups behind the serial-number windows. The statement
 * functions only return lines of SQL with named parameters, which the caller must bind before
 * opening the list; the other functions run their query at once through the shared SQL helpers.
 * Current pieces are read from gysz, while movements and the searches by item or serial number
 * rely on the document lines in mozgas_sorok.
 */
#include "masterdata/SerialNumbers.h"

#include "store/SqlHelpers.h"
#include "base/TextHelpers.h"
#include "base/ValueHelpers.h"

QStringList SerialPickerStatement()
{
    return {QStringLiteral("SELECT * FROM gysz"),
            QStringLiteral("WHERE (cikkszam=:pcikkszam) AND (dolgozo=:pdolgozo) AND (torolve='N')"),
            QStringLiteral("ORDER BY 1;")};
}

QStringList SerialFinderStatement(bool oneHolder)
{
    // The parameter :pdolgozo occurs only when oneHolder is true, so what the caller binds must
    // follow the same flag. The outer joins keep a piece whose supplier or holder code has no
    // match; its name is then null.
    return {QStringLiteral("SELECT gysz.*, beszallito.beszallito_nev, dolgozo.dolgozo_nev"),
            QStringLiteral("FROM gysz"),
            QStringLiteral("LEFT OUTER JOIN beszallito ON (gysz.beszallito=beszallito.beszallito)"),
            QStringLiteral("LEFT OUTER JOIN dolgozo ON (gysz.dolgozo=dolgozo.dolgozo)"),
            oneHolder ? QStringLiteral("WHERE (gysz.torolve='N') AND (gysz.dolgozo=:pdolgozo) AND (gysz.cikkszam=:pcikkszam)")
                      : QStringLiteral("WHERE (gysz.torolve='N') AND (gysz.cikkszam=:pcikkszam)"),
            QStringLiteral("ORDER BY 1;")};
}

QStringList SerialHistoryStatement()
{
    // The WHERE tests columns of mozgas_sorok, so documents without a matching line drop out
    // despite the outer join. A missing holder, reason or document type only leaves its name null.
    return {QStringLiteral("SELECT mozgas.mozgas, prntip.prntip_nev, mozgas.mozgaz, mozgas.prntip, mozgas.datum,"),
            QStringLiteral(" dolgozo.dolgozo_nev, mozgas.besz_nev, mozgas_sorok.sor, mozgas_sorok.cikkszam,"),
            QStringLiteral(" okok.okok_nev, mozgas_sorok.gysz"),
            QStringLiteral("FROM mozgas"),
            QStringLiteral("LEFT OUTER JOIN dolgozo ON (mozgas.dolgozo = dolgozo.dolgozo)"),
            QStringLiteral("LEFT OUTER JOIN mozgas_sorok ON (mozgas.mozgas = mozgas_sorok.mozgas)"),
            QStringLiteral("LEFT OUTER JOIN okok ON (mozgas_sorok.okok = okok.okok)"),
            QStringLiteral("LEFT OUTER JOIN prntip ON (mozgas.prntip = prntip.prntip)"),
            QStringLiteral("WHERE (mozgas_sorok.gysz=:pgysz) AND (mozgas_sorok.cikkszam = :pcikkszam)"),
            QStringLiteral("ORDER BY mozgas.mozgas;")};
}

bool ItemHasSerialTracking(const QString& cikkszam)
{
    return IsFlagI(QueryValue(QStringLiteral("SELECT vangysz FROM cikkszam WHERE cikkszam=?;"), {cikkszam}));
}

QStringList SerialNumbersInLines(const QString& cikkszam)
{
    QStringList list;
    QSqlQuery q = RunSql(QStringLiteral("SELECT DISTINCT gysz FROM mozgas_sorok\nWHERE cikkszam=? ORDER BY gysz;"),
                         {cikkszam});
    while (q.next()) {
        const QString s = ValueToText(q.value(0));
        // Lines without a serial number contribute one blank value to the DISTINCT result, which
        // is left out here.
        if (!s.isEmpty())
            list << s;
    }
    return list;
}

QString FindItemOfSerial(const QString& typed)
{
    const QString serial = NormalizeKeyText(typed);
    // Text that normalises to nothing is answered without a query, or it could match lines that
    // carry a blank serial number.
    if (serial.isEmpty())
        return QString();
    return ValueToText(QueryValue(QStringLiteral("SELECT DISTINCT cikkszam, gysz\nFROM mozgas_sorok\nWHERE gysz=?;"),
                                  {serial}));
}
