/*
 * Varies the movement list by giving its base another statement and filling the document header
 * with the two holders instead of the supplier. The page header, columns, document group and
 * parameter handling come from TqrMozgasLista, so the statement here must keep the column and
 * parameter names used there.
 */
#include "reports/TqrKiadLista.h"

#include "reports/ReportPeriod.h"
#include "reports/ReportRun.h"

// Static because the constructor calls it for the base's argument, before the object exists. The
// outer joins keep a document that lacks one or both holders; inner joins would drop its lines.
// Each holder's text, identifier included, is cut at 68 characters.
QString TqrKiadLista::dataSql()
{
    return QStringLiteral(
        "SELECT mozgas.*, mozgas_sorok.sor, mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.mert, "
        "mozgas_sorok.db, mozgas_sorok.gysz, prntip.prntip_nev, "
        // A holder without an identifier is named all the same: a NULL in
        // the concatenation would blank the whole name.
        "SUBSTR(d1.dolgozo_nev||COALESCE(' ('||NULLIF(d1.dolgozo_azon,'')||')',''), 1, 68) AS dolg1, "
        "SUBSTR(d2.dolgozo_nev||COALESCE(' ('||NULLIF(d2.dolgozo_azon,'')||')',''), 1, 68) AS dolg2\n"
        "FROM mozgas INNER JOIN mozgas_sorok ON (mozgas.mozgas = mozgas_sorok.mozgas) "
        "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam = cikkszam.cikkszam) "
        "INNER JOIN prntip ON (mozgas.prntip = prntip.prntip) "
        "LEFT OUTER JOIN dolgozo d1 ON (mozgas.dolgozo=d1.dolgozo) "
        "LEFT OUTER JOIN dolgozo d2 ON (mozgas.dolgozo2=d2.dolgozo)\n"
        "WHERE (mozgas.datum BETWEEN :d1 AND :d2) AND (mozgas.prntip=:pprntip)\n"
        "ORDER BY mozgas.mozgas;");
}

TqrKiadLista::TqrKiadLista()
    : TqrMozgasLista(QStringLiteral("qrKiadLista"), dataSql())
{
    // The base has already put number and date on the line from 1.5 to 6.5. The two holder lines
    // follow below it and end at 16.5, hence the height of 17.
    ReportBand& h = documentHeader();
    h.addLabel(QRectF(0, 6.5, 16, 5), QStringLiteral("átvevő")).size(8);
    h.addField(QRectF(16, 6.5, 100, 5), QStringLiteral("dolg1")).bold().named(QStringLiteral("QRDBDolg1"));
    h.addLabel(QRectF(0, 11.5, 16, 5), QStringLiteral("átadó")).size(8);
    h.addField(QRectF(16, 11.5, 100, 5), QStringLiteral("dolg2")).bold().named(QStringLiteral("QRDBDolg2"));
    h.height = 17;
}

void PrintKiadLista(const QString& prntip)
{
    auto [first, last] = LastMonthPeriod();
    // A cancelled picker returns before any report is built.
    if (!SelectPeriod(first, last))
        return;
    TqrKiadLista report;
    report.select(prntip, first, last);
    RunReport(report);
}
