#pragma once

#include <QDate>
#include <QString>
#include <QList>
#include <QVariant>

#include <optional>
#include <utility>

// Numbers and dates as a Hungarian desk shows them, whatever the machine's
// locale: blanks between thousands, decimal comma, dates yyyy.mm.dd.
namespace HuFormat {

// Formats with a display pattern of the kind the lists and reports use:
// "### ### ##0" (grouped whole number), "### ### ##0.0" (grouped with
// decimals), "00000" (zero padded), "0.00" and the like. A pattern with a
// blank groups the integer part by thousands with blanks.
QString number(double value, const QString& pattern = QStringLiteral("### ### ##0"));
QString grouped(qint64 value);
QString date(const QDate& d);
// A database value in its display form: dates yyyy.mm.dd, numbers grouped
// when a pattern is given, text unchanged, null as empty.
QString value(const QVariant& v, const QString& pattern = QString());
// A number as typed at the desk: blanks of any kind between thousands, a
// decimal comma (or point), a sign in front. Whole when it has no decimal
// mark; Fraction when it has one (value holds it); Invalid for anything
// else (two marks, a lone sign, letters); Empty for blank text.
enum class NumberKind { Empty, Whole, Fraction, Invalid };
NumberKind readNumber(const QString& text, double* value = nullptr);

// The whole numbers n >= 0 whose text in the pattern (one without decimals,
// or empty for plain digits) begins with prefix, as ascending stretches
// [first, last]: a search of a number column through its index instead of
// writing out every value. Empty when no such number exists; nullopt when
// the texts cannot be so described (decimals, a minus sign).
using NumberStretches = QList<std::pair<qint64, qint64>>;
std::optional<NumberStretches> numbersShownWith(const QString& prefix, const QString& pattern);
// Reads a date written yyyy.mm.dd, yyyy-mm-dd or yyyy.mm.dd. (with a final dot).
QDate parseDate(const QString& text);
// A date as a keeper types it: yyyy.mm.dd with or without the final dot,
// blanks after the dots ("2027. 01. 10."), one-digit month and day, "-" or
// "/" for the dots, or the eight digits alone. Invalid for anything else.
QDate readTypedDate(const QString& text);

}
