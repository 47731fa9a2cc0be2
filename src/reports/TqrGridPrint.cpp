/*
 * Turns the columns of an on-screen grid into a report. places() works out whole-unit positions
 * across the paper, and the constructor scales them to the page and adds a head and a detail field
 * for each column. The rows come from the caller's own model, which has to stay alive while the
 * report uses it.
 */
#include "reports/TqrGridPrint.h"

#include "reports/ReportFrame.h"

#include <cmath>

namespace {
constexpr int kColumnGap = 4;
}

QList<GridPrintPlace> TqrGridPrint::places(const QList<int>& columnWidths, int gridWidth, bool landscape)
{
    QList<GridPrintPlace> out;
    const double usable = usableWidth(landscape);
    int left = 0;
    // Portrait example: columns of 100 and 300 in a grid 500 wide get 575 * 100 / 500 = 115 and
    // 345 units. The first starts at 0, the second at 115 + 4 = 119.
    for (int w : columnWidths) {
        GridPrintPlace p;
        // A grid width of zero or less gives zero-wide columns instead of a division by zero.
        p.left = left;
        // nearbyint rounds halves to even in the default rounding mode.
        p.width = gridWidth > 0 ? int(std::nearbyint(usable * w / gridWidth)) : 0;
        out << p;
        left += p.width + kColumnGap;
    }
    return out;
}

TqrGridPrint::TqrGridPrint(QueryModel& data, const QList<GridPrintColumn>& columns, int gridWidth, bool landscape,
                           const QString& title, const QString& subtitle, int fontSize)
    : ReportDefinition(QStringLiteral("qrGridPrint"), title)
{
    orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    useExternalDataset(&data);
    // A report unit is the share of the printable width that the usable
    // width divides it into (about a point).
    const double mm = contentWidth() / usableWidth(landscape);

    QList<int> widths;
    for (const GridPrintColumn& c : columns)
        widths << c.width;
    const QList<GridPrintPlace> at = places(widths, gridWidth, landscape);

    pageHeader.addLabel(QRectF(0, 0, contentWidth(), 8), title).bold().size(14).named(QStringLiteral("QRLabelCim")).tag = 999;
    // The heads start at 9.5 without a subtitle and at 15.5 with one.
    double y = 8.5;
    if (!subtitle.isEmpty()) {
        pageHeader.addLabel(QRectF(0, y, contentWidth(), 5.5), subtitle).bold().size(10)
            .named(QStringLiteral("QRLabelAlcim")).tag = 999;
        y += 6;
    }
    y += 1;
    // A 10 point font gives 10 * 0.3528 * 1.25 + 0.5 = 4.91.
    const double line = fontSize * 0.3528 * 1.25 + 0.5; // the font's height in mm with some air
    detail.height = line;
    for (int i = 0; i < columns.size(); ++i) {
        const GridPrintColumn& c = columns.at(i);
        const QRectF head(at.at(i).left * mm, y, at.at(i).width * mm, line);
        // Only the horizontal flags count; a column that has none falls back to left.
        const Qt::Alignment h = c.alignment & Qt::AlignHorizontal_Mask;
        // Inside the loop this name hides the constructor's title parameter.
        ReportElement& title = pageHeader.addLabel(head, c.title).italic().size(fontSize);
        title.alignment = h ? h : Qt::AlignLeft;
        title.tag = 999;
        ReportElement& field = detail.addField(QRectF(head.left(), 0, head.width(), line), c.field, c.format)
                                   .size(fontSize);
        field.alignment = title.alignment;
    }
    y += line + 0.5;
    pageHeader.addLine(QPointF(0, y), QPointF(contentWidth(), y), 0.3);
    pageHeader.height = y + 1;
    AddCommonPageFooter(*this);
}
