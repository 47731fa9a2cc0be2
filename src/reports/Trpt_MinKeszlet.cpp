/*
 * Builds and runs the reorder list of items below their minimum stock. The constructor sets a
 * statement covering every supplier and lays out the bands; selectSupplier may then narrow that
 * statement, so it has to come after construction and before the run. PrintMinKeszlet keeps this
 * order.
 */
#include "reports/Trpt_MinKeszlet.h"

#include "reports/ReportCommon.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

using namespace ReportCommon;

// The comparison is strict, so an item exactly at its minimum is left out and the shortage is
// above zero on every row: a minimum of 10 with 4 in stock gives 6. A null in either figure also
// leaves the item out. The left join keeps items without a supplier. The group key beszallito
// arrives through cikkszam.*.
QString Trpt_MinKeszlet::dataSql()
{
    return QStringLiteral(
        "SELECT cikkszam.*, beszallito.beszallito_nev AS besznev, cikkszam.minkeszlet-cikkszam.keszlet AS hianyzo\n"
        "FROM cikkszam LEFT OUTER JOIN beszallito ON (cikkszam.beszallito=beszallito.beszallito)\n"
        "WHERE (cikkszam.minkeszlet>cikkszam.keszlet) AND (cikkszam.torolve=False)\n"
        "ORDER BY beszallito.beszallito_nev,cikkszam.cikkszam;");
}

Trpt_MinKeszlet::Trpt_MinKeszlet()
    : ReportDefinition(QStringLiteral("qrMinKeszlet"), QStringLiteral("Minimumkészlet alatti cikkek"))
{
    dataset().setSql(dataSql());
    const double w = contentWidth();
    const QString n = numberFormat();
    AddTitle(pageHeader, QStringLiteral("Minimumkészlet alatti cikkek"));
    AddPrintTime(pageHeader, 8);
    AddOwnerBlock(*this, pageHeader, OwnerAddressForm::C);
    // Shared by the heads and the detail fields; each column begins 1 after the last one ends, as
    // in 32 + 67 = 99 and then 100.
    const double x[] = {0, 32, 100, 122, 144, 166};
    const double cw[] = {31, 67, 21, 21, 21, 24};
    AddColumnHeads(pageHeader, 24,
                   {{x[0], cw[0], QStringLiteral("cikkszám")},
                    {x[1], cw[1], QStringLiteral("megnevezés")},
                    {x[2], cw[2], QStringLiteral("nyilv.ár"), true},
                    {x[3], cw[3], QStringLiteral("min.készlet"), true},
                    {x[4], cw[4], QStringLiteral("készlet"), true},
                    {x[5], cw[5], QStringLiteral("hiányzó"), true}},
                   w);

    // Breaks on the supplier's number but prints the name, so the header stays blank for items
    // that have no supplier.
    Group& g = addGroup(QStringLiteral("beszallito"));
    g.header.height = 7;
    g.header.addField(QRectF(0, 1.5, 150, 5), QStringLiteral("besznev")).bold().size(10)
        .named(QStringLiteral("QRDBBeszNev"));

    detail.height = 5;
    detail.canGrow = true;
    detail.addField(QRectF(x[0], 0.3, cw[0], 4.5), QStringLiteral("cikkszam")).named(QStringLiteral("QRDBCikkszam")).wrap();
    detail.addField(QRectF(x[1], 0.3, cw[1], 4.5), QStringLiteral("cikkszam_nev")).named(QStringLiteral("QRDBNev")).wrap();
    detail.addField(QRectF(x[2], 0.3, cw[2], 4.5), QStringLiteral("nyilv_ar"), n).right();
    detail.addField(QRectF(x[3], 0.3, cw[3], 4.5), QStringLiteral("minkeszlet"), n).right();
    detail.addField(QRectF(x[4], 0.3, cw[4], 4.5), QStringLiteral("keszlet"), n).right();
    detail.addField(QRectF(x[5], 0.3, cw[5], 4.5), QStringLiteral("hianyzo"), n).right().bold()
        .named(QStringLiteral("QRDBHianyzo"));

    AddCommonPageFooter(*this);
}

// A negative number leaves the constructor's statement as it is, while 0 filters like any other
// number. The condition passed on restates the shortage test beside the supplier. The value is an
// int, so it can go into the text without quoting.
void Trpt_MinKeszlet::selectSupplier(int beszallito)
{
    if (beszallito < 0)
        return;
    // Deleted items stay off this variant too: nobody reorders an item the
    // store has given up.
    SetWhereClause(dataset().sqlLines(),
                   QStringLiteral("(cikkszam.minkeszlet>cikkszam.keszlet) AND (cikkszam.torolve=False) "
                                  "AND (cikkszam.beszallito=%1)")
                       .arg(beszallito));
}

int PrintMinKeszlet(int beszallito)
{
    Trpt_MinKeszlet report;
    report.selectSupplier(beszallito);
    return RunReport(report);
}
