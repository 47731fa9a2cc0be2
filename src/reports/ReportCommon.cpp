/*
 * Shared building blocks put ready-styled elements into a band. Title and print time get fixed
 * element names, so a report can find them later by name, and automatic naming leaves them as they
 * are.
 */
#include "reports/ReportCommon.h"

#include "base/HuFormat.h"

namespace ReportCommon {

ReportElement& AddTitle(ReportBand& band, const QString& text, double top, double width)
{
    return band.addLabel(QRectF(0, top, width, 7), text).bold().size(14).named(QStringLiteral("QRLabelCim"));
}

ReportElement& AddPrintTime(ReportBand& band, double top)
{
    return band.addSystem(QRectF(0, top, 60, 5), ReportSystemData::PrintDateTime).named(QStringLiteral("QRSysDataDatum"));
}

QString PeriodText(const QDate& first, const QDate& last, const QString& tail)
{
    return HuFormat::date(first) + QStringLiteral(" - ") + HuFormat::date(last) + tail;
}

double AddColumnHeads(ReportBand& band, double top, const QList<Head>& heads, double ruleWidth, bool bold)
{
    for (const Head& h : heads) {
        ReportElement& e = band.addLabel(QRectF(h.left, top, h.width, 5), h.text).bold(bold);
        if (h.right)
            e.right();
    }
    const double rule = top + 5.5;
    band.addLine(QPointF(0, rule), QPointF(ruleWidth, rule), 0.3);
    // The band only grows here: with top 10 the rule lies at 15.5 and the height becomes at least
    // 16.5.
    band.height = qMax(band.height, rule + 1);
    return rule;
}

}
