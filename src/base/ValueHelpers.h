#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Null-aware reading of database values and the "I"/"N" flag convention.

QString ValueToText(const QVariant& value, const QString& fallback = QString());
// A moment (a day with its time) as the store keeps it: "yyyy-MM-dd HH:mm:ss".
QString MomentText(const QDateTime& moment);
int ValueToInt(const QVariant& value, int fallback = 0);
// A date gives its day number as the desks' spreadsheets count days
// (day 0 is 1899-12-30).
double ValueToFloat(const QVariant& value, double fallback = 0);
bool ValueToBool(const QVariant& value, bool fallback = false);
// Exactly width characters: blanks for null, else cut or padded on the right.
QString FixedWidthText(const QVariant& value, int width);
QString FlagToIN(bool flag);
// A flag is set only when it holds exactly "I".
bool IsFlagI(const QString& text);
inline bool IsFlagI(const QVariant& value) { return IsFlagI(value.toString()); }

template <typename T>
T ChooseValue(bool condition, const T& value1, const T& value2)
{
    return condition ? value1 : value2;
}

bool IsNullValue(const QVariant& value);
