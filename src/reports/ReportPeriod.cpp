/*
 * Computes day ranges that end on a given day and passes a range to the installed output for
 * editing.
 */
#include "reports/ReportPeriod.h"

#include "reports/ReportOutput.h"

QPair<QDate, QDate> QuickPeriodRange(QuickPeriod which, const QDate& today)
{
    switch (which) {
    case QuickPeriod::LastThreeDays:
        return {today.addDays(-3), today};
    case QuickPeriod::LastWeek:
        return {today.addDays(-7), today};
    case QuickPeriod::LastMonth:
        break;
    }
    // addMonths stops at the month's end: 31 March gives 28 or 29 February.
    return {today.addMonths(-1), today};
}

QPair<QDate, QDate> LastMonthPeriod(const QDate& today)
{
    return QuickPeriodRange(QuickPeriod::LastMonth, today);
}

bool SelectPeriod(QDate& first, QDate& last)
{
    // The picker works on copies, so a cancelled one cannot alter the caller's days.
    QDate a = first, b = last;
    if (!CurrentReportOutput()->choosePeriod(a, b))
        return false;
    first = a;
    last = b;
    return true;
}
