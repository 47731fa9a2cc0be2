/*
 * Lays out the printed store document and supplies its query. The constructor places the header
 * with the supplier's data, one row per line and a closing summary with the line count and
 * signatures. The layout is the same for every type; setType() then shows or hides the supplier's
 * elements by name, with the type passed in by the caller rather than read from the data.
 */
#include "movements/Trpt_Mozgas.h"

#include "reports/ReportFrame.h"

namespace {
// Each name must match one given with named() in the constructor, since setType() reaches the
// elements only through these strings. A new supplier field has to be added here as well.
const QStringList kPartnerElements{
    QStringLiteral("QRLabelEredeti"),   QStringLiteral("QRDBBeszBiz"), QStringLiteral("QRLabelBeszallito"),
    QStringLiteral("QRDBBeszNev"),      QStringLiteral("QRLabelBeszCim"), QStringLiteral("QRDBBeszCim")};
}

// The type is joined with an inner join: a document whose prntip has no row in that table gives no
// rows, while one without lines still gives a single row with null line fields.
QString Trpt_Mozgas::dataSql()
{
    // The lines are joined from the left, so a document without lines
    // still prints its header (and "Összesen 0 tétel").
    return QStringLiteral(
        "SELECT mozgas.mozgas, mozgas.mozgaz, mozgas.datum, mozgas.prntip, prntip.prntip_nev, mozgas.megjegyzes, "
        "mozgas.besz_nev, mozgas.besz_cim, mozgas.besz_biz, mozgas_sorok.sor, mozgas_sorok.cikkszam, "
        "cikkszam.cikkszam_nev, cikkszam.mert, mozgas_sorok.db, mozgas_sorok.gysz\n"
        "FROM mozgas INNER JOIN prntip ON (mozgas.prntip = prntip.prntip) "
        "LEFT OUTER JOIN mozgas_sorok ON (mozgas.mozgas = mozgas_sorok.mozgas) "
        "LEFT OUTER JOIN cikkszam ON (mozgas_sorok.cikkszam = cikkszam.cikkszam)\n"
        "WHERE mozgas.mozgas = :pmozgas\n"
        "ORDER BY mozgas.mozgas, mozgas_sorok.sor;");
}

Trpt_Mozgas::Trpt_Mozgas()
    : DocumentReport(QStringLiteral("qrMozgas"), dataSql(), QStringLiteral("QRDBMozgazStr"))
{
    const double w = contentWidth();

    ReportBand& h = pageHeader;
    h.addLabel(QRectF(0, 16, 25, 5), QStringLiteral("dátum")).named(QStringLiteral("QRLabelDatum"));
    h.addField(QRectF(27, 16, 40, 5), QStringLiteral("datum")).named(QStringLiteral("QRDBDatum"));
    h.addLabel(QRectF(0, 22, 25, 5), QStringLiteral("eredeti")).named(QStringLiteral("QRLabelEredeti"));
    h.addField(QRectF(27, 22, 70, 5), QStringLiteral("besz_biz")).named(QStringLiteral("QRDBBeszBiz"));
    h.addLabel(QRectF(0, 27, 25, 5), QStringLiteral("beszállító")).named(QStringLiteral("QRLabelBeszallito"));
    h.addField(QRectF(27, 27, 120, 5), QStringLiteral("besz_nev")).bold().named(QStringLiteral("QRDBBeszNev"));
    h.addLabel(QRectF(0, 32, 25, 5), QStringLiteral("besz.cím")).named(QStringLiteral("QRLabelBeszCim"));
    h.addField(QRectF(27, 32, 120, 5), QStringLiteral("besz_cim")).named(QStringLiteral("QRDBBeszCim"));
    AddOwnerBlock(*this, h, OwnerAddressForm::B);
    // Shared top of the column titles. The supplier's address above ends at 37, so moving those
    // rows down means moving this too.
    const double th = 39;
    h.addLabel(QRectF(0, th, 10, 5), QStringLiteral("sor")).bold();
    h.addLabel(QRectF(12, th, 38, 5), QStringLiteral("cikkszám")).bold();
    h.addLabel(QRectF(52, th, 60, 5), QStringLiteral("megnevezés")).bold();
    h.addLabel(QRectF(114, th, 22, 5), QStringLiteral("mértékegység")).bold().size(8);
    h.addLabel(QRectF(137, th, 20, 5), QStringLiteral("mennyiség")).bold().right().size(8);
    h.addLabel(QRectF(160, th, 30, 5), QStringLiteral("gyártási szám")).bold().size(8);
    closeColumnTitles(th);

    detail.height = 5;
    // The item number, name and serial number wrap, so a long text needs a row higher than 5.
    detail.canGrow = true;
    detail.addField(QRectF(0, 0.5, 10, 4.5), QStringLiteral("sor"), QStringLiteral("00"));
    detail.addField(QRectF(12, 0.5, 38, 4.5), QStringLiteral("cikkszam")).size(8).wrap();
    detail.addField(QRectF(52, 0.5, 60, 4.5), QStringLiteral("cikkszam_nev")).size(8).wrap();
    detail.addField(QRectF(114, 0.5, 22, 4.5), QStringLiteral("mert")).size(8);
    detail.addField(QRectF(137, 0.5, 20, 4.5), QStringLiteral("db"), QStringLiteral("### ### ##0")).right().bold();
    detail.addField(QRectF(160, 0.5, 30, 4.5), QStringLiteral("gysz")).size(8).wrap();

    summary.height = 28;
    summary.alignToBottom = true;
    summary.addLine(QPointF(0, 0.5), QPointF(w, 0.5), 0.3);
    // Counts the sor field instead of the rows: the one row of a document without lines has a null
    // sor and must give 0. Three lines print "Összesen 3 tétel".
    summary.addExpression(QRectF(0, 1.5, 100, 5), [](const ReportContext& c) {
        return QStringLiteral("Összesen ") + QString::number(c.count(QStringLiteral("sor"))) + QStringLiteral(" tétel");
    }).bold().named(QStringLiteral("QRExprOsszesen"));
    AddSignaturePlace(summary, 5, 9, 80, QStringLiteral("Raktáros"));
    // With a width of 80, a start at w - 85 ends 5 short of the right edge, mirroring the left
    // place.
    AddSignaturePlace(summary, w - 85, 9, 80, QStringLiteral("Rögzítette"));

    AddCommonPageFooter(*this, 0);
}

// The constructor hides none of the supplier's elements, so a document of another type needs this
// call before it is printed. Visibility is set both ways, so a later call with B brings them back.
void Trpt_Mozgas::setType(const QString& prntip)
{
    const bool receipt = prntip == QLatin1String("B");
    for (const QString& name : kPartnerElements)
        setElementVisible(name, receipt);
}
