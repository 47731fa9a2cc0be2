/*
 * Gives the exports a common view of a query's fields and turns values into 1250 bytes. Field
 * questions are answered from the model's grid columns where one matches, otherwise from the field
 * itself. Values go through appendValueText, which formats common types directly and leaves the
 * rest to HuFormat, with appendCp1250 as the step that encodes text.
 */
#include "export/ExportFields.h"

#include "base/CodePage.h"
#include "base/HuFormat.h"
#include "store/QueryModel.h"
#include "base/ValueHelpers.h"

#include <QDate>

#include <algorithm>
#include <charconv>

namespace ExportFields {

namespace {
// Columns are matched by name without regard to case, and the first match wins. Null means the
// field has no grid column, and callers then fall back on the field itself.
const GridColumn* columnOf(const QueryModel& model, int field)
{
    const QString name = model.fieldName(field);
    for (const GridColumn& c : model.columns())
        if (c.field.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}
} // namespace

QString displayLabel(const QueryModel& model, int field)
{
    const GridColumn* c = columnOf(model, field);
    // A column with an empty title counts as having none, so the label falls back to the field
    // name.
    return c && !c->title.isEmpty() ? c->title : model.fieldName(field);
}

bool isNumeric(const QueryModel& model, int field)
{
    // Decided by the field's type, not its values: a text field full of digits is not numeric.
    switch (model.fieldType(field)) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

Qt::Alignment alignment(const QueryModel& model, int field)
{
    // The column's own setting wins, even for a number; the type decides only where there is no
    // column.
    if (const GridColumn* c = columnOf(model, field))
        return c->alignment;
    return isNumeric(model, field) ? Qt::AlignRight : Qt::AlignLeft;
}

bool isLargeObject(const QueryModel& model, int field)
{
    return model.fieldType(field) == QMetaType::QByteArray;
}

namespace {

// The 1250 code of every UTF-16 unit, 0 where the code page has none.
struct Cp1250Table {
    // One entry for each possible char16_t, so lookups need no range check. Zero is free to mean
    // "no code" because appendCp1250 handles units below 128 without the table.
    uchar code[65536];
    Cp1250Table()
    {
        for (int u = 0; u < 65536; ++u) {
            const int c = CodePage::cp1250Code(QChar(char16_t(u)));
            code[u] = c < 0 ? 0 : uchar(c);
        }
    }
};

const Cp1250Table& cp1250Table()
{
    // Filled at the first call and shared afterwards; the language makes this initialisation
    // thread-safe.
    static const Cp1250Table table;
    return table;
}

// An ISO date "yyyy-mm-dd" of a real day, written the desk's way.
bool appendIsoDate(std::string& out, QStringView s)
{
    // The length is tested first, so the indexes used here and below exist.
    if (s.size() != 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return false;
    int parts[3] = {0, 0, 0};
    // Start and length of year, month and day: "2024-03-15" gives 2024, 3 and 15.
    const int from[3] = {0, 5, 8};
    const int len[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < len[p]; ++i) {
            const char16_t c = s[from[p] + i].unicode();
            if (c < '0' || c > '9')
                return false;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    // Rules out days such as "2023-02-30". Nothing has been appended up to here, so on false the
    // caller can still write the value another way.
    if (!QDate::isValid(parts[0], parts[1], parts[2]))
        return false;
    char buf[10];
    for (int i = 0; i < 10; ++i)
        buf[i] = char(s[i].unicode());
    // Only the two dashes change: "2024-03-15" becomes "2024.03.15".
    buf[4] = buf[7] = '.';
    out.append(buf, 10);
    return true;
}

} // namespace

void appendCp1250(std::string& out, QStringView text)
{
    // One byte per character: the room is made once and filled in place.
    const qsizetype at = qsizetype(out.size());
    out.resize(size_t(at + text.size()));
    // Taken after the resize, which may have moved the buffer.
    char* p = out.data() + at;
    const Cp1250Table* table = nullptr;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Codes below 128 are the same in 1250, so plain text never causes the table to be built.
        if (u < 128) {
            *p++ = char(u);
            continue;
        }
        if (!table)
            table = &cp1250Table();
        // A unit without a code still yields one byte, "?", which keeps the size reserved above
        // exact.
        const uchar code = table->code[u];
        *p++ = code ? char(code) : '?';
    }
}

void appendValueText(std::string& out, const QVariant& value)
{
    // The commonest values of a list need no trip through QString and no
    // allocation; what they give is what HuFormat::value shows.
    if (!value.isNull()) {
        char buf[32];
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int: {
            const auto r = std::to_chars(buf, buf + sizeof buf, value.toLongLong());
            out.append(buf, r.ptr - buf);
            return;
        }
        case QMetaType::Double: {
            const double d = value.toDouble();
            const bool whole = d == double(qint64(d));
            // Whole numbers are written as integers, so 1e15 comes out in full digits and 3.0 as
            // "3". Others get at most 15 significant digits, which hides binary rounding: 0.1 +
            // 0.2 gives "0,3" once the point is replaced.
            const auto r = whole ? std::to_chars(buf, buf + sizeof buf, qint64(d))
                                 : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
            // to_chars ignores the locale and writes a point, so the decimal comma is put in here.
            for (char* c = buf; c < r.ptr; ++c)
                if (*c == '.')
                    *c = ',';
            out.append(buf, r.ptr - buf);
            return;
        }
        case QMetaType::QString: {
            // The type is already known to be QString, so the stored text can be read in place
            // without a copy.
            const QString& s = *static_cast<const QString*>(value.constData());
            if (appendIsoDate(out, s))
                return;
            // Matches by shape alone, so "2023-02-30" and "abcd-ef-gh" both leave the switch and
            // reach the HuFormat call at the end.
            if (s.size() == 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-'))
                break; // not a real day: left to HuFormat
            appendCp1250(out, s);
            return;
        }
        default:
            break;
        }
    }
    // Null values, types without a case above and date-like texts that are no real day end up
    // here.
    appendCp1250(out, HuFormat::value(value));
}

std::string toCp1250(QStringView text)
{
    std::string s;
    appendCp1250(s, text);
    return s;
}

QList<int> fieldsInDataSetOrder(const QueryModel& model, const QStringList& names)
{
    QList<int> fields;
    for (const QString& name : names) {
        const int f = model.fieldIndex(name);
        // Names the model does not know are dropped, and a field named twice is taken once.
        if (f >= 0 && !fields.contains(f))
            fields << f;
    }
    // Ascending index is the dataset's order: names that give 5, 2, 5 end as 2, 5.
    std::sort(fields.begin(), fields.end());
    return fields;
}

bool isWorksheetFileName(const QString& fileName)
{
    // The ending must match in full, in capitals or not: "LISTA.XLS" counts, "lista.xlsx" does
    // not.
    return fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive);
}

}
