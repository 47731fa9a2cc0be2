/*
 * Builds and runs the list of issues and returns in a period. The statement takes its two dates as
 * parameters, so a report object is complete only after setPeriod, which also writes the period
 * into the page header. Rows are grouped by a calculated document key, and the sort order of the
 * query keeps the rows of a document together. StartMozgasOssz1 asks for the dates first;
 * PrintMozgasOssz1 takes them ready-made.
 */
#include "reports/Trpt_MozgasOssz1.h"

#include "base/HuFormat.h"
#include "base/ValueHelpers.h"
#include "reports/ReportCommon.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"

using namespace ReportCommon;

// BETWEEN includes both end dates, and unbooked documents stay out. The left join on the lines
// keeps a booked document that has none: it arrives as one row whose line columns are null. The
// lines are joined through mozgas, while mozgaz is the number that gets printed. Sorting by type,
// number and line matches the group key; another order could split a document into several groups.
QString Trpt_MozgasOssz1::dataSql()
{
    return QStringLiteral(
        "SELECT mozgas.prntip, prntip.prntip_nev, dolgozo.dolgozo_nev, mozgas.mozgaz, mozgas.datum, mozgas_sorok.sor, "
        "mozgas_sorok.cikkszam, mozgas_sorok.gysz, cikkszam.cikkszam_nev, cikkszam.megjegyzes, mozgas_sorok.db, "
        "okok.okok_nev\n"
        "FROM mozgas LEFT OUTER JOIN prntip ON (mozgas.prntip = prntip.prntip) "
        "LEFT OUTER JOIN dolgozo ON (mozgas.dolgozo = dolgozo.dolgozo) "
        "LEFT OUTER JOIN mozgas_sorok ON (mozgas.mozgas = mozgas_sorok.mozgas) "
        "LEFT OUTER JOIN cikkszam ON (mozgas_sorok.cikkszam = cikkszam.cikkszam) "
        "LEFT OUTER JOIN okok ON (mozgas_sorok.okok = okok.okok)\n"
        "WHERE (mozgas.datum BETWEEN :pd1 AND :pd2) AND (mozgas.konyvelve=True)\n"
        "ORDER BY mozgas.prntip, mozgas.mozgaz, mozgas_sorok.sor;");
}

Trpt_MozgasOssz1::Trpt_MozgasOssz1()
    : ReportDefinition(QStringLiteral("qrMozgasOssz1"), QStringLiteral("Szerszám kiadás, visszavét"))
{
    dataset().setSql(dataSql());
    // Documents are numbered per type: K 00001 and V 00001 are two
    // documents, so the group breaks on the type as well as the number.
    addCalculated(QStringLiteral("bizonylat"), [](const QueryModel& d, int row) -> QVariant {
        return ValueToText(d.value(row, QStringLiteral("prntip"))) + QLatin1Char('/')
            + ValueToText(d.value(row, QStringLiteral("mozgaz")));
    });
    const double w = contentWidth();
    AddTitle(pageHeader, QStringLiteral("Szerszám kiadás / visszavét"));
    // Empty until setPeriod finds it by this name, so renaming it would leave the period off the
    // page. It has the same tag as the choice label in Trpt_SzerszamDolgnal.
    pageHeader.addLabel(QRectF(0, 8, 100, 5), QString()).bold().named(QStringLiteral("QRLabelIdoszak")).tag = 999;
    AddOwnerBlock(*this, pageHeader, OwnerAddressForm::A);
    const double x[] = {0, 10, 42, 120, 170};
    const double cw[] = {9, 31, 77, 49, 20};
    AddColumnHeads(pageHeader, 24,
                   {{x[0], cw[0], QStringLiteral("sor")},
                    {x[1], cw[1], QStringLiteral("cikkszam")},
                    {x[2], cw[2], QStringLiteral("megnevezés")},
                    {x[3], cw[3], QStringLiteral("gyártási szám")},
                    {x[4], cw[4], QStringLiteral("db"), true}},
                   w);

    Group& g = addGroup(QStringLiteral("bizonylat"));
    g.header.height = 12;
    g.header.addField(QRectF(0, 1.5, 60, 5), QStringLiteral("prntip_nev")).bold().named(QStringLiteral("QRDBPrntipNev"));
    g.header.addField(QRectF(62, 1.5, 20, 5), QStringLiteral("mozgaz"), QStringLiteral("00000")).bold()
        .named(QStringLiteral("QRDBMozgaz"));
    g.header.addLabel(QRectF(0, 6.5, 30, 5), QStringLiteral("dolgozó/csoport")).size(8);
    g.header.addField(QRectF(30, 6.5, 100, 5), QStringLiteral("dolgozo_nev")).bold().named(QStringLiteral("QRDBDolgozoNev"));
    g.header.addLabel(QRectF(140, 6.5, 12, 5), QStringLiteral("dátum")).size(8);
    g.header.addField(QRectF(152, 6.5, w - 152, 5), QStringLiteral("datum")).named(QStringLiteral("QRDBDatum"));

    detail.height = 5;
    detail.canGrow = true;
    // Suppresses the detail row of a document without lines, which would otherwise print as an
    // empty line.
    detail.printIf = [](const ReportContext& c) { return !IsNullValue(c.value(QStringLiteral("sor"))); };
    detail.addField(QRectF(x[0], 0.3, cw[0], 4.5), QStringLiteral("sor"), QStringLiteral("00"));
    detail.addField(QRectF(x[1], 0.3, cw[1], 4.5), QStringLiteral("cikkszam")).named(QStringLiteral("QRDBCikkszam")).wrap();
    detail.addField(QRectF(x[2], 0.3, cw[2], 4.5), QStringLiteral("cikkszam_nev")).named(QStringLiteral("QRDBNev")).wrap();
    detail.addField(QRectF(x[3], 0.3, cw[3], 4.5), QStringLiteral("gysz")).named(QStringLiteral("QRDBGysz")).wrap();
    detail.addField(QRectF(x[4], 0.3, cw[4], 4.5), QStringLiteral("db"), numberFormat()).right().bold()
        .named(QStringLiteral("QRDBDb"));

    AddCommonPageFooter(*this);
}

// The same two dates go to the query and to the printed text, so the heading cannot name a
// different period from the one listed. The parameters are set even if the label is not found.
void Trpt_MozgasOssz1::setPeriod(const QDate& first, const QDate& last)
{
    dataset().setParam(QStringLiteral("pd1"), first);
    dataset().setParam(QStringLiteral("pd2"), last);
    if (ReportElement* e = findElement(QStringLiteral("QRLabelIdoszak")))
        e->text = PeriodText(first, last);
}

int PrintMozgasOssz1(const QDate& first, const QDate& last)
{
    Trpt_MozgasOssz1 report;
    report.setPeriod(first, last);
    return RunReport(report);
}

void StartMozgasOssz1()
{
    // The last month is only the picker's starting value. If SelectPeriod returns false, nothing
    // is built or printed.
    auto [first, last] = LastMonthPeriod();
    if (SelectPeriod(first, last))
        PrintMozgasOssz1(first, last);
}
