#pragma once

#include <QDate>
#include <QPair>

// The period picker's quick buttons: "Utolsó három nap", "Utolsó hét",
// "Utolsó hónap", each ending today.
enum class QuickPeriod { LastThreeDays, LastWeek, LastMonth };
QPair<QDate, QDate> QuickPeriodRange(QuickPeriod which, const QDate& today = QDate::currentDate());

// The usual preset of the report callers: from the same day one calendar
// month back to today.
QPair<QDate, QDate> LastMonthPeriod(const QDate& today = QDate::currentDate());

// The period picker (Tfrm_Idoszak) on the given days: true with both days
// on "OK"; "Mégsem" leaves them unchanged.
bool SelectPeriod(QDate& first, QDate& last);
