/*
 * Builds and shows the list of tools out with their holders, for one holder, a shift, a plant, a
 * position, everyone, or items whose name contains a text. The constructor makes only the layout;
 * select puts the statement together from the fixed part, a condition for the mode and the sort
 * order, so it must run before the report is shown. StartSzerszamDolgnal gets the missing choice
 * from the user and passes it to PrintSzerszamDolgnal, which does both steps.
 */
#include "reports/Trpt_SzerszamDolgnal.h"

#include "base/TextHelpers.h"

#include "base/Prompter.h"
#include "reports/ReportCommon.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

using namespace ReportCommon;

// Ends before the WHERE, which select adds together with the ORDER BY. Serial numbers are joined
// on holder and item together; matching on the item alone would list pieces that other people
// hold. A holding of 3 with three serial numbers gives three rows with db 1 each, and a holding of
// 3 without any gives one row with db 3.
QString Trpt_SzerszamDolgnal::baseSql()
{
    // The holding's quantity on the line of a serial-numbered piece would
    // repeat the whole holding on every piece's line; such a line counts the
    // one piece.
    return QStringLiteral(
        "SELECT dolgozo_cikkszam.dolgozo, dolgozo.dolgozo_nev, dolgozo.dolgozo_azon, dolgozo.ktgh, dolgozo.felelos, "
        "dolgozo.muszak, dolgozo.uzem, dolgozo.beosztas, dolgozo.csoport, uzem.uzem_nev, muszak.muszak_nev, "
        "beosztas.beosztas_nev, dolgozo_cikkszam.cikkszam, cikkszam.cikkszam_nev, cikkszam.megjegyzes, "
        "cikkszam.dat_kellbevizsg, CASE WHEN gysz.gysz IS NULL THEN dolgozo_cikkszam.db ELSE 1 END AS db, gysz.gysz\n"
        "FROM dolgozo_cikkszam LEFT OUTER JOIN gysz ON (dolgozo_cikkszam.dolgozo=gysz.dolgozo) "
        "AND (dolgozo_cikkszam.cikkszam=gysz.cikkszam) "
        "LEFT OUTER JOIN dolgozo ON (dolgozo_cikkszam.dolgozo = dolgozo.dolgozo) "
        "LEFT OUTER JOIN cikkszam ON (dolgozo_cikkszam.cikkszam = cikkszam.cikkszam) "
        "LEFT OUTER JOIN uzem ON (dolgozo.uzem = uzem.uzem) "
        "LEFT OUTER JOIN muszak ON (dolgozo.muszak = muszak.muszak) "
        "LEFT OUTER JOIN beosztas ON (dolgozo.beosztas = beosztas.beosztas)");
}

// The search text is shown as it was typed, not in the folded form used for the comparison. There
// is no default case, so a compiler can warn when a new mode is not handled; a value outside the
// enum gives an empty text.
QString Trpt_SzerszamDolgnal::label(SzerszamDolgnalMode mode, const QString& text)
{
    switch (mode) {
    case SzerszamDolgnalMode::OneHolder: return QStringLiteral("egy dolgozó");
    case SzerszamDolgnalMode::Shift: return QStringLiteral("egy műszak");
    case SzerszamDolgnalMode::Plant: return QStringLiteral("egy üzem");
    case SzerszamDolgnalMode::Position: return QStringLiteral("egy beosztas");
    case SzerszamDolgnalMode::All: return QStringLiteral("összes dolgozó");
    case SzerszamDolgnalMode::NameSearch: return QStringLiteral("szövegrészlet: ") + text;
    }
    return {};
}

Trpt_SzerszamDolgnal::Trpt_SzerszamDolgnal()
    : ReportDefinition(QStringLiteral("qrSzerszamDolgnal"))
{
    const double w = contentWidth();
    const QString n = numberFormat();
    AddTitle(pageHeader, QStringLiteral("Kiadott szerszámok"));
    AddPrintTime(pageHeader, 8);
    // Set per run, so the language file leaves it alone.
    pageHeader.addLabel(QRectF(0, 13, 100, 5), QString()).bold().named(QStringLiteral("QRLabelValasztas")).tag = 999;
    AddOwnerBlock(*this, pageHeader, OwnerAddressForm::B);
    pageHeader.addLine(QPointF(0, 20), QPointF(w, 20), 0.3);
    pageHeader.height = 21;

    // Used by the group's column heads and the detail fields alike, with a gap of 1 between
    // columns: 100 + 41 = 141, and the next starts at 142.
    const double x[] = {0, 32, 100, 142, 168};
    const double cw[] = {31, 67, 41, 25, 22};
    Group& g = addGroup(QStringLiteral("dolgozo"));
    g.header.addField(QRectF(0, 1, 120, 7), QStringLiteral("dolgozo_nev")).bold().size(12)
        .named(QStringLiteral("QRDBDolgozoNev"));
    g.header.addField(QRectF(122, 2, w - 122, 5), QStringLiteral("dolgozo_azon")).right()
        .named(QStringLiteral("QRDBDolgozoAzon"));
    // The line of plant, shift and position runs from 8.5 to 13, just above the column heads at
    // 14.
    const double y = 8.5;
    g.header.addLabel(QRectF(0, y, 12, 4.5), QStringLiteral("üzem")).size(8);
    g.header.addField(QRectF(12, y, 50, 4.5), QStringLiteral("uzem_nev")).named(QStringLiteral("QRDBUzemNev"));
    g.header.addLabel(QRectF(64, y, 14, 4.5), QStringLiteral("műszak")).size(8);
    g.header.addField(QRectF(78, y, 45, 4.5), QStringLiteral("muszak_nev")).named(QStringLiteral("QRDBMuszakNev"));
    g.header.addLabel(QRectF(125, y, 17, 4.5), QStringLiteral("beosztás")).size(8);
    g.header.addField(QRectF(142, y, w - 142, 4.5), QStringLiteral("beosztas_nev"))
        .named(QStringLiteral("QRDBBeosztasNev"));
    g.header.height = 1;
    AddColumnHeads(g.header, 14,
                   {{x[0], cw[0], QStringLiteral("cikkszám")},
                    {x[1], cw[1], QStringLiteral("megnevezés")},
                    {x[2], cw[2], QStringLiteral("gyártási szám(ok)")},
                    {x[3], cw[3], QStringLiteral("köv.bevizsgálás")},
                    {x[4], cw[4], QStringLiteral("mennyiség"), true}},
                   w, false);
    // Nothing is printed in the footer; its height only separates one holder from the next.
    g.footer.height = 3;

    detail.height = 5;
    detail.canGrow = true;
    detail.addField(QRectF(x[0], 0.3, cw[0], 4.5), QStringLiteral("cikkszam")).named(QStringLiteral("QRDBCikkszam")).wrap();
    detail.addField(QRectF(x[1], 0.3, cw[1], 4.5), QStringLiteral("cikkszam_nev")).named(QStringLiteral("QRDBNev")).wrap();
    detail.addField(QRectF(x[2], 0.3, cw[2], 4.5), QStringLiteral("gysz")).named(QStringLiteral("QRDBGysz")).wrap();
    detail.addField(QRectF(x[3], 0.3, cw[3], 4.5), QStringLiteral("dat_kellbevizsg"))
        .named(QStringLiteral("QRDBKellBevizsg"));
    detail.addField(QRectF(x[4], 0.3, cw[4], 4.5), QStringLiteral("db"), n).right().bold().named(QStringLiteral("QRDBDb"));
    // The note starts at 5, right at the bottom of the nominal row, so it needs the band to grow.
    // It spans from the name column to the right edge.
    detail.addField(QRectF(x[1], 5, w - x[1], 4), QStringLiteral("megjegyzes")).size(8).italic().wrap()
        .named(QStringLiteral("QRDBMegjegyzes"));

    AddCommonPageFooter(*this);
}

// Can be called after construction only, since it fills in the label that the constructor creates.
// The modes that filter by a number share the placeholder :pszam, so one binding serves them and
// each adds just its own column to the condition.
void Trpt_SzerszamDolgnal::select(SzerszamDolgnalMode mode, int number, const QString& text)
{
    // Applies in each mode, so deleted holders stay off even when one is asked for by number.
    QString where = QStringLiteral("WHERE (dolgozo.torolve = False)");
    switch (mode) {
    case SzerszamDolgnalMode::OneHolder:
        where += QStringLiteral(" AND (dolgozo_cikkszam.dolgozo = :pszam)");
        break;
    case SzerszamDolgnalMode::Shift:
        where += QStringLiteral(" AND (dolgozo.muszak = :pszam)");
        break;
    case SzerszamDolgnalMode::Plant:
        where += QStringLiteral(" AND (dolgozo.uzem = :pszam)");
        break;
    case SzerszamDolgnalMode::Position:
        where += QStringLiteral(" AND (dolgozo.beosztas = :pszam)");
        break;
    case SzerszamDolgnalMode::All:
        break;
    // The search is on item names, not on holders: a holder appears if at least one held item
    // matches, and only with the matching items.
    case SzerszamDolgnalMode::NameSearch:
        // The word comes folded by the text input; the names are folded
        // alike, so an accent typed or left off finds the same items.
        where += QStringLiteral(" AND (") + SqlKeyText(QStringLiteral("cikkszam.cikkszam_nev")) + QStringLiteral(" LIKE ")
            + SqlLikeContains(NormalizeKeyText(text)) + QLatin1Char(')');
        break;
    }
    // Name first gives an alphabetical list; the holder's number after it keeps the rows of two
    // people with the same name from mixing, which the group on dolgozo depends on.
    dataset().setSqlLines({baseSql(), where,
                           QStringLiteral("ORDER BY dolgozo.dolgozo_nev,dolgozo_cikkszam.dolgozo,dolgozo_cikkszam.cikkszam;")});
    dataset().setParam(QStringLiteral("pszam"), number);
    if (ReportElement* e = findElement(QStringLiteral("QRLabelValasztas")))
        e->text = label(mode, text);
}

// Hands the print flag on to ShowReport and returns its result unchanged.
bool PrintSzerszamDolgnal(SzerszamDolgnalMode mode, int number, bool print, const QString& text)
{
    Trpt_SzerszamDolgnal report;
    report.select(mode, number, text);
    return ShowReport(report, print);
}

void StartSzerszamDolgnal(SzerszamDolgnalMode mode)
{
    // Stays -1 unless a picker below sets it, so a negative number after the switch can mean that
    // nothing was chosen.
    int number = -1;
    QString text;
    switch (mode) {
    case SzerszamDolgnalMode::Shift:
        number = SelectMuszak();
        break;
    case SzerszamDolgnalMode::Plant:
        number = SelectUzem();
        break;
    case SzerszamDolgnalMode::Position:
        number = SelectBeosztas();
        break;
    case SzerszamDolgnalMode::NameSearch:
        // A false result ends the command here, before any report is built.
        if (!InputText(QStringLiteral("Keresendő szövegrészlet"), QStringLiteral("Add meg a szövegrészletet"), text,
                       QChar(), false))
            return;
        break;
    case SzerszamDolgnalMode::OneHolder:
    case SzerszamDolgnalMode::All:
        break;
    }
    // The modes are named because a negative number is a cancelled choice only where a picker was
    // shown. Testing the number alone would also stop All and NameSearch, which leave it at -1.
    if ((mode == SzerszamDolgnalMode::Shift || mode == SzerszamDolgnalMode::Plant
         || mode == SzerszamDolgnalMode::Position)
        && number < 0)
        return;
    PrintSzerszamDolgnal(mode, number, false, text);
}
