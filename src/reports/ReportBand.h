#pragma once

#include "reports/ReportElement.h"

#include <QList>
#include <QPointF>

enum class ReportBandKind {
    PageHeader,   // top of every page (the first one too unless switched off)
    Title,        // once, under the page header of the first page
    ColumnHeader, // top of every column of every page
    GroupHeader,  // where the group's field changes
    Detail,       // once per row
    SubDetail,    // once per row of a child query opened for each row
    GroupFooter,  // where the group ends
    Summary,      // once, after the last row
    PageFooter,   // bottom of every page (the last one too unless switched off)
};

// A horizontal strip of the page with its elements. A band of height 0
// without elements prints nothing; printIf may suppress it for a row.
struct ReportBand {
    ReportBandKind kind = ReportBandKind::Detail;
    QString name;
    double height = 0; // mm; the least height when the band can grow
    // Grows with elements that wrap their text; an empty wrapping element
    // then takes no room, so a band can also stay at its least height.
    bool canGrow = false;
    // Summary only: placed at the bottom of the last page, right above the
    // page footer, instead of right after the last row.
    bool alignToBottom = false;
    bool enabled = true;
    std::function<bool(const ReportContext&)> printIf;
    QList<ReportElement> elements;

    ReportBand() = default;
    explicit ReportBand(ReportBandKind k, double h = 0) : kind(k), height(h) {}

    bool isEmpty() const { return !enabled || (height <= 0 && elements.isEmpty()); }

    ReportElement& add(const ReportElement& element)
    {
        elements.append(element);
        return elements.last();
    }
    ReportElement& addLabel(const QRectF& rect, const QString& text);
    ReportElement& addField(const QRectF& rect, const QString& field, const QString& format = QString());
    ReportElement& addSystem(const QRectF& rect, ReportSystemData what, const QString& leadingText = QString());
    ReportElement& addExpression(const QRectF& rect, ReportExpression expression);
    ReportElement& addTotal(const QRectF& rect, ReportAggregate aggregate, const QString& field,
                            const QString& format = QString());
    ReportElement& addLine(const QPointF& from, const QPointF& to, double widthMm = 0.2,
                           ReportLineStyle style = ReportLineStyle::Solid);
    ReportElement& addShape(const QRectF& rect, ReportShape shape = ReportShape::Rectangle);
    // Code 128 of the field's text, stretched to the rectangle's width.
    ReportElement& addBarcode(const QRectF& rect, const QString& field);

    ReportElement* element(const QString& elementName);
};
