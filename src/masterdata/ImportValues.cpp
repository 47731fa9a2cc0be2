/*
 * Turns the text of an import file into lines and field values. ReadImportFile decodes the bytes,
 * FileLines splits them, and ImportedValue converts one piece by its field's type. A bad value is
 * answered with Refused, not thrown, so the caller, who knows the line number, can raise
 * ImportError::atLine.
 */
#include "masterdata/ImportValues.h"

#include "base/CodePage.h"
#include "base/HuFormat.h"
#include "store/Schema.h"

#include <QDate>

#include <climits>
#include <cmath>
#include <QFile>
#include <QStringList>

ImportError ImportError::atLine(int line, const QString& field, const QString& value)
{
    return ImportError(QStringLiteral("Hiba a(z) %1. sorban: %2: %3").arg(line).arg(field, value));
}

namespace {
// Blanks of every kind between thousands ("1 234", "1 234" with a no-break
// space as spreadsheets write it) are not part of the number.
QString withoutBlanks(const QString& text)
{
    QString out;
    for (QChar ch : text)
        if (!ch.isSpace())
            out.append(ch);
    return out;
}

} // namespace

// On Skip and Refused, value is left untouched. Logical and AutoInc fields are skipped before the
// empty test, so an empty text does not null them.
ImportValue ImportedValue(const Schema::Field& field, const QString& text, QVariant& value)
{
    using T = Schema::FieldType;
    if (field.type == T::Logical || field.type == T::AutoInc)
        return ImportValue::Skip;
    if (text.isEmpty()) {
        value = QVariant();
        return ImportValue::Store;
    }
    switch (field.type) {
    case T::Alpha:
        if (field.width > 0 && text.size() > field.width)
            return ImportValue::Refused;
        value = text;
        return ImportValue::Store;
    case T::Memo:
        value = text;
        return ImportValue::Store;
    case T::LongInt: {
        // A whole-number field given a fraction (a price of 1 234,5) keeps
        // the nearest whole number rather than 0, and a minus sign stays.
        bool ok = false;
        // "1 234,5" becomes 1234.5, is stored as 1235 and answers Rounded. A dot is a decimal mark
        // too, so "1.234" gives 1, and "1.234,5" with its two marks is refused.
        const double d = withoutBlanks(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !std::isfinite(d) || d < INT_MIN || d > INT_MAX)
            return ImportValue::Refused;
        value = int(std::lround(d));
        return double(value.toInt()) == d ? ImportValue::Store : ImportValue::Rounded;
    }
    case T::Number: {
        bool ok = false;
        const double d = withoutBlanks(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return ImportValue::Refused;
        value = d;
        return ImportValue::Store;
    }
    case T::Date: {
        const QDate d = HuFormat::parseDate(text);
        if (!d.isValid())
            return ImportValue::Refused;
        value = d.toString(Qt::ISODate);
        return ImportValue::Store;
    }
    default:
        return ImportValue::Skip;
    }
}

// "a CR LF b CR LF" splits into three pieces, of which the empty last one is dropped. Blank lines
// elsewhere stay, so an index plus 1 is the line number in the file.
QStringList FileLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

QString ReadImportFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("A file nem olvasható: %1").arg(fileName));
    return CodePage::decodeTextFile(file.readAll());
}
