#include "base/HuFormat.h"

#include "base/ValueHelpers.h"

#include <cmath>

namespace HuFormat {

QString grouped(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    // Working from the right keeps the remaining positions valid: 1234567 becomes "1234 567", then
    // "1 234 567".
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, QLatin1Char(' '));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString number(double value, const QString& pattern)
{
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    // Each character after the dot counts as one decimal, whether "#" or "0". With "### ###
    // ##0.0", 1234.56 is rounded to 1234.6 and comes out as "1 234,6".
    const int decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    const bool group = intPart.contains(QLatin1Char(' ')) || intPart.contains(QLatin1Char(','));
    const int minDigits = int(intPart.count(QLatin1Char('0')));

    // Round half away from zero on the decimal text, as the desks' tools do.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    // The sign is decided after rounding, so -0.04 with "0.0" gives "0,0" and not "-0,0".
    const bool negative = value < 0 && rounded != 0;
    QString text = QString::number(rounded, 'f', decimals);
    QString whole = decimals > 0 ? text.left(text.indexOf(QLatin1Char('.'))) : text;
    const QString frac = decimals > 0 ? text.mid(text.indexOf(QLatin1Char('.')) + 1) : QString();
    if (whole.size() < minDigits)
        whole = whole.rightJustified(minDigits, QLatin1Char('0'));
    // A pattern without a zero before the dot drops a lone leading zero: 0.5 with "#.00" gives
    // ",50".
    if (minDigits == 0 && whole == QLatin1String("0") && decimals > 0)
        whole.clear();
    if (group)
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, QLatin1Char(' '));
    QString out = whole;
    if (decimals > 0)
        out += QLatin1Char(',') + frac;
    return negative ? QLatin1Char('-') + out : out;
}

std::optional<NumberStretches> numbersShownWith(const QString& prefix, const QString& pattern)
{
    if (pattern.contains(QLatin1Char('.')) || prefix.startsWith(QLatin1Char('-')))
        return std::nullopt;
    const bool group = pattern.contains(QLatin1Char(' ')) || pattern.contains(QLatin1Char(','));
    const int minDigits = qMax(1, int(pattern.count(QLatin1Char('0'))));
    NumberStretches out;
    qint64 power = 1; // 10^(width-1)
    for (int width = 1; width <= 18; ++width, power *= 10) {
        if (width < minDigits)
            continue;
        // The text of every number of this many digits (zero padded up to
        // minDigits): digits with a blank before each group of three.
        if (prefix.size() > width + (group ? (width - 1) / 3 : 0))
            continue;
        QString shape; // 'd' a digit, ' ' a blank
        for (int j = 0; j < width; ++j) {
            if (group && j > 0 && (width - j) % 3 == 0)
                shape += QLatin1Char(' ');
            shape += QLatin1Char('d');
        }
        qint64 digits = 0;
        int count = 0;
        bool fits = true;
        for (qsizetype i = 0; i < prefix.size() && fits; ++i) {
            const QChar c = prefix.at(i);
            if (shape.at(i) == QLatin1Char(' ')) {
                fits = c == QLatin1Char(' ');
            } else {
                fits = c >= QLatin1Char('0') && c <= QLatin1Char('9');
                digits = digits * 10 + (c.unicode() - '0');
                ++count;
            }
        }
        if (!fits)
            continue;
        qint64 scale = 1;
        for (int i = count; i < width; ++i)
            scale *= 10;
        const qint64 low = qMax(digits * scale, width == minDigits ? 0 : power);
        const qint64 high = qMin((digits + 1) * scale - 1, power * 10 - 1);
        if (low <= high)
            out.append({low, high});
    }
    return out;
}

QString date(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

NumberKind readNumber(const QString& text, double* value)
{
    QString t;
    for (QChar ch : text)
        if (!ch.isSpace())
            t.append(ch);
    if (t.isEmpty())
        return NumberKind::Empty;
    qsizetype i = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))
        ++i;
    qsizetype digits = 0;
    qsizetype marks = 0;
    for (qsizetype j = i; j < t.size(); ++j) {
        const QChar ch = t.at(j);
        if (ch == QLatin1Char(',') || ch == QLatin1Char('.')) {
            ++marks;
            t[j] = QLatin1Char('.');
        } else if (ch.unicode() >= '0' && ch.unicode() <= '9') {
            ++digits;
        } else {
            return NumberKind::Invalid;
        }
    }
    if (digits == 0 || marks > 1)
        return NumberKind::Invalid;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return NumberKind::Invalid;
    if (value)
        *value = d;
    return marks == 0 ? NumberKind::Whole : NumberKind::Fraction;
}

QDate parseDate(const QString& text)
{
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    t.replace(QLatin1Char('-'), QLatin1Char('.'));
    t.replace(QLatin1Char('/'), QLatin1Char('.'));
    // Cutting to ten characters drops a time that follows, so "2024/03/05 14:30" reads as 5 March
    // 2024. Text that does not fit yields an invalid QDate, which date() shows as empty.
    return QDate::fromString(t.left(10), QStringLiteral("yyyy.MM.dd"));
}

QDate readTypedDate(const QString& text)
{
    QString t;
    for (QChar ch : text)
        if (!ch.isSpace())
            t.append(ch);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    int y = 0;
    int m = 0;
    int d = 0;
    bool ok = false;
    if (t.size() == 8 && !t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('-')) && !t.contains(QLatin1Char('/'))) {
        t.toInt(&ok);
        if (!ok)
            return {};
        y = t.left(4).toInt();
        m = t.mid(4, 2).toInt();
        d = t.mid(6, 2).toInt();
    } else {
        t.replace(QLatin1Char('-'), QLatin1Char('.'));
        t.replace(QLatin1Char('/'), QLatin1Char('.'));
        const QStringList parts = t.split(QLatin1Char('.'));
        if (parts.size() != 3 || parts.at(0).size() != 4 || parts.at(1).isEmpty() || parts.at(1).size() > 2
            || parts.at(2).isEmpty() || parts.at(2).size() > 2)
            return {};
        for (const QString& p : parts)
            for (QChar ch : p)
                if (ch.unicode() < '0' || ch.unicode() > '9')
                    return {};
        y = parts.at(0).toInt();
        m = parts.at(1).toInt();
        d = parts.at(2).toInt();
    }
    return QDate(y, m, d);
}

QString value(const QVariant& v, const QString& pattern)
{
    if (IsNullValue(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return date(v.toDate());
    case QMetaType::QDateTime:
        return date(v.toDateTime().date());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        if (!pattern.isEmpty())
            return number(v.toDouble(), pattern);
        // Without a pattern the number keeps its own digits, ungrouped; just the decimal point
        // changes.
        return ValueToText(v).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        break;
    }
    const QString s = v.toString();
    // Dates live in the store as ISO text; show them the desk's way.
    if (s.size() == 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            return date(d);
    }
    // Numeric text is formatted only when a pattern is given, so codes with leading zeros stay as
    // they are without one. Text that does not parse is returned unchanged.
    if (!pattern.isEmpty()) {
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok)
            return number(d, pattern);
    }
    return s;
}

}
