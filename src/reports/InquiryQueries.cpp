/*
 * Builds the SQL text for who holds an item, a worker's booked documents and an item's stock
 * movements; nothing is run here. Each statement is a list of lines in the order SELECT, FROM,
 * WHERE and, except in kinelVanReport, ORDER BY, so one clause can be swapped without touching the
 * others. The order functions turn a column's field into a qualified expression for the last line.
 * Values are named parameters, except the card's item number, which is quoted into the text.
 */
#include "reports/InquiryQueries.h"

#include "store/SqlHelpers.h"

#include <QHash>

namespace InquiryQueries {

QStringList kinelVanWindow()
{
    // The outer joins keep a holding whose worker or item record is missing, with empty names. The
    // gysz join multiplies rows: a holding of db 3 with three serial numbers gives three rows,
    // each showing db 3, so adding up db here would give 9.
    return {QStringLiteral("SELECT dolgozo_cikkszam.dolgozo, dolgozo.dolgozo_nev, dolgozo.dolgozo_azon, "
                           "dolgozo_cikkszam.cikkszam, cikkszam.cikkszam_nev, dolgozo_cikkszam.db, gysz.gysz, "
                           "cikkszam.kellbevizsg, cikkszam.dat_kellbevizsg"),
            QStringLiteral("FROM dolgozo_cikkszam LEFT OUTER JOIN dolgozo ON (dolgozo_cikkszam.dolgozo=dolgozo.dolgozo) "
                           "LEFT OUTER JOIN cikkszam ON (dolgozo_cikkszam.cikkszam=cikkszam.cikkszam) "
                           "LEFT OUTER JOIN gysz ON (dolgozo_cikkszam.cikkszam=gysz.cikkszam) "
                           "AND (dolgozo_cikkszam.dolgozo=gysz.dolgozo)"),
            QStringLiteral("WHERE dolgozo_cikkszam.cikkszam=:pcikkszam"),
            QStringLiteral("ORDER BY dolgozo.dolgozo_nev;")};
}

QStringList kinelVanReport()
{
    // Here the serial number is the holding's own gysz field, so a holding stays one row and db
    // can be added up. The inner joins leave out a holding without a worker or item record.
    return {QStringLiteral("SELECT dolgozo_cikkszam.dolgozo, dolgozo.dolgozo_nev, dolgozo.dolgozo_azon, "
                           "dolgozo_cikkszam.cikkszam, cikkszam.cikkszam_nev, dolgozo_cikkszam.db, dolgozo_cikkszam.gysz"),
            QStringLiteral("FROM dolgozo_cikkszam INNER JOIN dolgozo ON (dolgozo_cikkszam.dolgozo=dolgozo.dolgozo) "
                           "INNER JOIN cikkszam ON (dolgozo_cikkszam.cikkszam=cikkszam.cikkszam)"),
            QStringLiteral("WHERE dolgozo_cikkszam.cikkszam=:pcikkszam;")};
}

// The dolgozo join follows the first holder, so on a received transfer dolgozo_nev names the one
// who handed the tool over. A transfer with the same worker on both sides matches the first CASE
// branch and gets no mark.
QStringList tortenet()
{
    // Besides the documents made out to the worker, the transfers he
    // received from another holder (he is their second holder), marked in
    // the type's name: where a tool came from is part of his history.
    return {QStringLiteral("SELECT mozgas.mozgas, mozgas.datum, mozgas.mozgaz, mozgas.dolgozo, mozgas.prntip, "
                           "CASE WHEN mozgas.dolgozo=:pdolgozo THEN prntip.prntip_nev "
                           "ELSE prntip.prntip_nev||' (átvett)' END AS prntip_nev, "
                           "mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, mozgas_sorok.db, "
                           "dolgozo.dolgozo_nev"),
            QStringLiteral("FROM mozgas INNER JOIN prntip ON (mozgas.prntip=prntip.prntip) "
                           "INNER JOIN mozgas_sorok ON (mozgas.mozgas=mozgas_sorok.mozgas) "
                           "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
                           "INNER JOIN dolgozo ON (mozgas.dolgozo=dolgozo.dolgozo)"),
            QStringLiteral("WHERE (mozgas.konyvelve=True) AND ((mozgas.dolgozo=:pdolgozo) "
                           "OR ((mozgas.dolgozo2=:pdolgozo) AND (mozgas.prntip='A')))"),
            QStringLiteral("ORDER BY mozgas.mozgas;")};
}

QString tortenetOrder(const QString& field)
{
    // Only these expressions can reach the statement: an unlisted field, dolgozo_nev for one,
    // sorts by document number, as tortenet does by itself. Sorting by prntip_nev uses the bare
    // type name, without the mark for received transfers.
    static const QHash<QString, QString> table{
        {QStringLiteral("mozgas"), QStringLiteral("mozgas.mozgas")},
        {QStringLiteral("datum"), QStringLiteral("mozgas.datum")},
        {QStringLiteral("mozgaz"), QStringLiteral("mozgas.mozgaz")},
        {QStringLiteral("prntip_nev"), QStringLiteral("prntip.prntip_nev")},
        {QStringLiteral("cikkszam"), QStringLiteral("mozgas_sorok.cikkszam")},
        {QStringLiteral("cikkszam_nev"), QStringLiteral("cikkszam.cikkszam_nev")},
        {QStringLiteral("db"), QStringLiteral("mozgas_sorok.db")}};
    return table.value(field, QStringLiteral("mozgas.mozgas"));
}

QString cikkKartonOrder(const QString& field)
{
    if (field == QLatin1String("cikkszam_nev"))
        return QStringLiteral("cikkszam.cikkszam_nev");
    if (field == QLatin1String("megjegyzes"))
        return QStringLiteral("mozgas_sorok.megjegyzes");
    // The field goes in as it stands, so it must be a column of cikkkarton: "datum" becomes
    // "cikkkarton.datum". The two columns that come from joined tables are handled above.
    return QStringLiteral("cikkkarton.") + field;
}

QString cikkKartonCondition(const QString& cikkszam)
{
    // Qualified: the joined item table has a field of the same name.
    return QStringLiteral("(cikkkarton.cikkszam=") + SqlQuote(cikkszam) + QStringLiteral(")");
}

QStringList cikkKarton(const QString& cikkszam)
{
    QStringList lines{
        QStringLiteral("SELECT cikkkarton.*, cikkszam.cikkszam_nev, mozgas_sorok.megjegyzes"),
        QStringLiteral("FROM cikkkarton LEFT OUTER JOIN cikkszam ON (cikkkarton.cikkszam = cikkszam.cikkszam) "
                       "LEFT OUTER JOIN mozgas_sorok ON (cikkkarton.mozgas=mozgas_sorok.mozgas) "
                       "AND (cikkkarton.sor=mozgas_sorok.sor) AND (COALESCE(cikkkarton.prntip,'')<>'L')"),
        QStringLiteral("WHERE cikkkarton.cikkkarton>0"),
        QStringLiteral("ORDER BY cikkkarton.cikkkarton;")};
    // Replaces the general WHERE line above, so the list must still contain one.
    SetWhereClause(lines, cikkKartonCondition(cikkszam));
    return lines;
}

QStringList cikkKartonReport()
{
    return {QStringLiteral("SELECT cikkkarton.*, cikkszam.cikkszam_nev, prntip.prntip_nev"),
            QStringLiteral("FROM cikkkarton LEFT OUTER JOIN cikkszam ON (cikkkarton.cikkszam = cikkszam.cikkszam) "
                           "LEFT OUTER JOIN prntip ON (cikkkarton.prntip = prntip.prntip)"),
            QStringLiteral("WHERE (cikkkarton.cikkszam=:pcikkszam) AND (cikkkarton.datum >= :d1) "
                           "AND (cikkkarton.datum <= :d2)"),
            QStringLiteral("ORDER BY cikkkarton.cikkkarton;")};
}

QStringList egyCikkMozgasai()
{
    // The WHERE on mozgas_sorok.cikkszam drops documents without a matching line, so that outer
    // join acts as an inner one; a missing worker still leaves the row. ORDER BY 1 means the first
    // selected column, mozgas.mozgas: a column put before it would change the order.
    return {QStringLiteral("SELECT mozgas.mozgas, mozgas.mozgaz, mozgas.prntip, mozgas.datum, d1.dolgozo_nev AS dolg1, "
                           "mozgas.besz_nev, d2.dolgozo_nev AS dolg2, mozgas_sorok.sor, mozgas_sorok.cikkszam, "
                           "cikkszam.cikkszam_nev, mozgas_sorok.db, mozgas_sorok.gysz"),
            QStringLiteral("FROM mozgas LEFT OUTER JOIN dolgozo AS d1 ON (mozgas.dolgozo = d1.dolgozo) "
                           "LEFT OUTER JOIN dolgozo AS d2 ON (mozgas.dolgozo2 = d2.dolgozo) "
                           "LEFT OUTER JOIN mozgas_sorok ON (mozgas.mozgas = mozgas_sorok.mozgas) "
                           "LEFT OUTER JOIN cikkszam ON (mozgas_sorok.cikkszam = cikkszam.cikkszam)"),
            QStringLiteral("WHERE (mozgas_sorok.cikkszam=:pcikkszam) AND (mozgas.datum BETWEEN :d1 AND :d2)"),
            QStringLiteral("ORDER BY 1;")};
}

}
