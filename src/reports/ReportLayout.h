#pragma once

#include "reports/ReportDocument.h"

#include <QDateTime>
#include <QFont>

#include <memory>

class ReportDefinition;

// Lays an opened report out a page at a time, so that a report of any
// length holds one page at once: a page is handed over once the next one
// begins (its footer then placed), the last one after the summary. The
// pages are those LayoutReport gives. The report and its dataset must stay
// open while the pager is used.
class ReportPager
{
public:
    explicit ReportPager(const ReportDefinition& report, const QDateTime& printed = QDateTime::currentDateTime());
    ~ReportPager();
    ReportPager(const ReportPager&) = delete;
    ReportPager& operator=(const ReportPager&) = delete;

    // The next page, laid out now; false when every page has been given.
    bool nextPage(ReportPage& page);
    bool atEnd() const;
    // The document without pages: code, title, paper, and the fonts the
    // pages given so far name (the list only grows).
    const ReportDocument& frame() const;
    int pagesGiven() const;
    // Rows of the dataset laid out so far, of rowCount().
    int rowsDone() const;
    int rowCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Lays an opened report out into pages: page header on every page (the
// first too unless switched off), the title, group headers where a group's
// field changes, a detail band per row with the rows of its sub-details,
// group footers, the summary after the last row and the page footer on
// every page. A report without rows still gets its page with header,
// summary and footer. printed is the moment the system data show.
ReportDocument LayoutReport(const ReportDefinition& report,
                            const QDateTime& printed = QDateTime::currentDateTime());

// Millimetres per point, and the measures of a font in millimetres as the
// layout sees them (the same on every device).
struct ReportFontMeasures {
    double ascent = 0;
    double lineSpacing = 0;
};
ReportFontMeasures MeasureReportFont(const ReportFont& font);
// The text broken into lines no wider than width (mm); explicit line
// breaks are kept.
QStringList WrapReportText(const QString& text, const ReportFont& font, double width);
double ReportTextWidth(const QString& text, const ReportFont& font);
// The Qt font of a report font; its point size holds on any device.
QFont ToQFont(const ReportFont& font);
