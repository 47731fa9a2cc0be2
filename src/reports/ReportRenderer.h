#pragma once

#include "reports/ReportDocument.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

class QIODevice;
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

// Every page on a paged device (printer or PDF writer), whose page layout
// is set here. A printer must be in full-page mode. Pages from..to (from 1,
// 0 = all).
bool paintDocument(const ReportDocument& doc, QPagedPaintDevice& device, int fromPage = 0, int toPage = 0);

// The whole report as a PDF file, written under a temporary name and put in
// place when complete. error receives the reason of a failure.
bool writePdf(const ReportDocument& doc, const QString& fileName, QString* error = nullptr);
bool writePdf(const ReportDocument& doc, QIODevice* device);

// One page as an image at the given resolution (the preview).
QImage pageImage(const ReportDocument& doc, int page, double dpi);

}
