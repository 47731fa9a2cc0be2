/*
 * Lays out the printed issue document on paper and fills it from two queries. The constructor
 * hands the main query to the base report and places the bands: page header, one entry per line,
 * the accessories under it, and the page footer. The accessory query is run again for each line
 * with that line's item number. Whether the document is a transfer is known only once its data is
 * read, so open() finishes the header afterwards, finding the elements by the names the
 * constructor gave them.
 */
#include "movements/Trpt_Kiad.h"

#include "reports/ReportFrame.h"
#include "store/QueryModel.h"

namespace {
// Shared by the line quantity and the accessory quantity, which stand in the same column and have
// to read alike.
const QString kQuantity = QStringLiteral("### ### ##0");
}

// The dolgozo table is joined twice, as dolg1 for the holder and as dolg2 for dolgozo2, so each
// name needs its own alias. The line's remark is renamed sor_megjegyzes because the header's
// remark already takes the name megjegyzes.
QString Trpt_Kiad::dataSql()
{
    // One row per document line; a document without lines still gives one
    // row, so its header prints. Each line prints its own remark.
    return QStringLiteral(
        "SELECT mozgas.mozgas, mozgas.mozgaz, mozgas.prntip, prntip.prntip_nev, dolg1.dolgozo_nev, mozgas.datum, "
        "mozgas.megjegyzes, mozgas_sorok.sor, mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, mozgas_sorok.db, "
        "okok.okok_nev, mozgas_sorok.gysz, mozgas_sorok.megjegyzes AS sor_megjegyzes, mozgas.dolgozo2, "
        "dolg2.dolgozo_nev AS dolgozo_nev2\n"
        "FROM mozgas LEFT OUTER JOIN prntip ON (mozgas.prntip = prntip.prntip) "
        "LEFT OUTER JOIN dolgozo AS dolg1 ON (mozgas.dolgozo = dolg1.dolgozo) "
        "LEFT OUTER JOIN dolgozo AS dolg2 ON (mozgas.dolgozo2 = dolg2.dolgozo) "
        "LEFT OUTER JOIN mozgas_sorok ON (mozgas.mozgas = mozgas_sorok.mozgas) "
        "LEFT OUTER JOIN cikkszam ON (mozgas_sorok.cikkszam = cikkszam.cikkszam) "
        "LEFT OUTER JOIN okok ON (mozgas_sorok.okok = okok.okok)\n"
        "WHERE mozgas.mozgas = :pmozgas\n"
        "ORDER BY mozgas.mozgas, mozgas_sorok.sor;");
}

QString Trpt_Kiad::accessorySql()
{
    // The aliases keep these fields apart from the sor and db of the document line that the
    // accessory is printed under.
    return QStringLiteral("SELECT tartozek.sor AS tsor, tartozek.tartozek_nev, tartozek.mert AS tmert, "
                          "tartozek.db AS tdb, tartozek.ar AS tear, tartozek.ar * tartozek.db AS tar\n"
                          "FROM tartozek\n"
                          "WHERE tartozek.cikkszam = :pcikkszam\n"
                          "ORDER BY tartozek.sor;");
}

Trpt_Kiad::Trpt_Kiad()
    : DocumentReport(QStringLiteral("qrKiad"), dataSql(), QStringLiteral("QRDBMozgaz"))
{
    const double w = contentWidth();

    // Page header: the document, its holder, the owner and the column titles.
    ReportBand& h = pageHeader;
    // open() looks this label up by its name to change its text, so the name must stay the same in
    // both places.
    h.addLabel(QRectF(0, 18, 32, 5), QStringLiteral("dolgozó/csoport")).named(QStringLiteral("QRLabelDolgozo"));
    h.addField(QRectF(34, 18, 110, 5), QStringLiteral("dolgozo_nev")).bold().size(10).named(QStringLiteral("QRDBDolgozoNev"));
    // The receiver's label and name start hidden; open() shows the pair for type A.
    h.addLabel(QRectF(0, 24, 32, 5), QStringLiteral("átvevő")).hidden().named(QStringLiteral("QRLabelAtvevo"));
    h.addField(QRectF(34, 24, 110, 5), QStringLiteral("dolgozo_nev2")).bold().size(10).hidden()
        .named(QStringLiteral("QRDBDolgozoNev2"));
    h.addLabel(QRectF(0, 30, 32, 5), QStringLiteral("dátum")).named(QStringLiteral("QRLabelDatum"));
    h.addField(QRectF(34, 30, 40, 5), QStringLiteral("datum")).named(QStringLiteral("QRDBDatum"));
    AddOwnerBlock(*this, h, OwnerAddressForm::C);
    // Baseline shared by the column titles and the closing call. The date row above ends at 35,
    // which leaves a gap of 3.
    const double th = 38;
    h.addLabel(QRectF(0, th, 10, 5), QStringLiteral("sor")).bold();
    h.addLabel(QRectF(12, th, 86, 5), QStringLiteral("szerszám")).bold();
    h.addLabel(QRectF(100, th, 38, 5), QStringLiteral("gy.sz.")).bold();
    h.addLabel(QRectF(140, th, 20, 5), QStringLiteral("db")).bold().right();
    h.addLabel(QRectF(163, th, 27, 5), QStringLiteral("ok")).bold();
    closeColumnTitles(th);

    // One entry per document line: item name with the item number under
    // it, serial number, quantity, reason, and the line's remark below.
    detail.height = 10.5;
    // The remark's box starts at 10 and is 4 high, so it ends at 14, beyond the height of 10.5.
    // Wrapped names can need more room too.
    detail.canGrow = true;
    detail.addField(QRectF(0, 1, 10, 4.5), QStringLiteral("sor"), QStringLiteral("00"));
    detail.addField(QRectF(12, 1, 86, 4.5), QStringLiteral("cikkszam_nev")).bold().wrap();
    detail.addField(QRectF(12, 5.5, 86, 4.5), QStringLiteral("cikkszam")).size(8).wrap();
    detail.addField(QRectF(100, 1, 38, 4.5), QStringLiteral("gysz")).wrap();
    detail.addField(QRectF(140, 1, 20, 4.5), QStringLiteral("db"), kQuantity).right().bold();
    detail.addField(QRectF(163, 1, 27, 4.5), QStringLiteral("okok_nev")).size(8).wrap();
    detail.addField(QRectF(12, 10, 178, 4), QStringLiteral("sor_megjegyzes")).size(8).italic().wrap();

    // The accessories of the line's item, from its own query per line.
    SubDetail& acc = addSubDetail(accessorySql());
    // Query parameter first, then the field of the current line that supplies its value.
    acc.params.append({QStringLiteral("pcikkszam"), QStringLiteral("cikkszam")});
    acc.detail.height = 4.2;
    acc.detail.addField(QRectF(16, 0, 8, 4), QStringLiteral("tsor"), QStringLiteral("00")).size(8);
    acc.detail.addField(QRectF(26, 0, 90, 4), QStringLiteral("tartozek_nev")).size(8);
    acc.detail.addField(QRectF(118, 0, 18, 4), QStringLiteral("tmert")).size(8);
    acc.detail.addField(QRectF(140, 0, 20, 4), QStringLiteral("tdb"), kQuantity).size(8).right();
    acc.footer.height = 1;

    // Page footer: the two signature places above the common footer.
    AddSignaturePlace(pageFooter, 5, 2, 80, QStringLiteral("átvétel igazolása"));
    // The left place starts at 5 and is 80 wide; starting this one at w - 85 leaves the same 5
    // free at the right edge.
    AddSignaturePlace(pageFooter, w - 85, 2, 80, QStringLiteral("kiadta/visszaadta"));
    AddCommonPageFooter(*this, 18);
}

void Trpt_Kiad::open()
{
    // The base class has to load the data first, because the type is read from the dataset. Row 0
    // is enough: prntip belongs to the header and is the same in every joined row.
    ReportDefinition::open();
    const bool transfer = dataset().value(0, QStringLiteral("prntip")).toString() == QLatin1String("A");
    // Both texts are set explicitly, so the label is right whatever an earlier open() left in it.
    if (ReportElement* e = findElement(QStringLiteral("QRLabelDolgozo")))
        e->text = transfer ? QStringLiteral("átadó") : QStringLiteral("dolgozó/csoport");
    setElementVisible(QStringLiteral("QRLabelAtvevo"), transfer);
    setElementVisible(QStringLiteral("QRDBDolgozoNev2"), transfer);
}
