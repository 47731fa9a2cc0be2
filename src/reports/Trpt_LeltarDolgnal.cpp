/*
 * Builds and runs the count sheet for goods out with workers and groups. The query gives one row
 * per holding, ordered so that a holder's rows follow one another, and the group on the holder's
 * number turns each run of rows into its own page. A calculated column fetches the serial numbers
 * of tracked items with a separate query for each such row. The heading and signature places come
 * from the store count sheet, which keeps the two forms alike.
 */
#include "reports/Trpt_LeltarDolgnal.h"

#include "base/ValueHelpers.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRun.h"
#include "reports/Trpt_Leltar.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

#include <QHash>

#include <memory>

namespace {
const QString kQuantity = QStringLiteral("### ### ##0");

// Decides both the captions and the values of the two variable lines in the group header, so a
// caption and its value cannot follow different tests.
bool isGroup(const ReportContext& c)
{
    return IsFlagI(c.value(QStringLiteral("csoport")));
}
}

// The item and holder are bound as parameters, so the item number needs no quoting. With no
// matching rows the result is an empty string, and a single serial number comes back without a
// separator.
QString HeldSerialNumbers(const QString& cikkszam, int holder)
{
    QSqlQuery q = RunSql(QStringLiteral("SELECT gysz FROM gysz WHERE (cikkszam=?) AND (dolgozo=?);"), {cikkszam, holder});
    QStringList list;
    while (q.next())
        list << ValueToText(q.value(0));
    return list.join(QStringLiteral("; "));
}

// Only the holder's deleted flag is tested, so a holding of a deleted item is still listed for
// counting. A holding whose holder row does not exist drops out, because its flag is null after
// the left join. Sorting by name and then by number keeps two holders with the same name apart; by
// name alone their rows could mix and the group would break repeatedly.
QStringList Trpt_LeltarDolgnal::statement(bool oneHolder)
{
    return {QStringLiteral("SELECT dolgozo_cikkszam.dolgozo, dolgozo.dolgozo_nev, dolgozo.dolgozo_azon, dolgozo.felelos, "
                           "dolgozo.ktgh, dolgozo.csoport, dolgozo.muszak, dolgozo.uzem, dolgozo.beosztas, uzem.uzem_nev, "
                           "muszak.muszak_nev, beosztas.beosztas_nev, dolgozo_cikkszam.cikkszam, cikkszam.cikkszam_nev, "
                           "cikkszam.megjegyzes, dolgozo_cikkszam.db, dolgozo_cikkszam.gysz, cikkszam.mert, cikkszam.vangysz"),
            QStringLiteral("FROM dolgozo_cikkszam LEFT OUTER JOIN dolgozo ON (dolgozo_cikkszam.dolgozo = dolgozo.dolgozo) "
                           "LEFT OUTER JOIN cikkszam ON (dolgozo_cikkszam.cikkszam = cikkszam.cikkszam) "
                           "LEFT OUTER JOIN uzem ON (dolgozo.uzem = uzem.uzem) "
                           "LEFT OUTER JOIN muszak ON (dolgozo.muszak = muszak.muszak) "
                           "LEFT OUTER JOIN beosztas ON (dolgozo.beosztas = beosztas.beosztas)"),
            oneHolder ? QStringLiteral("WHERE (dolgozo.torolve = False) AND (dolgozo_cikkszam.dolgozo = :pdolgozo)")
                      : QStringLiteral("WHERE dolgozo.torolve = False"),
            QStringLiteral("ORDER BY dolgozo.dolgozo_nev,dolgozo_cikkszam.dolgozo, dolgozo_cikkszam.cikkszam;")};
}

Trpt_LeltarDolgnal::Trpt_LeltarDolgnal(int holder)
    : ReportDefinition(QStringLiteral("qrLeltarDolgnal"))
{
    dataset().setSqlLines(statement(holder != -1));
    // The placeholder exists only in the one-holder statement, so it is bound under the same test
    // that chose that statement.
    if (holder != -1)
        dataset().setParam(QStringLiteral("pdolgozo"), holder);
    // Read once per row: the layout asks for a row more than once.
    auto serials = std::make_shared<QHash<int, QString>>();
    // The lambda holds a shared pointer, so copies of it use one cache and it can insert without
    // being mutable. The key is the row number alone, which ties the cache to one result set:
    // different data needs a new report object, as PrintLeltarDolgnal creates on each call.
    addCalculated(QStringLiteral("gyszlista"), [serials](const QueryModel& data, int row) -> QVariant {
        auto it = serials->constFind(row);
        if (it != serials->constEnd())
            return *it;
        QString text;
        if (IsFlagI(data.value(row, QStringLiteral("vangysz"))))
            text = HeldSerialNumbers(ValueToText(data.value(row, QStringLiteral("cikkszam"))),
                                     ValueToInt(data.value(row, QStringLiteral("dolgozo"))));
        // Empty texts are stored too, so a tracked item without serial numbers is not queried
        // again.
        serials->insert(row, text);
        return text;
    });
    const double w = contentWidth();

    pageHeader.height = AddCountSheetHeading(*this, OwnerAddressForm::B) + 1;

    // A page per holder: name and identifier, then plant, shift and
    // position for a worker, plant, cost centre and responsible for a group.
    Group& g = addGroup(QStringLiteral("dolgozo"));
    g.newPage = true;
    ReportBand& gh = g.header;
    gh.addField(QRectF(0, 1, 120, 8), QStringLiteral("dolgozo_nev")).size(14).bold().named(QStringLiteral("QRDBDolgozoNev"));
    gh.addField(QRectF(125, 2, 65, 6), QStringLiteral("dolgozo_azon")).size(11).named(QStringLiteral("QRDBDolgozoAzon"));
    gh.addLabel(QRectF(0, 10, 25, 5), QStringLiteral("üzem")).named(QStringLiteral("QRLabelUzem"));
    gh.addField(QRectF(26, 10, 90, 5), QStringLiteral("uzem_nev")).bold().named(QStringLiteral("QRDBUzemNev"));
    // The caption is an expression because it changes from one holder to the next: a group shows
    // its cost centre here, a worker the shift. The value beside it makes the same choice.
    gh.addExpression(QRectF(0, 15, 25, 5), [](const ReportContext& c) {
        return isGroup(c) ? QStringLiteral("Költséghely") : QStringLiteral("Műszak");
    }).named(QStringLiteral("QRLabelMasodik"));
    gh.addExpression(QRectF(26, 15, 90, 5), [](const ReportContext& c) {
        return c.text(isGroup(c) ? QStringLiteral("ktgh") : QStringLiteral("muszak_nev"));
    }).bold().named(QStringLiteral("QRExprMasodik"));
    gh.addExpression(QRectF(0, 20, 25, 5), [](const ReportContext& c) {
        return isGroup(c) ? QStringLiteral("Felelős") : QStringLiteral("Beosztás");
    }).named(QStringLiteral("QRLabelHarmadik"));
    gh.addExpression(QRectF(26, 20, 90, 5), [](const ReportContext& c) {
        return c.text(isGroup(c) ? QStringLiteral("felelos") : QStringLiteral("beosztas_nev"));
    }).bold().named(QStringLiteral("QRExprHarmadik"));
    // The last holder line ends at 25, so the column heads start at 27, the rule lies at 32.5 and
    // the header is 34 high.
    const double th = 27;
    gh.addLabel(QRectF(0, th, 35, 5), QStringLiteral("cikkszám")).bold();
    gh.addLabel(QRectF(36, th, 80, 5), QStringLiteral("megnevezés")).bold();
    gh.addLabel(QRectF(117, th, 13, 5), QStringLiteral("m.e.")).bold();
    gh.addLabel(QRectF(131, th, 22, 5), QStringLiteral("mennyiség")).bold().right();
    gh.addLabel(QRectF(156, th, 34, 5), QStringLiteral("felvéve")).bold().center();
    gh.addLine(QPointF(0, th + 5.5), QPointF(w, th + 5.5), 0.3);
    gh.height = th + 7;

    // Three lines fit in the nominal 14: item and quantity from 1, the serial list and the dots
    // from 5.5, the holding's own gysz text from 10. The dotted rule at 13.8 closes the row.
    detail.height = 14;
    detail.canGrow = true;
    detail.addField(QRectF(0, 1, 35, 4.5), QStringLiteral("cikkszam")).wrap();
    detail.addField(QRectF(36, 1, 80, 4.5), QStringLiteral("cikkszam_nev")).bold().wrap();
    detail.addField(QRectF(117, 1, 13, 4.5), QStringLiteral("mert"));
    detail.addField(QRectF(131, 1, 22, 4.5), QStringLiteral("db"), kQuantity).right().bold();
    detail.addLabel(QRectF(0, 5.5, 12, 4.5), QStringLiteral("gy.sz.")).size(8);
    detail.addField(QRectF(13, 5.5, 140, 4.5), QStringLiteral("gyszlista")).size(8).wrap()
        .named(QStringLiteral("QRExprGysz"));
    detail.addLabel(QRectF(156, 5.5, 34, 4.5), QStringLiteral("..............................")).center();
    detail.addField(QRectF(13, 10, 140, 4), QStringLiteral("gysz")).size(7).wrap().named(QStringLiteral("QRDBGysz"));
    detail.addLine(QPointF(0, 13.8), QPointF(w, 13.8), 0.1, ReportLineStyle::Dotted);

    AddCommonPageFooter(*this, AddCountSheetSignatures(*this));
}

void PrintLeltarDolgnal(int holder)
{
    Trpt_LeltarDolgnal report(holder);
    RunReport(report);
}
