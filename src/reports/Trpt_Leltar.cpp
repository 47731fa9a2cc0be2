/*
 * Builds and runs the store count sheet, and supplies the heading and signature places that the
 * count sheet at the holders uses too. The heading helper hands back a starting height and the
 * signature helper the height it took, so each report places its own column heads and footer
 * around the shared parts.
 */
#include "reports/Trpt_Leltar.h"

#include "reports/ReportFrame.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"

namespace {
const QString kQuantity = QStringLiteral("### ### ##0");
const QString kDots = QStringLiteral("..............................");
}

// One entry per clause, with only the WHERE depending on the choice. The test keszlet>0 leaves out
// items at zero, below zero or with no stock value.
QStringList Trpt_Leltar::statement(bool onlyInStock)
{
    return {QStringLiteral("SELECT cikkszam.cikkszam, cikkszam.cikkszam_nev, cikkszam.megjegyzes, cikkszam.keszlet, "
                           "cikkszam.nyilv_ar"),
            QStringLiteral("FROM cikkszam"),
            onlyInStock ? QStringLiteral("WHERE (torolve=False) AND (keszlet>0)") : QStringLiteral("WHERE torolve=False"),
            QStringLiteral("ORDER BY cikkszam.cikkszam;")};
}

// The title and print time end at 14, so at least 15 is returned even if the owner's block leaves
// the band lower. The height is read after that block is added; callers add their own gap and set
// the final band height.
double AddCountSheetHeading(ReportDefinition& report, OwnerAddressForm ownerForm)
{
    ReportBand& h = report.pageHeader;
    h.addLabel(QRectF(0, 0, 100, 8), QStringLiteral("Leltárfelvételi lap")).size(16).bold()
        .named(QStringLiteral("QRLabelCim"));
    h.addSystem(QRectF(0, 9, 60, 5), ReportSystemData::PrintDateTime).named(QStringLiteral("QRSysDataNyomtatva"));
    AddOwnerBlock(report, h, ownerForm);
    return qMax(h.height, 15.0);
}

// The places are 70 wide and stand 5 in from either edge: the right one runs from w - 75 to w - 5.
double AddCountSheetSignatures(ReportDefinition& report)
{
    const double w = report.contentWidth();
    AddSignaturePlace(report.pageFooter, 5, 1, 70, QStringLiteral("Felvette"));
    AddSignaturePlace(report.pageFooter, w - 75, 1, 70, QStringLiteral("Ellenőrizte"));
    return 17;
}

Trpt_Leltar::Trpt_Leltar(bool onlyInStock)
    : ReportDefinition(QStringLiteral("qrLeltar"), QStringLiteral("Leltárfelvételi lap"))
{
    dataset().setSqlLines(statement(onlyInStock));
    const double w = contentWidth();
    ReportBand& h = pageHeader;
    // With a heading of 15 this is 17: the labels end at 22, the rule lies at 22.5 and the band is
    // 24 high.
    const double th = AddCountSheetHeading(*this, OwnerAddressForm::C) + 2;
    h.addLabel(QRectF(0, th, 35, 5), QStringLiteral("cikkszám")).bold();
    h.addLabel(QRectF(36, th, 74, 5), QStringLiteral("megnevezés")).bold();
    h.addLabel(QRectF(111, th, 20, 5), QStringLiteral("nyilv.ár")).bold().right();
    h.addLabel(QRectF(132, th, 20, 5), QStringLiteral("készlet")).bold().right();
    h.addLabel(QRectF(155, th, 35, 5), QStringLiteral("valós készlet")).bold().center();
    h.addLine(QPointF(0, th + 5.5), QPointF(w, th + 5.5), 0.3);
    h.height = th + 7;

    // The item note wraps under the name; the counter writes on the dots.
    detail.height = 7;
    // The note below the name reaches 9.5, past the nominal height of 7, so the row relies on
    // growing.
    detail.canGrow = true;
    detail.addField(QRectF(0, 1, 35, 4.5), QStringLiteral("cikkszam")).wrap();
    detail.addField(QRectF(36, 1, 74, 4.5), QStringLiteral("cikkszam_nev")).bold().wrap();
    detail.addField(QRectF(36, 5.5, 74, 4), QStringLiteral("megjegyzes")).size(7).wrap();
    detail.addField(QRectF(111, 1, 20, 4.5), QStringLiteral("nyilv_ar"), kQuantity).right();
    detail.addField(QRectF(132, 1, 20, 4.5), QStringLiteral("keszlet"), kQuantity).right().bold();
    detail.addLabel(QRectF(155, 1.5, 35, 4.5), kDots).center();

    // The signatures are added while the argument is evaluated, so their height is known before
    // the common footer is placed.
    AddCommonPageFooter(*this, AddCountSheetSignatures(*this));
}

void PrintLeltar(bool onlyInStock)
{
    Trpt_Leltar report(onlyInStock);
    RunReport(report);
}
