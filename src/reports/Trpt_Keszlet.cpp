/*
 * Builds and runs the stock list. The query delivers one row per item, calculated columns turn its
 * figures into whole quantities and a value, and the bands laid out in the constructor refer to
 * query and calculated columns alike by name. Constructing the report sets both the statement and
 * the layout, so PrintKeszlet has nothing to configure before the run.
 */
#include "reports/Trpt_Keszlet.h"

#include "base/ValueHelpers.h"
#include "reports/ReportCommon.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"

#include <cmath>

using namespace ReportCommon;

// The left join keeps items that nobody holds; their SUM is null and COALESCE makes it 0. Holdings
// of 2 and 3 give a single row with kiadva 5. A plain column added to the SELECT has to be added
// to GROUP BY as well.
QString Trpt_Keszlet::dataSql()
{
    return QStringLiteral(
        "SELECT cikkszam.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet, cikkszam.nyilv_ar, "
        "COALESCE(SUM(dolgozo_cikkszam.db), 0) AS kiadva\n"
        "FROM cikkszam LEFT OUTER JOIN dolgozo_cikkszam ON (cikkszam.cikkszam = dolgozo_cikkszam.cikkszam)\n"
        "WHERE cikkszam.torolve=False\n"
        "GROUP BY cikkszam.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet, cikkszam.nyilv_ar\n"
        "ORDER BY cikkszam.cikkszam;");
}

namespace {

// llround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
qint64 whole(const QVariant& v)
{
    return std::llround(ValueToFloat(v));
}

qint64 kiadva0(const QueryModel& d, int row)
{
    return whole(d.value(row, QStringLiteral("kiadva")));
}

// Both parts are rounded before they are added, so 2.4 out and 2.4 in stock make 2 + 2 = 4, not 5.
qint64 osszesen(const QueryModel& d, int row)
{
    return kiadva0(d, row) + whole(d.value(row, QStringLiteral("keszlet")));
}

}

Trpt_Keszlet::Trpt_Keszlet()
    : ReportDefinition(QStringLiteral("qrKeszlet"), QStringLiteral("Raktári készletek"))
{
    dataset().setSql(dataSql());
    // Whole numbers throughout, so the total is exactly the sum of the
    // printed values.
    addCalculated(QStringLiteral("kiadva0"), [](const QueryModel& d, int row) -> QVariant { return kiadva0(d, row); });
    addCalculated(QStringLiteral("osszesen"), [](const QueryModel& d, int row) -> QVariant { return osszesen(d, row); });
    // Multiplies rounded figures: 3 pieces at 10.4 count as 3 * 10 = 30.
    addCalculated(QStringLiteral("ossznyilvar"), [](const QueryModel& d, int row) -> QVariant {
        return osszesen(d, row) * whole(d.value(row, QStringLiteral("nyilv_ar")));
    });

    const double w = contentWidth();
    const QString n = numberFormat();
    AddTitle(pageHeader, QStringLiteral("Raktári készletek"));
    AddPrintTime(pageHeader, 8);
    AddOwnerBlock(*this, pageHeader, OwnerAddressForm::A);
    // Heads and detail fields share these two arrays, so they stay aligned when a width changes.
    // Each column starts 1 after the previous one ends: 30 + 63 = 93, and the next begins at 94.
    const double x[] = {0, 30, 94, 112, 130, 148, 166};
    const double cw[] = {29, 63, 17, 17, 17, 17, 24};
    AddColumnHeads(pageHeader, 24,
                   {{x[0], cw[0], QStringLiteral("Cikkszám")},
                    {x[1], cw[1], QStringLiteral("Megnevezés")},
                    {x[2], cw[2], QStringLiteral("nyilv.ár"), true},
                    {x[3], cw[3], QStringLiteral("készlet"), true},
                    {x[4], cw[4], QStringLiteral("kiadva"), true},
                    {x[5], cw[5], QStringLiteral("összesen"), true},
                    {x[6], cw[6], QStringLiteral("érték"), true}},
                   w);

    detail.height = 5;
    detail.canGrow = true;
    detail.addField(QRectF(x[0], 0.3, cw[0], 4.5), QStringLiteral("cikkszam")).named(QStringLiteral("QRDBCikkszam")).wrap();
    detail.addField(QRectF(x[1], 0.3, cw[1], 4.5), QStringLiteral("cikkszam_nev")).named(QStringLiteral("QRDBNev")).wrap();
    detail.addField(QRectF(x[2], 0.3, cw[2], 4.5), QStringLiteral("nyilv_ar"), n).right().named(QStringLiteral("QRDBNyilvAr"));
    detail.addField(QRectF(x[3], 0.3, cw[3], 4.5), QStringLiteral("keszlet"), n).right().named(QStringLiteral("QRDBKeszlet"));
    detail.addField(QRectF(x[4], 0.3, cw[4], 4.5), QStringLiteral("kiadva0"), n).right().named(QStringLiteral("QRDBKiadva"));
    detail.addField(QRectF(x[5], 0.3, cw[5], 4.5), QStringLiteral("osszesen"), n).right().bold()
        .named(QStringLiteral("QRDBOsszesen"));
    detail.addField(QRectF(x[6], 0.3, cw[6], 4.5), QStringLiteral("ossznyilvar"), n).right().bold()
        .named(QStringLiteral("QRDBErtek"));

    summary.height = 9;
    summary.addLine(QPointF(0, 0.5), QPointF(w, 0.5), 0.3);
    summary.addLabel(QRectF(0, 2, 40, 5), QStringLiteral("Összesen")).bold().named(QStringLiteral("QRLabelOsszesen"));
    // Starts at 148 - 20 = 128 and ends at the right edge w, which leaves a long sum more room
    // than the value column has.
    summary.addTotal(QRectF(x[5] - 20, 2, w - x[5] + 20, 5), ReportAggregate::Sum, QStringLiteral("ossznyilvar"), n)
        .bold().right().named(QStringLiteral("QRExprOsszesen"));

    AddCommonPageFooter(*this);
}

int PrintKeszlet()
{
    Trpt_Keszlet report;
    return RunReport(report);
}
