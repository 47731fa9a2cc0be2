#include "base/BevizsgEsedekes.h"

#include "base/HuFormat.h"
#include "base/ValueHelpers.h"

#include <QDateTime>

namespace Inspection {

Due DueState(bool needsInspection, const QDate& due, const QDate& today, int warningDays)
{
    if (!needsInspection || !due.isValid())
        return Due::None;
    if (due < today)
        return Due::Overdue;
    if (due <= today.addDays(warningDays))
        return Due::Soon;
    return Due::None;
}

QDate DateOf(const QVariant& v)
{
    if (IsNullValue(v))
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return HuFormat::parseDate(v.toString().left(10));
}

QDate NextDueDate(const QDate& inspected, int months)
{
    // QDate::addMonths keeps the day where the month has it and takes the
    // month's last day where it has not.
    return inspected.addMonths(months);
}

}
