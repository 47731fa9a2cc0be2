#include "export/ExportFields.h"

#include "store/CodePage.h"
#include "store/HuFormat.h"
#include "store/QueryModel.h"
#include "store/ValueHelpers.h"

#include <algorithm>

namespace ExportFields {

namespace {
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
    return c && !c->title.isEmpty() ? c->title : model.fieldName(field);
}

bool isNumeric(const QueryModel& model, int field)
{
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
    if (const GridColumn* c = columnOf(model, field))
        return c->alignment;
    return isNumeric(model, field) ? Qt::AlignRight : Qt::AlignLeft;
}

bool isLargeObject(const QueryModel& model, int field)
{
    return model.fieldType(field) == QMetaType::QByteArray;
}

void appendCp1250(QByteArray& out, QStringView text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 128) {
            out.append(char(u));
            continue;
        }
        const int code = CodePage::cp1250Code(ch);
        out.append(code < 0 ? '?' : char(code));
    }
}

void appendValueText(QByteArray& out, const QVariant& value)
{
    // Whole numbers are by far the commonest values of a list; they need no
    // trip through text formatting.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        if (!value.isNull()) {
            out.append(QByteArray::number(value.toLongLong()));
            return;
        }
        break;
    case QMetaType::QString:
        if (!value.isNull()) {
            const QString s = value.toString();
            // ISO dates are shown the desk's way by HuFormat; other text as it is.
            if (!(s.size() == 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-'))) {
                appendCp1250(out, s);
                return;
            }
        }
        break;
    default:
        break;
    }
    appendCp1250(out, HuFormat::value(value));
}

QList<int> fieldsInDataSetOrder(const QueryModel& model, const QStringList& names)
{
    QList<int> fields;
    for (const QString& name : names) {
        const int f = model.fieldIndex(name);
        if (f >= 0 && !fields.contains(f))
            fields << f;
    }
    std::sort(fields.begin(), fields.end());
    return fields;
}

bool isWorksheetFileName(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive);
}

}
