#pragma once

#include <QFlags>
#include <QString>

#include <array>
#include <string>

class QIODevice;

// The kind of a worksheet cell record.
enum TCellType { ctBlank, ctInteger, ctDouble, ctLabel, ctBoolean };

// The attributes of a cell, kept in the three attribute bytes of its record.
enum TCellAttribute : unsigned {
    caHidden = 1u << 0,
    caLocked = 1u << 1,
    caShaded = 1u << 2,
    caBottomBorder = 1u << 3,
    caTopBorder = 1u << 4,
    caRightBorder = 1u << 5,
    caLeftBorder = 1u << 6,
    caFont1 = 1u << 7,
    caFont2 = 1u << 8,
    caFont3 = 1u << 9,
    caFont4 = 1u << 10,
    caLeft = 1u << 11,
    caCenter = 1u << 12,
    caRight = 1u << 13,
    caFill = 1u << 14,
};
Q_DECLARE_FLAGS(TCellAttributes, TCellAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCellAttributes)

// The three attribute bytes of an Excel 2.1 cell record.
std::array<uchar, 3> CellAttributeBytes(TCellAttributes attributes);

// Writes Excel 2.1 (BIFF2) records to a stream: a record number, the length
// of its data, the data; every number little-endian. Records are gathered
// in a buffer and handed to the stream in large pieces.
class TBiffFile
{
public:
    explicit TBiffFile(QIODevice* stream);
    ~TBiffFile();

    // Longest text of a label and of a note.
    static constexpr int MaxLabelLength = 255;
    static constexpr int MaxNoteLength = 2048;

    // The BOF record followed by the code page record (1250).
    void writeBOF();
    // height in twentieths of a point; style: bold 1, italic 2, underline 4, strikeout 8.
    void writeFont(int height, int style, const QString& name);
    void writeDimensions(int firstRow, int lastRowPlus1, int firstCol, int lastColPlus1);
    // width in 1/256 of a character.
    void writeColWidth(int firstCol, int lastCol, int width);
    void writeNote(int row, int col, const QString& text);
    void writeBlank(int row, int col, TCellAttributes attributes);
    void writeInteger(int row, int col, TCellAttributes attributes, quint16 value);
    void writeNumber(int row, int col, TCellAttributes attributes, double value);
    // The text goes in the 1250 code page, cut to 255 characters.
    void writeLabel(int row, int col, TCellAttributes attributes, QStringView text);
    // A label whose 1250 text appendText adds to the string it is given;
    // spares a copy for every cell of a long export.
    template <typename AppendText>
    void writeLabelWith(int row, int col, TCellAttributes attributes, AppendText appendText)
    {
        const size_t at = m_buffer.size();
        cell(0x0004, 1, row, col, attributes);
        m_buffer.push_back(char(0));
        const size_t textAt = m_buffer.size();
        appendText(m_buffer);
        if (m_buffer.size() - textAt > size_t(MaxLabelLength))
            m_buffer.resize(textAt + MaxLabelLength);
        finishLabel(at, textAt);
    }
    void writeBoolean(int row, int col, TCellAttributes attributes, bool value);
    void writeEOF();

    // Hands the gathered records to the stream; throws ExportError when it
    // refuses them.
    void flush();

private:
    void header(quint16 record, quint16 length);
    void cell(quint16 record, quint16 extra, int row, int col, TCellAttributes attributes);
    void put16(quint16 v);
    void finishLabel(size_t recordAt, size_t textAt);
    void flushWhenFull();

    QIODevice* m_stream;
    std::string m_buffer;
};
