/*
 * Lays out the A4 label sheet as a report whose detail band is one label, repeated in columns. The
 * constructor converts the stored pixel positions to millimetres and places the barcode and five
 * texts. The data comes from the temporary label table, so LabelSheet::fillLabelTable has to run
 * before the report is opened.
 */
#include "labels/TqrCimkeC.h"

#include "labels/LabelSettings.h"
#include "labels/LabelSheet.h"
#include "reports/ReportLayout.h"
#include "store/QueryModel.h"

namespace {
// In the order of LabelSettings::texts, so a field moved here would take over another text's
// position; index 3 must stay the price, which gets the number format below.
const char* const kTextFields[kSheetTextCount] = {"cikkszam", "cikkszam_nev", "szarmazas", "ar", "tulajdonos"};
}

TqrCimkeC::TqrCimkeC(const LabelSettings& s)
    : ReportDefinition(QStringLiteral("qrCimkeC"), QStringLiteral("Cimke nyomtatás"))
{
    orientation = QPageLayout::Portrait;
    columns = qMax(1, s.columns);
    columnSpacing = 0;
    // The left margin serves on the right as well, matching the 210 - 2 x left of
    // LabelSheet::labelWidth.
    margins = QMarginsF(s.left, s.top, s.left, 1);
    headerOnFirstPage = false;
    footerOnLastPage = false;
    dataset().setSql(LabelSheet::labelTableSql());

    const double bandWidth = columnWidth();
    detail.height = qMax(1.0, s.height);
    detail.name = QStringLiteral("DetailBand1");

    ReportFont font;
    font.family = s.fontFamily;
    font.size = qMax(1, s.fontSize);
    font.bold = s.bold;
    font.italic = s.italic;
    font.underline = s.underline;
    const double lineHeight = MeasureReportFont(font).lineSpacing;

    // The widest the label allows: from the barcode's place to the label's
    // right edge, the quiet zones inside.
    const double barLeft = LabelPixelsToMm(s.barcode.x());
    const double barWidth = bandWidth - barLeft;
    // A barcode placed at or past the right edge is left out, while the texts are still printed.
    if (barWidth > 0) {
        ReportElement& bars = detail.addBarcode(QRectF(barLeft, LabelPixelsToMm(s.barcode.y()), barWidth, kBarHeightMm),
                                                QStringLiteral("cikkszam"));
        bars.named(QStringLiteral("QRBarcode1"));
        bars.quietZones = true;
    }
    for (int i = 0; i < kSheetTextCount; ++i) {
        const double left = LabelPixelsToMm(s.texts[i].x());
        // A text below the label's bottom would print on the next label.
        const int top = LabelSheet::clampTextTop(s.texts[i].y(), int(lineHeight * kLabelPixelsPerMm),
                                                 int(detail.height * kLabelPixelsPerMm));
        // A text starting 47 mm into a 47.5 mm label gets a width of 1 mm, never zero or less.
        ReportElement& e = detail.addField(QRectF(left, LabelPixelsToMm(top),
                                                  qMax(1.0, bandWidth - left), lineHeight),
                                           QString::fromLatin1(kTextFields[i]),
                                           i == 3 ? QStringLiteral("### ### ##0") : QString());
        e.font = font;
        e.name = QStringLiteral("QRDBText") + QString::number(i + 1);
    }
}
