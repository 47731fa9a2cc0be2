/*
 * Builds the pieces that reports have in common: the owner's address block, the page footer, list
 * column heads and signature places. The helpers add elements to a band at fixed millimetre
 * positions, and all but the signature place also set or raise the band's height to hold them. The
 * owner block registers a lookup on the report as well, so it has to be added before the report is
 * opened.
 */
#include "reports/ReportFrame.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "reports/ReportDefinition.h"

QString MakerWebAddress()
{
    // The same setting the about box and the "Varnelt honlapja" link read
    // (periphery/Links), so the footer never names another address.
    return AppPaths::ini().readString(QStringLiteral("Kapcsolat"), QStringLiteral("Honlap")).trimmed();
}

QString ProgramName()
{
    return QStringLiteral("Kelvora");
}

// Joining with || gives NULL as soon as one part is NULL, hence the COALESCE around each part:
// 1011, Budapest and no street give "1011 Budapest, ".
QString OwnerLookupSql(OwnerAddressForm form)
{
    // A missing part of the address counts as empty text.
    const QString full = QStringLiteral("COALESCE(irsz,'') || ' ' || COALESCE(varos,'') || ', ' || COALESCE(cim,'')");
    // The other forms get the full address under irszvaros too; PostcodeTown leaves the street out
    // because it prints cim on a line of its own.
    const QString irszvaros = form == OwnerAddressForm::PostcodeTown
        ? QStringLiteral("COALESCE(irsz,'') || ', ' || COALESCE(varos,'')")
        : full;
    // The order matters because a lookup is printed from its first row: with several owners, the
    // first by name appears.
    return QStringLiteral("SELECT tulajdonos, telefon, irsz, varos, cim, %1 AS irszvaros, %2 AS irszvaroscim\n"
                          "FROM tulajdonos\nORDER BY tulajdonos;")
        .arg(irszvaros, full);
}

double AddOwnerBlock(ReportDefinition& report, ReportBand& band, OwnerAddressForm form, double top, double width)
{
    report.addLookup(OwnerLookupName(), OwnerLookupSql(form));
    const double left = report.contentWidth() - width;
    const double line = 4.2;
    double y = top;
    band.addField(QRectF(left, y, width, 5), QStringLiteral("tulajdonos"))
        .from(OwnerLookupName()).bold().size(10).right().named(QStringLiteral("QRDBTulajdonos"));
    y += 5;
    auto addLine = [&](const QString& field, const QString& name) {
        band.addField(QRectF(left, y, width, line), field).from(OwnerLookupName()).right().named(name);
        y += line;
    };
    switch (form) {
    case OwnerAddressForm::A:
        addLine(QStringLiteral("varos"), QStringLiteral("QRDBVaros"));
        addLine(QStringLiteral("cim"), QStringLiteral("QRDBCim"));
        break;
    case OwnerAddressForm::B:
        addLine(QStringLiteral("irszvaros"), QStringLiteral("QRDBIrszVaros"));
        break;
    case OwnerAddressForm::C:
        addLine(QStringLiteral("irszvaroscim"), QStringLiteral("QRDBIrszVarosCim"));
        break;
    case OwnerAddressForm::PostcodeTown:
        addLine(QStringLiteral("irszvaros"), QStringLiteral("QRDBIrszVaros"));
        addLine(QStringLiteral("cim"), QStringLiteral("QRDBCim"));
        break;
    }
    addLine(QStringLiteral("telefon"), QStringLiteral("QRDBTelefon"));
    // Raises the height but never lowers it, so a taller band keeps its size. From top 0, form A
    // ends at 5 + 3 * 4.2 = 17.6 mm and form B at 5 + 2 * 4.2 = 13.4 mm.
    band.height = qMax(band.height, y);
    return y - top;
}

double AddCommonPageFooter(ReportDefinition& report, double top)
{
    ReportBand& band = report.pageFooter;
    const double w = report.contentWidth();
    const double third = w / 3;
    const double line = 3.8;
    band.addLine(QPointF(0, top + 0.5), QPointF(w, top + 0.5), 0.2).named(QStringLiteral("QRShapeFooter"));
    const double row1 = top + 1.2;
    const double row2 = row1 + line;
    band.addSystem(QRectF(0, row1, third, line), ReportSystemData::PageNumber, QStringLiteral("oldal: "))
        .size(7).named(QStringLiteral("QRSysDataOldal"));
    // The address is fixed as label text while the report is built, so a later change of the
    // setting does not reach a report that already exists.
    band.addLabel(QRectF(third, row1, third, line), MakerWebAddress()).size(7).center()
        .named(QStringLiteral("QRLabelHonlap"));
    band.addSystem(QRectF(2 * third, row1, third, line), ReportSystemData::ReportTitle).size(7).right()
        .named(QStringLiteral("QRSysDataCim"));
    band.addLabel(QRectF(0, row2, third, line), ProgramName()).size(7).named(QStringLiteral("QRLabelProgram"));
    band.addSystem(QRectF(third, row2, third, line), ReportSystemData::PrintDateTime).size(7).center()
        .named(QStringLiteral("QRSysDataIdo"));
    band.addLabel(QRectF(2 * third, row2, third, line), report.name()).size(7).right()
        .named(QStringLiteral("QRLabelKod"));
    // From top 0 the second row starts at 1.2 + 3.8 = 5 mm, so the footer needs 5 + 3.8 + 0.5 =
    // 9.3 mm. The layout reserves this height when it starts, so it must be final by then.
    band.height = qMax(band.height, row2 + line + 0.5);
    return band.height;
}

void AddColumnHeads(ReportBand& band, double top, std::initializer_list<ReportColumnHead> heads, double width,
                    double fontSize)
{
    for (const ReportColumnHead& c : heads) {
        ReportElement& e = band.addLabel(QRectF(c.left, top, c.width, 5), QString::fromUtf8(c.text)).bold().size(fontSize);
        if (c.right)
            e.right();
    }
    band.addLine(QPointF(0, top + 5.5), QPointF(width, top + 5.5), 0.3);
    // Sets the height outright, unlike the owner block and the footer: a taller band shrinks to
    // top + 7, so give it extra height after this call.
    band.height = top + 7;
}

// Leaves the band's height alone. The caller has to provide room down to top + 14.5 mm, where the
// label with the dots ends.
void AddSignaturePlace(ReportBand& band, double left, double top, double width, const QString& caption)
{
    band.addLabel(QRectF(left, top, width, 4.5), caption).center();
    band.addLabel(QRectF(left, top + 10, width, 4.5),
                  QStringLiteral("..............................................."))
        .center();
}
