/*
 * Lists items by the day their inspection is due, either all of them or those of one period. The
 * constructor prepares the full list with the period line hidden. setPeriod turns it into the
 * limited one by replacing the statement, setting its dates and showing that line. PrintBevizsg
 * decides between the two and then hands the report to the common run.
 */
#include "reports/Trpt_Bevizsg.h"

#include "base/HuFormat.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

// The period condition is inserted between WHERE and ORDER BY, so :d1 and :d2 exist only when
// period is true. An item without a due date can appear in the full list but not in a period,
// because BETWEEN is not true for NULL.
QStringList Trpt_Bevizsg::statement(bool period)
{
    QStringList lines{QStringLiteral("SELECT"), QStringLiteral(" cikkszam.*"), QStringLiteral("FROM cikkszam"),
                      QStringLiteral("WHERE (torolve=False) AND (kellbevizsg = 'I')")};
    if (period)
        lines << QStringLiteral(" AND (dat_kellbevizsg BETWEEN :d1 AND :d2)");
    lines << QStringLiteral("ORDER BY dat_kellbevizsg;");
    return lines;
}

Trpt_Bevizsg::Trpt_Bevizsg()
    : ReportDefinition(QStringLiteral("qrBevizsg"), QStringLiteral("Esedékes bevizsgálások"))
{
    // The full list is the default, so the report can be run without setPeriod.
    dataset().setSqlLines(statement(false));
    const double w = contentWidth();
    ReportBand& h = pageHeader;
    h.addLabel(QRectF(0, 0, 110, 8), QStringLiteral("Esedékes bevizsgálások")).size(16).bold()
        .named(QStringLiteral("QRLabelCim"));
    h.addSystem(QRectF(0, 9, 60, 5), ReportSystemData::PrintDateTime).named(QStringLiteral("QRSysDataNyomtatva"));
    // Evaluated with the dates held at that time, and hidden because they are null until setPeriod
    // fills them and shows the line.
    h.addExpression(QRectF(0, 14, 100, 5), [this](const ReportContext&) {
        return HuFormat::date(m_first) + QStringLiteral(" - ") + HuFormat::date(m_last) + QStringLiteral(" időszakban");
    }).bold().hidden().named(QStringLiteral("QRLabelIdoszak"));
    AddOwnerBlock(*this, h, OwnerAddressForm::A);
    // The period line's place, 14 to 19, is kept free even while it is hidden. With the minimum of
    // 19 the heads start at 21, the rule is at 26.5 and the band ends at 28.
    const double th = qMax(h.height, 19.0) + 2;
    h.addLabel(QRectF(0, th, 35, 5), QStringLiteral("cikkszám")).bold().size(8);
    h.addLabel(QRectF(36, th, 66, 5), QStringLiteral("megnevezés")).bold().size(8);
    h.addLabel(QRectF(103, th, 12, 5), QStringLiteral("m.e.")).bold().size(8);
    h.addLabel(QRectF(116, th, 16, 5), QStringLiteral("készlet")).bold().size(8).right();
    h.addLabel(QRectF(134, th, 28, 5), QStringLiteral("utolsó bevizsgálás")).bold().size(7);
    h.addLabel(QRectF(163, th, 27, 5), QStringLiteral("bevizsgálás esedékes")).bold().size(7);
    h.addLine(QPointF(0, th + 5.5), QPointF(w, th + 5.5), 0.3);
    h.height = th + 7;

    detail.height = 5;
    detail.canGrow = true;
    // Left edges and widths match the heads one for one, so a column has to be changed in both
    // places.
    detail.addField(QRectF(0, 0.5, 35, 4.5), QStringLiteral("cikkszam")).size(8).wrap();
    detail.addField(QRectF(36, 0.5, 66, 4.5), QStringLiteral("cikkszam_nev")).size(8).wrap();
    detail.addField(QRectF(103, 0.5, 12, 4.5), QStringLiteral("mert")).size(8);
    detail.addField(QRectF(116, 0.5, 16, 4.5), QStringLiteral("keszlet"), QStringLiteral("### ### ##0")).size(8).right();
    detail.addField(QRectF(134, 0.5, 28, 4.5), QStringLiteral("dat_bevizsg")).size(8);
    detail.addField(QRectF(163, 0.5, 27, 4.5), QStringLiteral("dat_kellbevizsg")).size(8).bold();
    AddCommonPageFooter(*this);
}

void Trpt_Bevizsg::setPeriod(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = last;
    // The statement with the two date parameters goes in first, as the one set by the constructor
    // has no :d1 or :d2 to receive values.
    dataset().setSqlLines(statement(true));
    dataset().setParam(QStringLiteral("d1"), DateValue(first));
    dataset().setParam(QStringLiteral("d2"), DateValue(last));
    setElementVisible(QStringLiteral("QRLabelIdoszak"), true);
}

void PrintBevizsg(int mode)
{
    Trpt_Bevizsg report;
    if (mode != -1) {
        QDate first = QDate::currentDate();
        // addMonths falls back to the last day of a shorter month: from 31 January the proposal
        // ends on 28 or 29 February.
        QDate last = first.addMonths(1);
        // A cancel returns before setPeriod, so the full list is not printed in place of the
        // period.
        if (!SelectPeriod(first, last))
            return;
        report.setPeriod(first, last);
    }
    RunReport(report);
}
