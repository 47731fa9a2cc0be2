#pragma once

#include "reports/ReportDocument.h"

#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class ReportDefinition;
class ReportPager;
class QPagedPaintDevice;
class QPainter;

// Paints laid-out report pages on any device: a preview image, a printer
// or a PDF file. The painter is left unscaled and fonts are sized in points,
// so text has its true size on every device.
namespace ReportRenderer {

// A4 in the report's orientation, no margins (the report keeps its own).
QPageLayout pageLayout(const ReportDocument& doc);

// Paints one page; dotsPerMm are the device's dots per millimetre and the
// painter's origin is the paper's top left corner.
void paintPage(QPainter& painter, const ReportDocument& doc, int page, double dotsPerMmX, double dotsPerMmY);

// Paints pages on a paged device (printer or PDF writer) one after the
// other as they are given, so that a report of any length needs the memory
// of one page. The device's page layout is set here; a printer must be in
// full-page mode. frame gives paper and fonts and may grow its font list
// between pages (ReportPager::frame).
class PageWriter
{
public:
    PageWriter(QPagedPaintDevice& device, const ReportDocument& frame);
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    bool add(const ReportPage& page);
    int pagesWritten() const;
    // Ends the painting; false when the device failed on the way.
    bool finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Every page on a paged device (printer or PDF writer), whose page layout
// is set here. A printer must be in full-page mode. Pages from..to (from 1,
// 0 = all).
bool paintDocument(const ReportDocument& doc, QPagedPaintDevice& device, int fromPage = 0, int toPage = 0);

// The pages of a report as they are laid out, pages from..to (from 1, 0 =
// all); onPage is told the number of each page written and stops the
// writing (false) when it answers false.
bool paintReport(ReportPager& pager, QPagedPaintDevice& device, int fromPage = 0, int toPage = 0,
                 const std::function<bool(int)>& onPage = {});
// An opened report laid out straight into a PDF, a page at a time.
bool writeReportPdf(ReportPager& pager, QIODevice* device);
// A PDF written through a save file: the old file stays until the new one
// is whole; the failure in the desk's words.
bool SavePdfFile(const QString& fileName, QString* error, const std::function<bool(QIODevice*)>& write);
bool writeReportPdf(const ReportDefinition& report, const QString& fileName, QString* error = nullptr,
                    const QDateTime& printed = QDateTime::currentDateTime());

// The whole report as a PDF file, written under a temporary name and put in
// place when complete. error receives the reason of a failure.
bool writePdf(const ReportDocument& doc, const QString& fileName, QString* error = nullptr);
bool writePdf(const ReportDocument& doc, QIODevice* device);

// One page as an image at the given resolution (the preview).
QImage pageImage(const ReportDocument& doc, int page, double dpi);
// A page of a document laid out page by page; frame gives paper and fonts.
QImage pageImage(const ReportDocument& frame, const ReportPage& page, double dpi);

}
