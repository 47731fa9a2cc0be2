#pragma once

#include "reports/ReportElement.h"

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

// One thing to paint on a page, already placed: millimetres from the
// paper's top left corner. A text item is one line of text; rect.top() is
// the top of the line, its left and width give the room the alignment
// works in.
struct ReportPageItem {
    // A barcode's text holds its modules, '1' a bar and '0' a space.
    enum Kind : quint8 { Text, Line, Rectangle, Ellipse, Barcode };
    Kind kind = Text;
    quint8 font = 0; // index into ReportDocument::fonts
    quint8 lineStyle = 0;
    bool filled = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    double penWidth = 0.2;
    QRectF rect;
    QString text;
    QColor fillColor;
    // The text's width as the layout measured it, in dots of the measuring
    // resolution (ReportMeasureDpi); a device of that resolution places
    // right-aligned and centred text by it without measuring again, and the
    // PDF writer checks its glyphs against it. Negative: not measured.
    double advance = -1;
};

// The resolution the layout measures text at: the PDF writer's.
constexpr double ReportMeasureDpi = 1200.0;

struct ReportPage {
    QVector<ReportPageItem> items;
};

// A report laid out into pages once, then painted on any device: the
// preview, a printer or a PDF file.
struct ReportDocument {
    QString name;  // the report's code
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF paperSize{210, 297}; // mm, as oriented
    QVector<ReportFont> fonts;
    QVector<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The texts of a page in print order (tests, search).
    QStringList pageTexts(int page) const
    {
        QStringList out;
        for (const ReportPageItem& item : pages.value(page).items)
            if (item.kind == ReportPageItem::Text)
                out << item.text;
        return out;
    }
};
