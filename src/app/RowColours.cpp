/*
 * Turns the state of a list row into its three colours, and words the inspection notice of a store
 * row. The overloads taking a model read the fields, convert them and hand plain values to the
 * overloads that hold the rules, so the rules can be used without a query. Today's date and the
 * settings record are read at each call, so the same row may change colour from one day to the
 * next.
 */
#include "app/RowColours.h"

#include "base/HuFormat.h"
#include "base/TBeall.h"
#include "masterdata/Bevizsgalas.h"
#include "store/QueryModel.h"

#include <QDate>
#include "base/ValueHelpers.h"

namespace RowColours {
namespace {

const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kPaleBlue(0xE6, 0xF2, 0xFF);
const QColor kPaleRed(0xFF, 0xEC, 0xEC);
const QColor kPaleGreen(0xD9, 0xFF, 0xEC);
const QColor kPaleViolet(0xFF, 0xE1, 0xFF);

}

RowStyle storeRow(const StoreRow& row)
{
    // Each matching rule replaces the whole style, never a part of it, so the order of the tests
    // is the ranking. A consumable with keszlet 2 and minkeszlet 5 turns from blue to green, and
    // to the overdue colours if its inspection is past.
    RowStyle s;
    if (row.fogyo)
        s = {kBlue, kPaleBlue, kAqua};
    // Negative stock is tested first because -1 with a minimum of 0 would also pass the test
    // below.
    if (row.keszlet < 0)
        s = {kRed, kPaleRed, kYellow};
    else if (row.keszlet < row.minkeszlet)
        s = {kGreen, kPaleGreen, kYellow};
    if (row.figyelmeztet)
        s = {kNavy, kPaleViolet, kAqua};
    if (row.inspectionDueSoon)
        s = dueSoonStyle();
    if (row.inspectionOverdue)
        s = overdueStyle();
    return s;
}

RowStyle storeRow(const QueryModel& model, int row)
{
    if (IsNullValue(model.value(row, QStringLiteral("cikkszam"))))
        return {};
    StoreRow r;
    r.fogyo = ValueToBool(model.value(row, QStringLiteral("fogyo")));
    r.keszlet = ValueToFloat(model.value(row, QStringLiteral("keszlet")));
    r.minkeszlet = ValueToFloat(model.value(row, QStringLiteral("minkeszlet")));
    r.figyelmeztet = IsFlagI(model.value(row, QStringLiteral("figyelmeztet")));
    const Inspection::Due due = Inspection::DueState(IsFlagI(model.value(row, QStringLiteral("kellbevizsg"))),
                                                     Inspection::DateOf(model.value(row, QStringLiteral("dat_kellbevizsg"))),
                                                     QDate::currentDate(), Beall().bevizsgNap);
    r.inspectionOverdue = due == Inspection::Due::Overdue;
    r.inspectionDueSoon = due == Inspection::Due::Soon;
    return storeRow(r);
}

QString InspectionStatusText(const QueryModel& model, int row)
{
    // Taken once, so the state and the number of days rest on the same date.
    const QDate today = QDate::currentDate();
    const QDate due = Inspection::DateOf(model.value(row, QStringLiteral("dat_kellbevizsg")));
    const Inspection::Finding f = Inspection::FindingFor(QString(), QString(),
                                                         IsFlagI(model.value(row, QStringLiteral("kellbevizsg"))), due,
                                                         today, Beall().bevizsgNap);
    if (f.state == Inspection::Due::None)
        return {};
    QString when;
    if (f.state == Inspection::Due::Overdue)
        when = QStringLiteral("%1 napja lejárt").arg(f.days);
    else
        when = f.days == 0 ? QStringLiteral("ma") : QStringLiteral("%1 nap múlva").arg(f.days);
    return QStringLiteral("bevizsgálás esedékes: %1 (%2)").arg(HuFormat::date(due), when);
}

RowStyle overdueStyle()
{
    const TBeall& b = Beall();
    return {QColor(b.overdueText), QColor(b.overdueBackground), QColor(b.overdueSelected)};
}

RowStyle dueSoonStyle()
{
    const TBeall& b = Beall();
    return {QColor(b.dueSoonText), QColor(b.dueSoonBackground), QColor(b.dueSoonSelected)};
}

RowStyle holdingRow(const QueryModel& model, int row)
{
    // With 0 warning days and only Overdue tested, a holding gets no colour for an inspection that
    // is merely near.
    const Inspection::Due due = Inspection::DueState(IsFlagI(model.value(row, QStringLiteral("kellbevizsg"))),
                                                     Inspection::DateOf(model.value(row, QStringLiteral("dat_kellbevizsg"))),
                                                     QDate::currentDate(), 0);
    if (due == Inspection::Due::Overdue)
        return {kRed, QColor(), kYellow};
    return {};
}

RowStyle movementRow(const QVariant& posted, const QString& type)
{
    // Must precede the posted test, which knows just two answers and could not tell a missing flag
    // from an unposted document.
    if (IsNullValue(posted) || posted.toString().isEmpty())
        return {};
    if (!ValueToBool(posted))
        return {kSilver, QColor(), kGrey};
    // Types are matched exactly, capitals included; any other type of a posted document keeps the
    // ordinary colours.
    if (type == QLatin1String("B"))
        return {kNavy, kPaleBlue, kYellow};
    if (type == QLatin1String("C"))
        return {kGreen, kPaleGreen, kAqua};
    if (type == QLatin1String("K"))
        return {kBlack, QColor(), kWhite};
    if (type == QLatin1String("S"))
        return {kRed, kPaleRed, kYellow};
    if (type == QLatin1String("V"))
        return {kBlue, kPaleViolet, kAqua};
    return {};
}

RowStyle movementRow(const QueryModel& model, int row)
{
    return movementRow(model.value(row, QStringLiteral("konyvelve")), model.value(row, QStringLiteral("prntip")).toString());
}

}
