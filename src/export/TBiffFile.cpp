/*
 * Encodes worksheet records into a memory buffer and passes them to a stream it does not own. Each
 * cell method appends the fixed part, then its value, and only then lets the buffer be flushed, so
 * a record is complete before it leaves. Labels are the special case: their lengths are filled in
 * after the text has been encoded. A caller begins with the BOF and finishes with the EOF record,
 * which also pushes out what is still in the buffer.
 */
#include "export/TBiffFile.h"
#include "platform/FileErrorText.h"

#include "export/ExportError.h"
#include "export/ExportFields.h"

#include <QIODevice>

#include <cstring>
#include <vector>

namespace {
// The label template in the header writes 0x0004 itself, since it can't see this enum; the two
// must stay equal.
enum : quint16 {
    kDimensions = 0x0000,
    kBlank = 0x0001,
    kInteger = 0x0002,
    kNumber = 0x0003,
    kLabel = 0x0004,
    kBoolErr = 0x0005,
    kBof = 0x0009,
    kEof = 0x000A,
    kNote = 0x001C,
    kColWidth = 0x0024,
    kCodePage = 0x0042,
    kFont = 0x0031,
};
// The limit is tested after a record is complete, so the buffer may run past it by the size of
// that record. The constructor reserves some room beyond it for that reason.
constexpr qsizetype kFlushSize = 64 * 1024;
} // namespace

// Where flags contradict each other the first one tested wins: font 1 before 2, 3 and 4, and left
// before center and right. For example, caFont3, caTopBorder and caRight together give the bytes
// 00, 80 and 23 in hex.
std::array<uchar, 3> CellAttributeBytes(TCellAttributes a)
{
    std::array<uchar, 3> b{0, 0, 0};
    if (a & caHidden)
        b[0] |= 0x80;
    if (a & caLocked)
        b[0] |= 0x40;

    // Font 1 is stored as zero bits, so a cell without a font flag uses font 1 as well.
    if (!(a & caFont1)) {
        if (a & caFont2)
            b[1] |= 0x40;
        else if (a & caFont3)
            b[1] |= 0x80;
        else if (a & caFont4)
            b[1] |= 0xC0;
    }

    if (a & caShaded)
        b[2] |= 0x80;
    if (a & caBottomBorder)
        b[2] |= 0x40;
    if (a & caTopBorder)
        b[2] |= 0x20;
    if (a & caRightBorder)
        b[2] |= 0x10;
    if (a & caLeftBorder)
        b[2] |= 0x08;
    if (a & caLeft)
        b[2] |= 1;
    else if (a & caCenter)
        b[2] |= 2;
    else if (a & caRight)
        b[2] |= 3;
    if (a & caFill)
        b[2] |= 4;
    return b;
}

TBiffFile::TBiffFile(QIODevice* stream)
    : m_stream(stream)
{
    m_buffer.reserve(kFlushSize + 1024);
}

TBiffFile::~TBiffFile() = default;

void TBiffFile::put16(quint16 v)
{
    m_buffer.push_back(char(v & 0xFF));
    m_buffer.push_back(char(v >> 8));
}

// The length must equal the number of bytes appended after it, because a reader uses it to find
// the next record.
void TBiffFile::header(quint16 record, quint16 length)
{
    put16(record);
    put16(length);
}

namespace {
// The attribute bytes of every set, worked out once.
const std::array<uchar, 3>& attributeBytes(TCellAttributes attributes)
{
    // There are 15 flags, hence 2 to the 15th entries, and the mask below keeps the index inside
    // them. A flag added above bit 14 needs a larger table and a wider mask.
    static const auto table = [] {
        std::vector<std::array<uchar, 3>> t(1u << 15);
        for (unsigned a = 0; a < t.size(); ++a)
            t[a] = CellAttributeBytes(TCellAttributes::fromInt(int(a)));
        return t;
    }();
    return table[unsigned(attributes.toInt()) & 0x7FFF];
}
} // namespace

// The 7 fixed bytes are row, column (two each) and three attribute bytes. extra is what the caller
// appends next, and it must append just that much: an integer cell passes 2 and gets a length of
// 9.
void TBiffFile::cell(quint16 record, quint16 extra, int row, int col, TCellAttributes attributes)
{
    // A cell's fixed part, gathered first and appended at once.
    const quint16 length = quint16(7 + extra);
    const auto& b = attributeBytes(attributes);
    const char head[11] = {char(record & 0xFF), char(record >> 8), char(length & 0xFF), char(length >> 8),
                           char(row & 0xFF),    char((row >> 8) & 0xFF), char(col & 0xFF), char((col >> 8) & 0xFF),
                           char(b[0]),          char(b[1]),          char(b[2])};
    m_buffer.append(head, sizeof head);
}

// Call this only when a record is finished. A flush in the middle of a label would empty the
// buffer under the offsets finishLabel still has to patch.
void TBiffFile::flushWhenFull()
{
    if (qsizetype(m_buffer.size()) >= kFlushSize)
        flush();
}

void TBiffFile::flush()
{
    if (m_buffer.empty())
        return;
    // A partial write is an error too. The buffer is then left as it was, since the clear comes
    // after the throw.
    if (m_stream->write(m_buffer.data(), qint64(m_buffer.size())) != qint64(m_buffer.size()))
        throw ExportError(FileErrorText(m_stream->errorString()));
    m_buffer.clear(); // keeps the room for the next records
}

void TBiffFile::writeBOF()
{
    // Version 2, document type 10h: a worksheet. (Readers refuse any other
    // type in a file that holds a single sheet.)
    header(kBof, 4);
    put16(0x0002);
    put16(0x0010);
    // Our labels are in code page 1250; a reader that does not guess needs
    // to be told so, else it stops at the first accented letter.
    header(kCodePage, 2);
    put16(1250);
}

void TBiffFile::writeFont(int height, int style, const QString& name)
{
    std::string n = ExportFields::toCp1250(name);
    // The name's length is stored in a single byte.
    if (n.size() > 255)
        n.resize(255);
    header(kFont, quint16(5 + n.size()));
    put16(quint16(height));
    put16(quint16(style));
    m_buffer.push_back(char(n.size()));
    m_buffer.append(n);
}

void TBiffFile::writeDimensions(int firstRow, int lastRowPlus1, int firstCol, int lastColPlus1)
{
    header(kDimensions, 8);
    put16(quint16(firstRow));
    put16(quint16(lastRowPlus1));
    put16(quint16(firstCol));
    put16(quint16(lastColPlus1));
}

void TBiffFile::writeColWidth(int firstCol, int lastCol, int width)
{
    header(kColWidth, 4);
    m_buffer.push_back(char(firstCol));
    m_buffer.push_back(char(lastCol));
    put16(quint16(qBound(0, width, 0xFFFF)));
}

void TBiffFile::writeNote(int row, int col, const QString& text)
{
    std::string t = ExportFields::toCp1250(text);
    if (t.size() > size_t(MaxNoteLength))
        t.resize(MaxNoteLength);
    header(kNote, quint16(6 + t.size()));
    put16(quint16(row));
    put16(quint16(col));
    put16(quint16(t.size()));
    m_buffer.append(t);
    flushWhenFull();
}

void TBiffFile::writeBlank(int row, int col, TCellAttributes attributes)
{
    cell(kBlank, 0, row, col, attributes);
    flushWhenFull();
}

void TBiffFile::writeInteger(int row, int col, TCellAttributes attributes, quint16 value)
{
    cell(kInteger, 2, row, col, attributes);
    const char v[2] = {char(value & 0xFF), char(value >> 8)};
    m_buffer.append(v, 2);
    flushWhenFull();
}

// The bits are copied out and shifted byte by byte, so the low byte comes first whatever the
// machine's own order. The value 1.0 ends in the bytes F0 3F.
void TBiffFile::writeNumber(int row, int col, TCellAttributes attributes, double value)
{
    cell(kNumber, 8, row, col, attributes);
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = char((bits >> (8 * i)) & 0xFF);
    m_buffer.append(v, 8);
    flushWhenFull();
}

void TBiffFile::writeLabel(int row, int col, TCellAttributes attributes, QStringView text)
{
    const size_t at = m_buffer.size();
    cell(kLabel, 1, row, col, attributes);
    // Holds the place of the text length, the one extra byte announced to cell; finishLabel fills
    // it in.
    m_buffer.push_back(char(0));
    const size_t textAt = m_buffer.size();
    ExportFields::appendCp1250(m_buffer, text.left(MaxLabelLength));
    finishLabel(at, textAt);
}

// Takes offsets and not pointers, because appending the text may move the buffer. For a text of 5
// bytes the record length becomes 13: 7 fixed, 1 for the text length and 5 of text. The text may
// not exceed 255 bytes, or its length would not fit.
void TBiffFile::finishLabel(size_t recordAt, size_t textAt)
{
    // Record length and text length are known once the text is encoded.
    const int n = int(m_buffer.size() - textAt);
    m_buffer[recordAt + 2] = char((8 + n) & 0xFF);
    m_buffer[recordAt + 3] = char((8 + n) >> 8);
    m_buffer[textAt - 1] = char(n);
    flushWhenFull();
}

void TBiffFile::writeBoolean(int row, int col, TCellAttributes attributes, bool value)
{
    cell(kBoolErr, 2, row, col, attributes);
    m_buffer.push_back(char(value ? 1 : 0));
    // This record type also carries error codes; a zero here says that the byte before it is a
    // truth value.
    m_buffer.push_back(char(0));
    flushWhenFull();
}

void TBiffFile::writeEOF()
{
    header(kEof, 0);
    // The destructor does not flush, so without this call the last records would never reach the
    // stream.
    flush();
}
