/*
 * Prints who holds a given item, using two queries for the same item number. The main dataset
 * gives the detail lines, while a lookup gives the number and name in the page header. setItem
 * feeds both and has to run before RunReport opens them.
 */
#include "reports/TqrKinelVan.h"

#include "reports/InquiryQueries.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"

namespace {
// Ties together the lookup's registration, the header fields that read from it and setItem.
const QString kItem = QStringLiteral("cikk");
}

TqrKinelVan::TqrKinelVan()
    : ReportDefinition(QStringLiteral("qrKinelVan"), QStringLiteral("Kinél van?"))
{
    dataset().setSqlLines(InquiryQueries::kinelVanReport());
    // The item is read on its own, so an item nobody holds still shows its name.
    addLookup(kItem, QStringLiteral("SELECT cikkszam, cikkszam_nev FROM cikkszam WHERE cikkszam = :pcikkszam"));
    // Set before columnWidth() is asked below, because the column head and the detail fields are
    // laid out within that width.
    columns = 2;

    ReportBand& h = pageHeader;
    h.addLabel(QRectF(0, 0, 90, 8), QStringLiteral("Kinél van?")).size(16).bold().named(QStringLiteral("QRLabelCim"));
    h.addField(QRectF(0, 9, 100, 6), QStringLiteral("cikkszam")).from(kItem).size(12).bold()
        .named(QStringLiteral("QRDBCikkszam"));
    h.addField(QRectF(0, 15, 100, 6), QStringLiteral("cikkszam_nev")).from(kItem).size(11).wrap()
        .named(QStringLiteral("QRDBCikkszamNev"));
    h.canGrow = true;
    AddOwnerBlock(*this, h, OwnerAddressForm::PostcodeTown);
    // The item name ends at 21, so the band is at least 23 high even if the owner block needs
    // less.
    h.height = qMax(h.height, 23.0);

    // Positions are counted back from the column's right edge. With a width of 90 the name runs
    // from 23 to 68 and the quantity from 70 to 90, leaving a gap of 2.
    const double cw = columnWidth();
    columnHeader.height = 6;
    columnHeader.addLabel(QRectF(0, 0.5, cw - 22, 5), QStringLiteral("dolgozó")).bold();
    columnHeader.addLabel(QRectF(cw - 20, 0.5, 20, 5), QStringLiteral("db")).bold().right();
    columnHeader.addLine(QPointF(0, 5.7), QPointF(cw, 5.7), 0.3);

    detail.height = 5;
    detail.canGrow = true;
    detail.addField(QRectF(0, 0.5, 22, 4.5), QStringLiteral("dolgozo_azon")).size(8).wrap();
    detail.addField(QRectF(23, 0.5, cw - 45, 4.5), QStringLiteral("dolgozo_nev")).wrap();
    detail.addField(QRectF(cw - 20, 0.5, 20, 4.5), QStringLiteral("db"), QStringLiteral("### ### ##0")).right().bold();

    AddCommonPageFooter(*this);
}

void TqrKinelVan::setItem(const QString& cikkszam)
{
    // The dataset and the lookup each hold their own pcikkszam. If one were left out, the header
    // and the lines would not be about the same item.
    dataset().setParam(QStringLiteral("pcikkszam"), cikkszam);
    lookup(kItem)->setParam(QStringLiteral("pcikkszam"), cikkszam);
}

void PrintKinelVan(const QString& cikkszam)
{
    TqrKinelVan report;
    report.setItem(cikkszam);
    RunReport(report);
}
