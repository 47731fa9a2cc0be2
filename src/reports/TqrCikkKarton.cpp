/*
 * Builds two printed lists of one item's movements in a period and starts them through the common
 * run. Each constructor sets the statement and the whole layout without knowing the item or the
 * dates; setSelection supplies those afterwards and must be called before RunReport opens the
 * data. The two reports share the item group, the quantity format and the parameter names. They
 * differ in their statement and columns, and the second also prints its period in the page header.
 */
#include "reports/TqrCikkKarton.h"

#include "base/HuFormat.h"
#include "reports/InquiryQueries.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

namespace {

const QString kQuantity = QStringLiteral("### ### ##0");

// The item number and name in large bold type where the item begins.
void addItemGroup(ReportDefinition& report)
{
    // The number and the name sit side by side, from 0 to 55 and from 57 to the right edge. Both
    // wrap and the band can grow, so a long name continues on further lines.
    ReportDefinition::Group& g = report.addGroup(QStringLiteral("cikkszam"));
    g.header.height = 9;
    g.header.canGrow = true;
    g.header.addField(QRectF(0, 1.5, 55, 7), QStringLiteral("cikkszam")).size(12).bold().wrap()
        .named(QStringLiteral("QRDBCikkszam"));
    g.header.addField(QRectF(57, 1.5, report.contentWidth() - 57, 7), QStringLiteral("cikkszam_nev")).size(12).bold().wrap()
        .named(QStringLiteral("QRDBCikkszamNev"));
}

// Both reports bind these three names, so renaming a parameter in one statement means changing the
// other statement and this function with it.
void setPeriodParams(QueryModel& data, const QString& cikkszam, const QDate& first, const QDate& last)
{
    data.setParam(QStringLiteral("pcikkszam"), cikkszam);
    data.setParam(QStringLiteral("d1"), DateValue(first));
    data.setParam(QStringLiteral("d2"), DateValue(last));
}

}

TqrCikkKarton::TqrCikkKarton()
    : ReportDefinition(QStringLiteral("qrCikkszam"), QStringLiteral("Cikk karton"))
{
    dataset().setSqlLines(InquiryQueries::cikkKartonReport());
    const double w = contentWidth();
    ReportBand& h = pageHeader;
    h.addLabel(QRectF(0, 0, 90, 8), QStringLiteral("Cikk karton")).size(16).bold().named(QStringLiteral("QRLabelCim"));
    AddOwnerBlock(*this, h, OwnerAddressForm::A);
    // The heads are placed from the band height reached so far, which is why the owner block is
    // added before them. The title ends at 8, so at least 10 is taken: a height of 8 gives 12, a
    // height of 20 gives 22.
    AddColumnHeads(h, qMax(h.height, 10.0) + 2,
             {{0, 50, "bizonylat", false}, {52, 38, "típus", false}, {91, 20, "dátum", false},
              {112, 8, "sor", false}, {121, 22, "nyitó", true}, {144, 24, "mennyiség", true}, {169, 21, "záró", true}},
             w);
    addItemGroup(*this);

    detail.height = 4.8;
    // The one head "bizonylat", 0 to 50, covers two fields here: the document number from 0 to 14
    // and the partner's name from 15 to 51. From the third field on, the positions repeat those of
    // the heads and must be moved together with them.
    detail.addField(QRectF(0, 0.3, 14, 4.5), QStringLiteral("mozgaz"), QStringLiteral("00000")).size(8);
    detail.addField(QRectF(15, 0.3, 36, 4.5), QStringLiteral("ugyfel_nev")).size(8);
    detail.addField(QRectF(52, 0.3, 38, 4.5), QStringLiteral("prntip_nev")).size(8);
    detail.addField(QRectF(91, 0.3, 20, 4.5), QStringLiteral("datum")).size(8);
    detail.addField(QRectF(112, 0.3, 8, 4.5), QStringLiteral("sor"), QStringLiteral("00")).size(8);
    detail.addField(QRectF(121, 0.3, 22, 4.5), QStringLiteral("nyito"), kQuantity).size(8).right();
    detail.addField(QRectF(144, 0.3, 24, 4.5), QStringLiteral("db"), kQuantity).size(8).right().bold();
    detail.addField(QRectF(169, 0.3, 21, 4.5), QStringLiteral("zaro"), kQuantity).size(8).right();
    AddCommonPageFooter(*this);
}

void TqrCikkKarton::setSelection(const QString& cikkszam, const QDate& first, const QDate& last)
{
    setPeriodParams(dataset(), cikkszam, first, last);
}

TqrCikkKarton2::TqrCikkKarton2()
    : ReportDefinition(QStringLiteral("qrCikkkarton2"), QStringLiteral("Cikk karton"))
{
    dataset().setSqlLines(InquiryQueries::egyCikkMozgasai());
    const double w = contentWidth();
    ReportBand& h = pageHeader;
    h.addLabel(QRectF(0, 0, 90, 8), QStringLiteral("Egy cikk mozgásai")).size(16).bold()
        .named(QStringLiteral("QRLabelCim"));
    // The dates are read from this object when the expression is evaluated, since at construction
    // they are still null. The expression keeps the object's address, so the report must not be
    // copied or moved while it is in use.
    h.addExpression(QRectF(0, 9, 90, 5), [this](const ReportContext&) {
        return HuFormat::date(m_first) + QStringLiteral(" - ") + HuFormat::date(m_last);
    }).bold().named(QStringLiteral("QRLabelIdoszak"));
    AddOwnerBlock(*this, h, OwnerAddressForm::A);
    // The period line ends at 14, so the minimum is 15 here instead of 10, and the heads are
    // placed at 17 or lower.
    AddColumnHeads(h, qMax(h.height, 15.0) + 2,
             {{0, 15, "bizonylat", false}, {16, 9, "típus", false}, {26, 19, "dátum", false}, {46, 7, "sor", false},
              {54, 38, "dolg.1.", false}, {93, 38, "dolg.2.", false}, {132, 38, "beszállító", false},
              {170, 20, "mennyiség", true}},
             w);
    addItemGroup(*this);

    detail.height = 4.8;
    // Unlike in the first report, each head has a single field under it, with the same left edge
    // and width.
    detail.addField(QRectF(0, 0.3, 15, 4.5), QStringLiteral("mozgaz"), QStringLiteral("000000")).size(8);
    detail.addField(QRectF(16, 0.3, 9, 4.5), QStringLiteral("prntip")).size(8);
    detail.addField(QRectF(26, 0.3, 19, 4.5), QStringLiteral("datum")).size(8);
    detail.addField(QRectF(46, 0.3, 7, 4.5), QStringLiteral("sor"), QStringLiteral("00")).size(8);
    detail.addField(QRectF(54, 0.3, 38, 4.5), QStringLiteral("dolg1")).size(8);
    detail.addField(QRectF(93, 0.3, 38, 4.5), QStringLiteral("dolg2")).size(8);
    detail.addField(QRectF(132, 0.3, 38, 4.5), QStringLiteral("besz_nev")).size(8);
    detail.addField(QRectF(170, 0.3, 20, 4.5), QStringLiteral("db"), kQuantity).size(8).right().bold();
    AddCommonPageFooter(*this);
}

void TqrCikkKarton2::setSelection(const QString& cikkszam, const QDate& first, const QDate& last)
{
    // The dates are needed twice: the members feed the period line in the header, the parameters
    // select the rows. Setting only one of the two would print a period that does not match the
    // list.
    m_first = first;
    m_last = last;
    setPeriodParams(dataset(), cikkszam, first, last);
}

void PrintCikkKarton(const QString& cikkszam, const QDate& first, const QDate& last)
{
    TqrCikkKarton report;
    // The selection goes in before RunReport, which opens the dataset with the parameters as they
    // then stand. The choice it returns is not needed here.
    report.setSelection(cikkszam, first, last);
    RunReport(report);
}

void PrintCikkKarton2(const QString& cikkszam, const QDate& first, const QDate& last)
{
    TqrCikkKarton2 report;
    report.setSelection(cikkszam, first, last);
    RunReport(report);
}
