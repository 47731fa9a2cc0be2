#pragma once

#include "reports/ReportDefinition.h"

#include <QDate>
#include <QString>

// Small pieces the catalogue reports share.
namespace ReportCommon {

// Whole numbers on the lists: 1 234 567.
inline QString numberFormat() { return QStringLiteral("### ### ##0"); }

// The report's title in large bold type at the top left of the band.
ReportElement& AddTitle(ReportBand& band, const QString& text, double top = 0, double width = 100);
// The moment of printing under the title.
ReportElement& AddPrintTime(ReportBand& band, double top);
// "2024.03.01 - 2024.03.31", followed by the tail when given.
QString PeriodText(const QDate& first, const QDate& last, const QString& tail = QString());

// Column heads: one label per (left, width, text) with the numbers'
// columns right-aligned; a rule under them. Returns the rule's position.
struct Head {
    double left;
    double width;
    QString text;
    bool right = false;
};
double AddColumnHeads(ReportBand& band, double top, const QList<Head>& heads, double ruleWidth,
                      bool bold = true);

}
