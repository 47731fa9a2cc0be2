#pragma once

#include <QDate>
#include <QVariant>

// When a device's periodic inspection is due, told without the database:
// the lists of every layer paint by it.
namespace Inspection {

enum class Due { None, Soon, Overdue };

// Overdue: the due date lies before today. Soon: due today or within the
// warning days. Nothing for an item without inspection or without a date.
Due DueState(bool needsInspection, const QDate& due, const QDate& today, int warningDays);

// A date field as read from either engine (ISO text or a date); invalid
// when empty.
QDate DateOf(const QVariant& v);

// The next due date: the inspection day moved on by the interval in whole
// months; a day the month lacks becomes its last day (31 January + 1 month
// is 28 or 29 February).
QDate NextDueDate(const QDate& inspected, int months);

}
