#include "labels/DymoLabelReport.h"

#include "store/Database.h"
#include "store/SqlDialect.h"

#include "labels/LabelSettings.h"
#include "reports/ReportLayout.h"
#include "store/QueryModel.h"

#include <algorithm>

namespace {
// The label table's columns of the six label fields.
const char* const kColumns[kLabelFieldCount] = {"cikkszam", "cikkszam_nev", "szarmazas", "mert", "ar", "tulajdonos"};
constexpr double kMarginMm = 2;
constexpr double kMmPerPoint = 25.4 / 72;
}

DymoLabelReport::DymoLabelReport(const LabelSettings& s, const QSizeF& pageMm)
    : ReportDefinition(QStringLiteral("qrDymoCimke"), QStringLiteral("Cimke"))
{
    const QSizeF page = pageMm.isEmpty() ? QSizeF(89, 36) : pageMm;
    // Labels come off the roll narrow side first; the text runs along the
    // long side.
    customPaper = QSizeF(std::min(page.width(), page.height()), std::max(page.width(), page.height()));
    orientation = customPaper.height() > customPaper.width() ? QPageLayout::Landscape : QPageLayout::Portrait;
    margins = QMarginsF(kMarginMm, kMarginMm, kMarginMm, 0);
    headerOnFirstPage = false;
    footerOnLastPage = false;
    dataset().setSql(QStringLiteral("SELECT cikkszam, cikkszam_nev, szarmazas, mert, ar, tulajdonos FROM %1 "
                                    "WHERE cikkszam<>'' ORDER BY sorszam")
                         .arg(SqlDialect::tempTable(QStringLiteral("cimke"), Database::connection())));

    const QSizeF paper = paperSize();
    const double width = paper.width() - 2 * kMarginMm;
    // A hair less than the page, so each label starts a page of its own.
    detail.height = paper.height() - kMarginMm - 0.5;
    const double room = detail.height - kMarginMm;

    int lines = 0;
    for (int f = 0; f < kLabelFieldCount; ++f)
        lines += s.used[f] ? 1 : 0;
    const bool barcode = s.used[int(LabelField::Cikkszam)];
    const double barHeight = barcode ? room * (lines > 1 ? 0.4 : 0.6) : 0;
    const double lineHeight = lines > 0 ? (room - barHeight) / lines : 0;

    ReportFont font;
    font.family = s.fontFamily.isEmpty() ? QStringLiteral("Arial") : s.fontFamily;
    font.size = std::clamp(lineHeight / kMmPerPoint / 1.25, 4.0, 14.0);
    const double spacing = std::max(lineHeight, MeasureReportFont(font).lineSpacing);

    double y = 0;
    if (barcode) {
        // A tenth of the width free on either side: the quiet zone a
        // scanner needs before and after the bars.
        detail.addBarcode(QRectF(width * 0.1, y, width * 0.8, barHeight), QStringLiteral("cikkszam"))
            .named(QStringLiteral("Barcode"));
        y += barHeight;
    }
    for (int f = 0; f < kLabelFieldCount; ++f) {
        if (!s.used[f])
            continue;
        ReportElement& e = detail.addField(QRectF(0, y, width, spacing), QString::fromLatin1(kColumns[f]),
                                           LabelField(f) == LabelField::Ar ? QStringLiteral("### ### ##0") : QString());
        e.font = font;
        e.font.bold = LabelField(f) == LabelField::Cikkszam;
        e.name = QString::fromLatin1(kColumns[f]);
        y += spacing;
    }
}
