#pragma once

#include "export/TBiffFile.h"
#include "export/TDataExport.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

class QueryModel;

enum class TxlAlignment { Left, Right, Center };

// A column of the worksheet.
struct TxlColumn : TExportField {
    QString Title;
    TxlAlignment Alignment = TxlAlignment::Left;
    int ColWidth = 0; // in characters; 0 writes no width record
    TCellType DataType = ctLabel;
};
using TxlColumns = QList<TxlColumn>;

struct TxlFont {
    QString Name = QStringLiteral("Arial");
    int Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // Sets the size from a height in pixels on a screen of the given density.
    void setHeightInPixels(int pixels, int dotsPerInch = 96);
};

struct TxlTitle {
    QString Text;
    TxlFont Font{QStringLiteral("Arial"), 10, true};
    int RowHeight = 0; // kept, not written
};

struct TxlDetail {
    TxlFont Font;
    int RowHeight = 0;
};

struct TxlHeader {
    TxlFont Font{QStringLiteral("Arial"), 10, true};
    int RowHeight = 0;
};

// May change a detail cell's attributes and type before it is written.
using TGetDetailCellParams =
    std::function<void(const TxlColumn& column, const QVariant& value, TCellAttributes& attributes, TCellType& type)>;

// Writes a dataset as an Excel 2.1 worksheet: an optional title row, a row
// of column titles, then one row per record. Cells are typed by the
// column's data type; a whole number outside 0..65535 goes as a number
// record, since the integer record holds only that range.
class TDataToXLS : public TDataExport
{
public:
    TDataToXLS();
    ~TDataToXLS() override;

    // Rows an Excel 2.1 worksheet holds (title and header rows included);
    // readers refuse a sheet with more, though a cell record could address them.
    static constexpr int MaxRows = 16384;
    static constexpr int MaxColumns = 256;

    TxlColumns Columns;
    TxlTitle Title;
    TxlDetail Detail;
    TxlHeader Header;
    TGetDetailCellParams OnGetDetailParams;
    QString Comment;

    // One column per field of the dataset, in field order, typed from the
    // field's type; used when Columns is empty.
    static TxlColumns DeriveColumns(const QueryModel& model);
    static TCellType CellTypeOf(QMetaType::Type fieldType);

    // True when the dataset had more records than the worksheet holds; the
    // rows that fit were written.
    bool RowLimitReached() const { return m_rowLimitReached; }

protected:
    void BeginExport(QIODevice& stream) override;
    void WriteRecord(int record) override;
    void EndExport() override;
    bool CanWriteMore() override;
    void AbortExport() override;

private:
    struct ColumnPlan {
        int field;
        int sheetColumn;
        TCellType type;
        TCellAttributes attributes;
        const TxlColumn* column;
    };

    void writeCell(const ColumnPlan& plan, int record);

    std::unique_ptr<TBiffFile> m_biff;
    QList<ColumnPlan> m_plan;
    bool m_derived = false;
    int m_row = 0;
    bool m_rowLimitReached = false;
};
