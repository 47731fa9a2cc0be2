/*
 * Lays out the printed login log. The constructor sets the query, adds two calculated columns that
 * turn stored values into display text, and then places the header and detail bands. Detail fields
 * refer to columns by name, including the calculated ones.
 */
#include "users/TqrNaplo.h"

#include "base/ValueHelpers.h"
#include "reports/ReportFrame.h"
#include "store/QueryModel.h"

QString TqrNaplo::dataSql()
{
    return QStringLiteral("SELECT * FROM naplo\nORDER BY datum;");
}

QString TqrNaplo::shownMoment(const QString& stored)
{
    QString s = stored;
    // The length test comes first because at() must not be called beyond the end; text without
    // dashes at positions 4 and 7 is returned unchanged.
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        s[4] = QLatin1Char('.');
        s[7] = QLatin1Char('.');
    }
    return s;
}

TqrNaplo::TqrNaplo()
    : ReportDefinition(QStringLiteral("qrNaplo"), QStringLiteral("Belépési napló"))
{
    dataset().setSql(dataSql());
    addCalculated(QStringLiteral("sikeres_szoveg"), [](const QueryModel& data, int row) -> QVariant {
        return IsFlagI(data.value(row, QStringLiteral("sikeres"))) ? QStringLiteral("Igen") : QStringLiteral("Nem");
    });
    addCalculated(QStringLiteral("datum_ido"), [](const QueryModel& data, int row) -> QVariant {
        return shownMoment(ValueToText(data.value(row, QStringLiteral("datum"))));
    });
    const double w = contentWidth();

    const double ownerHeight = AddOwnerBlock(*this, pageHeader, OwnerAddressForm::B);
    pageHeader.addLabel(QRectF(0, 0, 90, 8), title()).size(14).bold().named(QStringLiteral("QRLabelCim"));
    // The column titles start below the taller of the owner block and the 12-unit title area. An
    // owner block of 10 gives th = 14, the rule at 19.5 and a band height of 21.
    const double th = qMax(ownerHeight, 12.0) + 2;
    pageHeader.addLabel(QRectF(0, th, 60, 5), QStringLiteral("felhasználó")).bold().named(QStringLiteral("QRLabelFelhasznalo"));
    pageHeader.addLabel(QRectF(65, th, 50, 5), QStringLiteral("dátum")).bold().named(QStringLiteral("QRLabelDatum"));
    pageHeader.addLabel(QRectF(120, th, 30, 5), QStringLiteral("sikeres")).bold().named(QStringLiteral("QRLabelSikeres"));
    pageHeader.addLine(QPointF(0, th + 5.5), QPointF(w, th + 5.5), 0.3);
    pageHeader.height = th + 7;

    detail.height = 5;
    // The left edges 0, 65 and 120 and the widths repeat those of the header labels and must be
    // changed together with them.
    detail.addField(QRectF(0, 0.5, 60, 4.5), QStringLiteral("felhasznalo")).named(QStringLiteral("QRDBFelhasznalo"));
    detail.addField(QRectF(65, 0.5, 50, 4.5), QStringLiteral("datum_ido")).named(QStringLiteral("QRDBDatum"));
    detail.addField(QRectF(120, 0.5, 30, 4.5), QStringLiteral("sikeres_szoveg")).named(QStringLiteral("QRDBSikeres"));

    AddCommonPageFooter(*this, 0);
}
