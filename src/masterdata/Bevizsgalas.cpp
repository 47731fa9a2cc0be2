/*
 * Reads the inspection rules, words the notices about due devices and records inspections.
 * FindingFor turns an item's dates into a state and a day count, and FindingText makes the message
 * from them. RecordAsked is the interactive path: it reads the item, asks for whatever is missing,
 * and calls Record only when every answer has passed its check.
 */
#include "masterdata/Bevizsgalas.h"

#include "base/HuFormat.h"
#include "base/Prompter.h"
#include "base/ValueHelpers.h"
#include "store/SqlHelpers.h"

#include <QDateTime>
#include <QSqlQuery>

namespace Inspection {

// Only the row with the lowest az counts. Without a row the defaults of Rules stand, no refusal
// and 14 days; a negative period is taken as 0.
Rules ReadRules(QSqlDatabase db)
{
    Rules r;
    QSqlQuery q = RunSql(QStringLiteral("SELECT bevizsg_tilt, bevizsg_nap FROM beallit ORDER BY az"), {}, db);
    if (q.next()) {
        r.refuseOverdue = IsFlagI(q.value(0));
        // An empty period (a row written before the field had a value)
        // announces as a new store does.
        if (!IsNullValue(q.value(1)))
            r.warningDays = qMax(0, ValueToInt(q.value(1)));
    }
    return r;
}

// The day count is positive in both directions: with today the 10th, an overdue date of the 7th
// gives 3 and a coming one of the 15th gives 5. In other states it stays 0.
Finding FindingFor(const QString& item, const QString& name, bool needsInspection, const QDate& due,
                   const QDate& today, int warningDays)
{
    Finding f{item, name, due, DueState(needsInspection, due, today, warningDays), 0};
    if (f.state == Due::Overdue)
        f.days = int(due.daysTo(today));
    else if (f.state == Due::Soon)
        f.days = int(today.daysTo(due));
    return f;
}

QString FindingText(const Finding& f)
{
    const QString item = f.item + (f.name.isEmpty() ? QString() : QStringLiteral(" ") + f.name);
    const QString date = HuFormat::date(f.due);
    // The three texts go in with one arg call, so a percent sign and digit inside an item name are
    // not taken for a placeholder.
    if (f.state == Due::Overdue)
        return QStringLiteral("Lejárt bevizsgálás: %1\r\nesedékes volt: %2 (%3 napja lejárt)")
            .arg(item, date, QString::number(f.days));
    if (f.state == Due::Soon) {
        const QString when = f.days == 0 ? QStringLiteral("ma") : QStringLiteral("%1 nap múlva").arg(f.days);
        return QStringLiteral("Hamarosan esedékes bevizsgálás: %1\r\nesedékes: %2 (%3)").arg(item, date, when);
    }
    return {};
}

// An unknown item matches no row and raises no error, so RecordAsked looks the item up first.
void Record(const QString& item, const QDate& day, int months, QSqlDatabase db)
{
    RunSql(QStringLiteral("UPDATE cikkszam SET dat_bevizsg=?, dat_kellbevizsg=? WHERE cikkszam=?"),
           {DateValue(day), DateValue(NextDueDate(day, months)), item}, db);
}

ItemInspection ReadItemInspection(const QString& item, QSqlDatabase db)
{
    ItemInspection r;
    QSqlQuery q = RunSql(QStringLiteral("SELECT kellbevizsg, bevizsg_honap, cikkszam_nev FROM cikkszam WHERE cikkszam=?"),
                         {item}, db);
    if (q.next()) {
        r.found = true;
        r.needsInspection = IsFlagI(q.value(0));
        r.months = qMax(0, ValueToInt(q.value(1)));
        r.name = ValueToText(q.value(2));
    }
    return r;
}

bool RecordAsked(const QString& item, bool askDay, QSqlDatabase db)
{
    const ItemInspection it = ReadItemInspection(item, db);
    if (!it.found)
        return false;
    if (!it.needsInspection) {
        ShowError(QStringLiteral("A(z) %1 cikknél nincs bevizsgálás beállítva.").arg(item));
        return false;
    }
    const QString caption = QStringLiteral("Bevizsgálva");
    const QDate today = QDate::currentDate();
    QDate day = today;
    if (askDay) {
        QString text = HuFormat::date(today);
        if (!InputMaskedText(caption, QStringLiteral("A bevizsgálás napja (éééé.hh.nn)"), QStringLiteral("9999.99.99"), text))
            return false;
        day = HuFormat::parseDate(text);
        if (!day.isValid()) {
            ShowError(QStringLiteral("Hibás dátum: ") + text);
            return false;
        }
        if (day > today) {
            ShowError(QStringLiteral("A bevizsgálás napja nem lehet későbbi a mai napnál."));
            return false;
        }
    }
    // An interval asked for here serves this one due date; Record does not write it to
    // bevizsg_honap, so the next inspection asks again.
    int months = it.months;
    if (months <= 0) {
        QString text = QStringLiteral("12");
        if (!InputMaskedText(caption, QStringLiteral("Bevizsgálási időköz (hónap)"), QStringLiteral("900"), text))
            return false;
        months = text.trimmed().toInt();
        if (months <= 0) {
            ShowError(QStringLiteral("A bevizsgálási időköz legalább 1 hónap."));
            return false;
        }
    }
    Record(item, day, months, db);
    return true;
}

// The limit is inclusive: with today the 1st and 14 days, dates up to the 15th match, and so do
// those already past.
QString DueFilterCondition(const QDate& today, int warningDays)
{
    return QStringLiteral("(torolve=False) AND (kellbevizsg='I') AND ((dat_kellbevizsg IS NULL) OR (dat_kellbevizsg<=%1))")
        .arg(SqlDateLiteral(today.addDays(warningDays)));
}

}
