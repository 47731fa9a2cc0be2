/*
 * Lists stock movement lines grouped by document, and serves as the base of similar lists. The
 * protected constructor builds the common layout around a given statement; the public one passes
 * it dataSql() and adds the supplier to the document header. A derived list does the same with its
 * own statement and header fields. After construction, select() sets type and period for the
 * dataset, the lookup and the period label, and only then may the report be run.
 */
#include "reports/TqrMozgasLista.h"

#include "reports/ReportCommon.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"

using namespace ReportCommon;

namespace {
// Names the lookup for addLookup, for the header field that reads it and for select().
const QString kTypeLookup = QStringLiteral("tipus");
}

// Static, as it supplies a constructor argument before the object exists. The supplier fields
// besz_biz, besz_nev and besz_cim come in through mozgas.*. The inner joins leave out a document
// without lines. Ordering by mozgas keeps the lines of a document together, which the group on
// that field relies on.
QString TqrMozgasLista::dataSql()
{
    return QStringLiteral(
        "SELECT mozgas.*, mozgas_sorok.sor, mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.mert, "
        "mozgas_sorok.db, mozgas_sorok.gysz, prntip.prntip_nev\n"
        "FROM mozgas INNER JOIN mozgas_sorok ON (mozgas.mozgas = mozgas_sorok.mozgas) "
        "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam = cikkszam.cikkszam) "
        "INNER JOIN prntip ON (mozgas.prntip = prntip.prntip)\n"
        "WHERE (mozgas.datum BETWEEN :d1 AND :d2) AND (mozgas.prntip=:pprntip)\n"
        "ORDER BY mozgas.mozgas;");
}

TqrMozgasLista::TqrMozgasLista()
    : TqrMozgasLista(QStringLiteral("qrMozgasLista"), dataSql())
{
    // The delegated constructor has finished by now, so the document group exists and
    // documentHeader() can be used. Its height of 12 is raised to 17 because the supplier's line
    // ends at 16.5.
    ReportBand& h = documentHeader();
    h.addLabel(QRectF(60, 6.5, 20, 5), QStringLiteral("bizonylat")).size(8);
    h.addField(QRectF(80, 6.5, 50, 5), QStringLiteral("besz_biz")).named(QStringLiteral("QRDBBeszBiz"));
    h.addField(QRectF(0, 11.5, 90, 5), QStringLiteral("besz_nev")).bold().named(QStringLiteral("QRDBBeszNev"));
    h.addField(QRectF(92, 11.5, contentWidth() - 92, 5), QStringLiteral("besz_cim")).named(QStringLiteral("QRDBBeszCim"));
    h.height = 17;
}

TqrMozgasLista::TqrMozgasLista(const QString& name, const QString& sql)
    : ReportDefinition(name, QStringLiteral("Készletmozgások időszakra"))
{
    dataset().setSql(sql);
    // The type's name from its own table, so that an empty period still
    // says which documents were asked for.
    addLookup(kTypeLookup, QStringLiteral("SELECT prntip_nev AS tipus_nev FROM prntip WHERE prntip = :pprntip;"));
    const double w = contentWidth();
    AddTitle(pageHeader, QStringLiteral("Készletmozgások időszakra"));
    // Left empty until select() finds the label by this name and writes the period into it, so the
    // name must be the same in both places.
    pageHeader.addLabel(QRectF(0, 8, 100, 5), QString()).bold().named(QStringLiteral("QRLabelIdoszak")).tag = 999;
    pageHeader.addField(QRectF(0, 13, 100, 5), QStringLiteral("tipus_nev")).from(kTypeLookup).bold()
        .named(QStringLiteral("QRDBTipusNev"));
    AddOwnerBlock(*this, pageHeader, OwnerAddressForm::C);
    // Left edges and widths shared by the heads and the detail fields, so that a change here moves
    // both. Each column ends one unit before the next: 10 + 31 = 41 and the third starts at 42.
    // The last ends at 166 + 24 = 190.
    const double x[] = {0, 10, 42, 112, 150, 166};
    const double cw[] = {9, 31, 69, 37, 15, 24};
    AddColumnHeads(pageHeader, 24,
                   {{x[0], cw[0], QStringLiteral("sor")},
                    {x[1], cw[1], QStringLiteral("cikkszám")},
                    {x[2], cw[2], QStringLiteral("megnevezés")},
                    {x[3], cw[3], QStringLiteral("gyártási szám")},
                    {x[4], cw[4], QStringLiteral("m.e.")},
                    {x[5], cw[5], QStringLiteral("mennyiség"), true}},
                   w);

    // Must stay the first group added, since documentHeader() returns the header of
    // groups.first().
    Group& g = addGroup(QStringLiteral("mozgas"));
    g.header.height = 12;
    g.header.addField(QRectF(0, 1.5, 25, 5), QStringLiteral("mozgaz"), QStringLiteral("00000")).bold()
        .named(QStringLiteral("QRDBMozgaz"));
    g.header.addField(QRectF(27, 1.5, 30, 5), QStringLiteral("datum")).named(QStringLiteral("QRDBDatum"));

    detail.height = 5;
    // Item number, name and serial number wrap, so the line grows with the longest of them.
    detail.canGrow = true;
    detail.addField(QRectF(x[0], 0.3, cw[0], 4.5), QStringLiteral("sor"), QStringLiteral("00"));
    detail.addField(QRectF(x[1], 0.3, cw[1], 4.5), QStringLiteral("cikkszam")).named(QStringLiteral("QRDBCikkszam")).wrap();
    detail.addField(QRectF(x[2], 0.3, cw[2], 4.5), QStringLiteral("cikkszam_nev")).named(QStringLiteral("QRDBNev")).wrap();
    detail.addField(QRectF(x[3], 0.3, cw[3], 4.5), QStringLiteral("gysz")).named(QStringLiteral("QRDBGysz")).wrap();
    detail.addField(QRectF(x[4], 0.3, cw[4], 4.5), QStringLiteral("mert")).named(QStringLiteral("QRDBMert"));
    detail.addField(QRectF(x[5], 0.3, cw[5], 4.5), QStringLiteral("db"), numberFormat()).right()
        .named(QStringLiteral("QRDBDb"));

    AddCommonPageFooter(*this);
}

void TqrMozgasLista::select(const QString& prntip, const QDate& first, const QDate& last)
{
    dataset().setParam(QStringLiteral("pprntip"), prntip);
    dataset().setParam(QStringLiteral("d1"), first);
    dataset().setParam(QStringLiteral("d2"), last);
    // The lookup has its own pprntip, separate from the dataset's. Without it the header could not
    // name the type that was asked for.
    lookup(kTypeLookup)->setParam(QStringLiteral("pprntip"), prntip);
    // If no element has this name, the period text is skipped and the rest of the selection still
    // holds.
    if (ReportElement* e = findElement(QStringLiteral("QRLabelIdoszak")))
        e->text = PeriodText(first, last, QStringLiteral(" időszakban"));
}

void PrintMozgasLista(const QString& prntip)
{
    auto [first, last] = LastMonthPeriod();
    // The picker starts from last month and works on these two variables; a cancel leaves before a
    // report is created.
    if (!SelectPeriod(first, last))
        return;
    TqrMozgasLista report;
    report.select(prntip, first, last);
    RunReport(report);
}
