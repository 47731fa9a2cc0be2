/*
 * Writes the rows of a query as delimited 1250 text. The fields are planned once, then header and
 * rows are appended to one byte string, and the file is opened only after that, so an existing
 * file stays untouched while the rows are gathered. ExportFields does the conversion of values and
 * names.
 */
#include "export/DelimitedExport.h"
#include "platform/FileErrorText.h"

#include "export/ExportError.h"
#include "export/ExportFields.h"
#include "store/QueryModel.h"
#include "base/TextHelpers.h"
#include "base/ValueHelpers.h"

#include <QFile>

namespace {

// Whether a field is a large object is asked once per field, not again for every cell.
struct FieldPlan {
    int field;
    bool largeObject;
};

void appendLargeObject(std::string& out, const QVariant& value, const DelimitedOptions& o, const std::string& quote)
{
    out.append(quote);
    // An empty memo or object has nothing to stand for: it stays empty.
    if (IsNullValue(value) || (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty())
        || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
        out.append(quote);
        return;
    }
    // A memo comes back as text, any other large object as bytes.
    if (o.multiLine && value.typeId() != QMetaType::QByteArray) {
        // The lines are joined first and the separator replaced after, so a memo cannot split into
        // extra columns: with ";" the lines "a;b" and "c" become "a,b|c". Ordinary text cells do
        // not get this replacement.
        QString text = JoinLines(value.toString(), QStringLiteral("|"));
        text.replace(o.separator, QLatin1Char(','));
        ExportFields::appendCp1250(out, text);
    } else {
        // Stands for bytes, and for a memo too when multiLine is off.
        out.append("BLOB");
    }
    out.append(quote);
}

} // namespace

DelimitedResult WriteDelimitedFile(const QueryModel& model, const DelimitedOptions& options, const QString& fileName,
                                   const ExportProgress& progress)
{
    const std::string quote = ExportFields::toCp1250(options.quote);
    // The conversion gives one byte per UTF-16 unit, so front() has a byte to take; a separator
    // unknown to the code page becomes "?".
    const char sep = ExportFields::toCp1250(QString(options.separator)).front();

    QList<FieldPlan> plan;
    for (int f : ExportFields::fieldsInDataSetOrder(model, options.fields))
        plan << FieldPlan{f, ExportFields::isLargeObject(model, f)};

    std::string out;
    if (!options.noHeader) {
        for (const FieldPlan& p : plan) {
            out.append(quote);
            ExportFields::appendCp1250(out, options.originalNames ? model.fieldName(p.field)
                                                                 : ExportFields::displayLabel(model, p.field));
            out.append(quote);
            out.push_back(sep);
        }
    }
    out.append("\r\n");

    DelimitedResult result;
    const int rows = model.rowCount();
    // Twelve bytes per item is just an estimate to save reallocations; the string grows if needed.
    // The casts keep the product out of int range trouble.
    out.reserve(out.size() + size_t(rows) * size_t(plan.size()) * 12);
    for (int row = 0; row < rows; ++row) {
        for (const FieldPlan& p : plan) {
            const QVariant v = model.value(row, p.field);
            if (p.largeObject) {
                appendLargeObject(out, v, options, quote);
            } else {
                out.append(quote);
                ExportFields::appendValueText(out, v);
                out.append(quote);
            }
            out.push_back(sep);
        }
        out.append("\r\n");
        ++result.records;
        // Asked after the row is added, so that row stays in the file. Of 10 rows, a refusal at
        // row 4 gives 4 records and stopped true; at row 10 nothing is missing and stopped stays
        // false.
        if (progress && !progress(row + 1, rows)) {
            result.stopped = row + 1 < rows;
            break;
        }
    }

    QFile file(fileName);
    // A write shorter than the buffer counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(out.data(), qint64(out.size())) != qint64(out.size()))
        throw ExportError(QStringLiteral("%1: %2").arg(fileName, FileErrorText(file)));
    file.close();
    return result;
}
