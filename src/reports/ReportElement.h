#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>

class ReportContext;

// What one element of a band prints.
enum class ReportElementKind {
    Label,      // fixed text
    DataField,  // a field of the current row, with its display format
    SystemData, // page number, date and time of printing, report title
    Expression, // text computed from the row (totals, joined fields)
    Line,       // from the rectangle's top left to its bottom right
    Shape,      // rectangle or ellipse
    Barcode,    // a field of the row as Code 128 bars filling the rectangle
};

enum class ReportSystemData { PageNumber, PrintDate, PrintTime, PrintDateTime, ReportTitle, DetailNumber };
// A data field may print a total instead of the row's value: over the whole
// report in the summary and elsewhere, over the group in a group footer.
enum class ReportAggregate { None, Sum, Count };
enum class ReportLineStyle { Solid, Dotted, Dashed };
enum class ReportShape { Rectangle, Ellipse };

// A font as the report describes it: the language file may replace any part.
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    int charset = 238; // kept for the language files; text is Unicode anyway

    bool operator==(const ReportFont& o) const
    {
        return family == o.family && size == o.size && bold == o.bold && italic == o.italic
            && underline == o.underline && color == o.color;
    }
};

using ReportExpression = std::function<QString(const ReportContext&)>;

// One element of a band. Positions are millimetres from the band's top left
// corner (from the column's left edge in bands that flow in columns).
struct ReportElement {
    ReportElementKind kind = ReportElementKind::Label;
    QString name; // the language file addresses elements by name
    int tag = 0;  // 999: the language file leaves the element alone
    QRectF rect;
    QString text;    // a label's text; the leading text of system data
    QString field;   // data fields and totals
    QString dataset; // empty: the row (the child row first in a sub-detail); else a lookup's name
    QString format;  // "### ### ##0", "00000", "00"; dates are always yyyy.mm.dd
    ReportSystemData system = ReportSystemData::PageNumber;
    ReportAggregate aggregate = ReportAggregate::None;
    ReportExpression expression;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Breaks long text into lines within the width; in a band that can grow
    // the band grows with it.
    bool wordWrap = false;
    // A barcode whose symbol, with the quiet zone of ten modules a scanner
    // needs on either side, fills the rectangle (modules as wide as that
    // allows); otherwise the bars themselves fill it.
    bool quietZones = false;
    bool visible = true;
    ReportLineStyle lineStyle = ReportLineStyle::Solid;
    double penWidth = 0.2; // mm
    ReportShape shape = ReportShape::Rectangle;
    bool filled = false;
    QColor fillColor = Qt::lightGray;

    // Fluent setters for short report descriptions.
    ReportElement& named(const QString& n) { name = n; return *this; }
    ReportElement& bold(bool on = true) { font.bold = on; return *this; }
    ReportElement& italic(bool on = true) { font.italic = on; return *this; }
    ReportElement& size(double points) { font.size = points; return *this; }
    ReportElement& right() { alignment = Qt::AlignRight; return *this; }
    ReportElement& center() { alignment = Qt::AlignHCenter; return *this; }
    ReportElement& wrap(bool on = true) { wordWrap = on; return *this; }
    ReportElement& withFormat(const QString& f) { format = f; return *this; }
    ReportElement& from(const QString& lookup) { dataset = lookup; return *this; }
    ReportElement& hidden(bool on = true) { visible = !on; return *this; }
    ReportElement& pen(double widthMm, ReportLineStyle style = ReportLineStyle::Solid)
    {
        penWidth = widthMm;
        lineStyle = style;
        return *this;
    }
    ReportElement& fill(const QColor& colour) { filled = true; fillColor = colour; return *this; }
};
