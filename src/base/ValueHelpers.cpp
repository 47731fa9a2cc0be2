/*
 * Turns database values into text, numbers, flags and fixed-width columns. The readers test
 * IsNullValue first and hand back the caller's fallback for a null, then branch on the stored
 * type, because text, dates and doubles need their own conversion. FixedWidthText builds on
 * ValueToText, which in turn leaves moments to MomentText.
 */
#include "base/ValueHelpers.h"

#include <QDate>
#include <QDateTime>

namespace {
const QDate kDayZero(1899, 12, 30);
}

bool IsNullValue(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

QString MomentText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString ValueToText(const QVariant& value, const QString& fallback)
{
    if (IsNullValue(value))
        return fallback;
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Whole numbers lose their fraction and exponent: 12.0 reads "12". Others take 15
        // significant digits, which hides binary residue, so 0.1 + 0.2 reads "0.3".
        if (d == qint64(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    // A moment read from the server reads as the folder keeps it.
    if (value.typeId() == QMetaType::QDateTime)
        return MomentText(value.toDateTime());
    return value.toString();
}

int ValueToInt(const QVariant& value, int fallback)
{
    if (IsNullValue(value))
        return fallback;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Text is parsed as a double first, so "12.7" gives 12, cut toward zero, where an integer
        // parse would fail.
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok ? int(d) : fallback;
    }
    return int(value.toLongLong());
}

double ValueToFloat(const QVariant& value, double fallback)
{
    if (IsNullValue(value))
        return fallback;
    if (value.typeId() == QMetaType::QDate)
        return double(kDayZero.daysTo(value.toDate()));
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // The time is added as a fraction of the 86400000 milliseconds of a day: noon on
        // 1900-01-01 gives 2.5.
        return double(kDayZero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : fallback;
}

bool ValueToBool(const QVariant& value, bool fallback)
{
    if (IsNullValue(value))
        return fallback;
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        // The words match in any case, the letters only as capitals: "i" goes on to the number
        // test and gives the fallback. Blank text is false whatever the fallback.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("I"))
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("N") || s.isEmpty())
            return false;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok ? d != 0 : fallback;
    }
    return value.toBool();
}

QString FixedWidthText(const QVariant& value, int width)
{
    if (IsNullValue(value))
        return QString(width, QLatin1Char(' '));
    // left() must cut first, since leftJustified only pads: at width 5 "abcdefg" gives "abcde" and
    // "ab" gains three blanks.
    return ValueToText(value).left(width).leftJustified(width, QLatin1Char(' '));
}

QString FlagToIN(bool flag)
{
    return flag ? QStringLiteral("I") : QStringLiteral("N");
}

bool IsFlagI(const QString& text)
{
    return text == QLatin1String("I");
}
