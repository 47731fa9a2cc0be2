/*
 * Writes a dataset as a worksheet: fonts, an optional title and comment, a row of captions, then
 * one row for each record. The beginning turns the column list into a plan that holds field
 * number, sheet column, cell type and alignment, and each record is written from that plan. The
 * cell type is only a wish, as the value itself decides which record can hold it. m_row is the
 * next free sheet row and is shared by the beginning, the records and the row limit.
 */
#include "export/TDataToXLS.h"

#include "export/ExportFields.h"
#include "store/QueryModel.h"
#include "base/ValueHelpers.h"

#include <QIODevice>

#include <cmath>

namespace {

int fontStyle(const TxlFont& f)
{
    return (f.Bold ? 1 : 0) | (f.Italic ? 2 : 0) | (f.Underline ? 4 : 0) | (f.StrikeOut ? 8 : 0);
}

TCellAttributes alignmentAttribute(TxlAlignment a)
{
    switch (a) {
    case TxlAlignment::Right:
        return caRight;
    case TxlAlignment::Center:
        return caCenter;
    case TxlAlignment::Left:
        break;
    }
    return caLeft;
}

// Only strings and byte arrays can be empty without being null. A number 0 or a false is a value
// and gets its own cell.
bool isEmptyValue(const QVariant& v)
{
    if (IsNullValue(v))
        return true;
    if (v.typeId() == QMetaType::QByteArray)
        return static_cast<const QByteArray*>(v.constData())->isEmpty();
    return v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isEmpty();
}

} // namespace

// A point is 1/72 inch, so 16 pixels at 96 dots per inch give 12 points, and 13 pixels give 9.75,
// rounded to 10.
void TxlFont::setHeightInPixels(int pixels, int dotsPerInch)
{
    Size = int(std::lround(pixels * 72.0 / dotsPerInch));
}

TDataToXLS::TDataToXLS() = default;
TDataToXLS::~TDataToXLS() = default;

// Types not named here, dates among them, are written as text.
TCellType TDataToXLS::CellTypeOf(QMetaType::Type t)
{
    switch (t) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::UChar:
        return ctInteger;
    case QMetaType::Bool:
        return ctBoolean;
    case QMetaType::Double:
    case QMetaType::Float:
        return ctDouble;
    default:
        return ctLabel;
    }
}

TxlColumns TDataToXLS::DeriveColumns(const QueryModel& model)
{
    TxlColumns cols;
    for (int f = 0; f < model.fieldCount(); ++f) {
        TxlColumn c;
        c.DataField = model.fieldName(f);
        c.Title = ExportFields::displayLabel(model, f);
        const Qt::Alignment a = ExportFields::alignment(model, f);
        c.Alignment = a & Qt::AlignRight ? TxlAlignment::Right
                      : a & Qt::AlignHCenter ? TxlAlignment::Center
                                             : TxlAlignment::Left;
        // Zero means that no width record is written, which leaves the width to the reader.
        c.ColWidth = 0;
        c.DataType = CellTypeOf(model.fieldType(f));
        c.Save = true; // every field of a query is visible
        cols << c;
    }
    return cols;
}

void TDataToXLS::BeginExport(QIODevice& stream)
{
    m_rowLimitReached = false;
    m_row = 0;
    if (OnBeginExport)
        OnBeginExport();
    // Tested after OnBeginExport, so that hook can still fill in Columns. A derived list is
    // remembered as such and cleared when the export ends or fails, so the next export derives its
    // own from the dataset it is given.
    m_derived = Columns.isEmpty();
    if (m_derived)
        Columns = DeriveColumns(*DataSet);

    m_biff = std::make_unique<TBiffFile>(&stream);
    m_biff->writeBOF();
    // The order gives the fonts their numbers: detail cells use font 1 by default, the title asks
    // for caFont2 and the captions for caFont3. Heights are in twentieths of a point, so size 10
    // is written as 200.
    for (const TxlFont* f : {&Detail.Font, &Title.Font, &Header.Font})
        m_biff->writeFont(f->Size * 20, fontStyle(*f), f->Name);
    m_biff->writeDimensions(0, 1025, 0, 4);

    // With a title the captions go to row 1 and the data starts at row 2; without one both move up
    // a row.
    if (!Title.Text.isEmpty()) {
        m_biff->writeLabel(0, 0, caFont2, Title.Text);
        ++m_row;
    }
    if (!Comment.isEmpty())
        m_biff->writeNote(0, 0, Comment);

    m_plan.clear();
    for (const TxlColumn& c : std::as_const(Columns)) {
        if (!c.Save)
            continue;
        // Counts the columns planned so far, so a column that is not saved leaves no gap in the
        // sheet.
        const int sheetColumn = int(m_plan.size());
        if (sheetColumn >= MaxColumns)
            break;
        if (c.ColWidth > 0)
            m_biff->writeColWidth(sheetColumn, sheetColumn, c.ColWidth * 256);
        m_biff->writeLabel(m_row, sheetColumn, caFont3, c.Title);
        // The plan keeps a pointer to the element of Columns, so Columns must not be changed until
        // the export is over.
        m_plan << ColumnPlan{DataSet->fieldIndex(c.DataField), sheetColumn, c.DataType,
                             alignmentAttribute(c.Alignment), &c};
    }
    ++m_row;
}

bool TDataToXLS::CanWriteMore()
{
    // Asked before each record, so the flag is set only when a further record finds no room, not
    // when the last one just fits.
    if (m_row < MaxRows)
        return true;
    m_rowLimitReached = true;
    return false;
}

void TDataToXLS::AbortExport()
{
    // The writer is dropped without an EOF record, and OnEndExport is not called.
    m_biff.reset();
    m_plan.clear();
    if (m_derived)
        Columns.clear();
    m_derived = false;
}

void TDataToXLS::writeCell(const ColumnPlan& p, int record)
{
    const QVariant v = DataSet->value(record, p.field);
    // These are copies for this one cell, so what the hook does to them does not reach the plan or
    // the next record.
    TCellAttributes attributes = p.attributes;
    TCellType type = p.type;
    if (OnGetDetailParams)
        OnGetDetailParams(*p.column, v, attributes, type);

    if (isEmptyValue(v) || type == ctBlank) {
        m_biff->writeBlank(m_row, p.sheetColumn, attributes);
        return;
    }
    switch (type) {
    case ctInteger:
    case ctDouble: {
        bool ok = true;
        double d;
        // Whole numbers are tested without a detour through double. An integer record holds 0 to
        // 65535: 42 goes into one, while -5 and 70000 become number records.
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            const qlonglong n = v.toLongLong();
            if (type == ctInteger && n >= 0 && n <= 65535) {
                m_biff->writeInteger(m_row, p.sheetColumn, attributes, quint16(n));
                return;
            }
            d = double(n);
        } else {
            d = v.toDouble(&ok);
        }
        if (!ok)
            break; // text in a number column: written as it reads
        // In an integer column 3.0 is stored as the integer 3 and 2.5 as a number. A column of
        // type ctDouble keeps 3.0 as a number.
        if (type == ctInteger && d >= 0 && d <= 65535 && d == std::floor(d))
            m_biff->writeInteger(m_row, p.sheetColumn, attributes, quint16(d));
        else
            m_biff->writeNumber(m_row, p.sheetColumn, attributes, d);
        return;
    }
    case ctBoolean:
        m_biff->writeBoolean(m_row, p.sheetColumn, attributes, ValueToBool(v));
        return;
    case ctBlank:
    case ctLabel:
        break;
    }
    // Binary large objects have no text a sheet could show.
    if (v.typeId() == QMetaType::QByteArray) {
        m_biff->writeLabel(m_row, p.sheetColumn, attributes, u"BLOB");
        return;
    }
    m_biff->writeLabelWith(m_row, p.sheetColumn, attributes,
                           [&v](std::string& out) { ExportFields::appendValueText(out, v); });
}

void TDataToXLS::WriteRecord(int record)
{
    for (const ColumnPlan& p : std::as_const(m_plan))
        writeCell(p, record);
    // Moves on only for records that are written, so those left out leave no blank rows.
    ++m_row;
}

void TDataToXLS::EndExport()
{
    // Must come before the reset, as it hands the last buffered records to the stream. If it
    // throws, the walk calls AbortExport, which does the clean-up instead.
    m_biff->writeEOF();
    m_biff.reset();
    m_plan.clear();
    if (m_derived)
        Columns.clear();
    m_derived = false;
    // Runs last, when a derived column list is already gone.
    if (OnEndExport)
        OnEndExport();
}
