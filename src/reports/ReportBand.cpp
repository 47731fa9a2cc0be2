/*
 * Each add function fills a fresh element and passes it to add(), which appends a copy and returns
 * a reference to that copy, so the caller can go on setting it up. The reference points into the
 * band's list: use it before the next element is added, since the list may then move its contents.
 */
#include "reports/ReportBand.h"

ReportElement& ReportBand::addLabel(const QRectF& rect, const QString& text)
{
    ReportElement e;
    e.kind = ReportElementKind::Label;
    e.rect = rect;
    e.text = text;
    return add(e);
}

ReportElement& ReportBand::addField(const QRectF& rect, const QString& field, const QString& format)
{
    ReportElement e;
    e.kind = ReportElementKind::DataField;
    e.rect = rect;
    e.field = field;
    e.format = format;
    return add(e);
}

ReportElement& ReportBand::addSystem(const QRectF& rect, ReportSystemData what, const QString& leadingText)
{
    ReportElement e;
    e.kind = ReportElementKind::SystemData;
    e.rect = rect;
    e.system = what;
    e.text = leadingText;
    return add(e);
}

ReportElement& ReportBand::addExpression(const QRectF& rect, ReportExpression expression)
{
    ReportElement e;
    e.kind = ReportElementKind::Expression;
    e.rect = rect;
    e.expression = std::move(expression);
    return add(e);
}

ReportElement& ReportBand::addTotal(const QRectF& rect, ReportAggregate aggregate, const QString& field,
                                    const QString& format)
{
    // A total is a data field with an aggregate set on it, so its kind remains DataField.
    ReportElement& e = addField(rect, field, format);
    e.aggregate = aggregate;
    return e;
}

ReportElement& ReportBand::addLine(const QPointF& from, const QPointF& to, double widthMm, ReportLineStyle style)
{
    ReportElement e;
    e.kind = ReportElementKind::Line;
    // The rectangle holds the two end points as its corners. A line from (0, 5) to (100, 5) has
    // height 0, and one drawn upwards or to the left has a negative size, so the rectangle must
    // not be normalized.
    e.rect = QRectF(from, to);
    e.penWidth = widthMm;
    e.lineStyle = style;
    return add(e);
}

ReportElement& ReportBand::addShape(const QRectF& rect, ReportShape shape)
{
    ReportElement e;
    e.kind = ReportElementKind::Shape;
    e.rect = rect;
    e.shape = shape;
    return add(e);
}

ReportElement& ReportBand::addBarcode(const QRectF& rect, const QString& field)
{
    ReportElement e;
    e.kind = ReportElementKind::Barcode;
    e.rect = rect;
    e.field = field;
    return add(e);
}

ReportElement* ReportBand::element(const QString& elementName)
{
    // The first match in list order wins.
    for (ReportElement& e : elements)
        if (e.name.compare(elementName, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}
