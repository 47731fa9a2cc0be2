/*
 * Prints the document lines of one worker from a statement that the caller provides. The
 * constructor only lays out the page and registers the lookup for the worker's name, so the
 * dataset has no statement until setQuery is called. setQuery must therefore come before
 * ShowReport, which opens the data and previews or prints it.
 */
#include "reports/TqrTortenet.h"

#include "reports/ReportFrame.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"

namespace {
const QString kWorker = QStringLiteral("dolgozo");
}

TqrTortenet::TqrTortenet()
    : ReportDefinition(QStringLiteral("qrTortenet"), QStringLiteral("Ügyféltörténet"))
{
    // The worker is read on his own: a worker without documents still has a name.
    addLookup(kWorker, QStringLiteral("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo = :pdolgozo"));
    const double w = contentWidth();

    ReportBand& h = pageHeader;
    h.addLabel(QRectF(0, 0, 90, 8), QStringLiteral("Dolgozó történet")).size(16).bold().named(QStringLiteral("QRLabelCim"));
    h.addField(QRectF(0, 9, 100, 6), QStringLiteral("dolgozo_nev")).from(kWorker).size(12).bold()
        .named(QStringLiteral("QRDBDolgozoNev"));
    AddOwnerBlock(*this, h, OwnerAddressForm::B);
    // The worker's name ends at 15, so 17 is the least height counted: a band of 8 puts the heads
    // at 19, one of 24 at 26.
    const double th = qMax(h.height, 17.0) + 2;
    AddColumnHeads(h, th,
                   {{0, 16, "gépi kód"}, {17, 20, "dátum"}, {38, 17, "biz.szám"}, {56, 25, "típus"},
                    {82, 30, "cikkszám"}, {113, 57, "megnevezés"}, {170, 20, "mennyiség", true}},
                   w);

    detail.height = 4.8;
    detail.canGrow = true;
    // The caller's statement has to return columns with these names. Positions and widths repeat
    // those of the heads above and must be changed together with them.
    detail.addField(QRectF(0, 0.3, 16, 4.5), QStringLiteral("mozgas")).size(8);
    detail.addField(QRectF(17, 0.3, 20, 4.5), QStringLiteral("datum")).size(8);
    detail.addField(QRectF(38, 0.3, 17, 4.5), QStringLiteral("mozgaz"), QStringLiteral("00000")).size(8);
    detail.addField(QRectF(56, 0.3, 25, 4.5), QStringLiteral("prntip_nev")).size(8).wrap();
    detail.addField(QRectF(82, 0.3, 30, 4.5), QStringLiteral("cikkszam")).size(8).wrap();
    detail.addField(QRectF(113, 0.3, 57, 4.5), QStringLiteral("cikkszam_nev")).size(8).wrap();
    detail.addField(QRectF(170, 0.3, 20, 4.5), QStringLiteral("db"), QStringLiteral("### ### ##0")).size(8).right();

    AddCommonPageFooter(*this);
}

void TqrTortenet::setQuery(const QStringList& sqlLines, int dolgozo)
{
    dataset().setSqlLines(sqlLines);
    // The same worker goes to both queries, the caller's rows and the name lookup. The caller's
    // statement is expected to use the name pdolgozo for it.
    dataset().setParam(QStringLiteral("pdolgozo"), dolgozo);
    lookup(kWorker)->setParam(QStringLiteral("pdolgozo"), dolgozo);
}

void PrintTortenet(const QStringList& sqlLines, int dolgozo, bool print)
{
    TqrTortenet report;
    report.setQuery(sqlLines, dolgozo);
    // The result is not passed on; a database error has already been shown by ShowReport.
    ShowReport(report, print);
}
