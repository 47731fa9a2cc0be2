/*
 * Decodes a Paradox table straight from its bytes. Table::open() reads the header once, checks its
 * numbers against each other and the file, and fixes the field list, the record layout and the
 * table that maps bytes above 127 to characters. Table::read() then follows the chain of data
 * blocks and turns each record into a reused list of values, calling decodeBlob() for fields whose
 * data may lie in the .MB file. open() must succeed before read(), and close() drops what both
 * share, including the .MB block kept between calls. Damage is reported through fail() with the
 * table's path, and rows already handed out by then are the caller's to discard.
 */
#include "maintenance/ParadoxTable.h"

#include "base/CodePage.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <cstring>

namespace Paradox {
namespace {

// The three readers build numbers byte by byte, so they need no alignment and work the same on any
// processor. Header, block and BLOB numbers lie low byte first; field values lie high byte first.
quint16 le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
quint32 le32(const uchar* p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }
quint32 be32(const uchar* p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]); }

// Marks an empty field in read(). A stored zero is never all zero bytes, because its sign bit is
// flipped: the Long 0 lies as 80 00 00 00.
bool allZero(const uchar* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

// Numbers are kept big-endian with the sign bit flipped, so that their bytes
// sort as the numbers do; a negative double has every bit inverted.
double number(const uchar* p)
{
    // 1.0 lies as BF F0 followed by zeros: the top bit is set, so clearing it gives 3F F0, the
    // usual double. -1.0 lies as 40 0F FF.. with the top bit clear, and inverting every bit gives
    // BF F0 00...
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    if (v & 0x8000000000000000ULL)
        v &= ~0x8000000000000000ULL;
    else
        v = ~v;
    double d;
    // Copying the bytes is the defined way to read an integer's bits as a double; a pointer cast
    // would break the aliasing rules.
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// Flipping the top bit back restores the ordinary signed number: 80 00 00 01 becomes 1 and 7F FF
// FF FF becomes -1.
qint32 longValue(const uchar* p) { return qint32(be32(p) ^ 0x80000000u); }

// Day 1 is 1 January of the year 1.
constexpr qint64 kJulianDayBeforeDay1 = 1721425;
// Days outside 1..kLastDay give an invalid QDate in read(), so a year has at most four digits for
// whoever formats it.
constexpr qint64 kLastDay = 3652059; // 31 December 9999

// Windows-1252 beyond Latin-1: only 0x80..0x9F differ.
const char16_t kCp1252High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD,
    0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0xFFFD, 0x017E, 0x0178,
    // 0xA0..0xFF are Latin-1, filled in below
};

// Maps the bytes 128..255 of each code page to a character, at index byte minus 128. Only the
// first 32 entries of kCp1252High are read; from index 32 on, the byte itself is the Latin-1
// character, so 0xE9 becomes U+00E9.
struct HighTables {
    char16_t cp852[128], cp1250[128], cp1252[128];
    HighTables()
    {
        for (int i = 0; i < 128; ++i) {
            cp852[i] = CodePage::cp852Char(128 + i).unicode();
            cp1250[i] = CodePage::cp1250Char(128 + i).unicode();
            cp1252[i] = i < 32 ? kCp1252High[i] : char16_t(128 + i);
        }
    }
};

const HighTables& highTables()
{
    // Built on the first call and kept until the program ends, so the pointer a Table stores in
    // m_high stays valid however long the table lives.
    static const HighTables t;
    return t;
}

// The leader is the start of the BLOB's text kept in the record; the last
// ten bytes point into the .MB file.
constexpr int kBlobPointer = 10;
constexpr int kMbBlock = 4096;

// These types end in a pointer to the .MB file. One of them in the field list makes open() demand
// that file.
bool isBlobType(quint8 t) { return t == MemoBlob || t == Blob || t == FmtMemo || t == Ole || t == Graphic; }

// Besides refusing unknown types, this fixes the sizes that read() relies on when it takes 2, 4 or
// 8 bytes without a further check. A BLOB field must exceed its ten pointer bytes, so its leader
// holds at least one byte.
bool knownType(quint8 t, int size)
{
    switch (t) {
    case Alpha: return size >= 1 && size <= 255;
    case Date: case Long: case AutoInc: case Time: return size == 4;
    case Short: return size == 2;
    case Currency: case Number: case Timestamp: return size == 8;
    case Logical: return size == 1;
    case MemoBlob: case Blob: case FmtMemo: case Ole: case Graphic: return size > kBlobPointer && size <= 250;
    case Bytes: return size >= 1 && size <= 255;
    default: return false; // BCD and unknown types are not taken
    }
}

// A file name beside the table, in whatever case the folder has it.
QString fileBeside(const QString& dbPath, const QString& suffix)
{
    // completeBaseName() cuts only the last suffix, so a table named a.b.DB looks for a.b.MB. The
    // folder is listed because a direct open would miss another spelling on a file system that
    // tells case apart.
    const QFileInfo fi(dbPath);
    const QString wanted = fi.completeBaseName() + QLatin1Char('.') + suffix;
    const QDir dir = fi.absoluteDir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

}

Table::Table() = default;
Table::~Table() { close(); }

// Also run at the start of open(), so one Table can be opened again. The block position must go
// back to -1: otherwise a block at the same place in the next .MB file would be answered from the
// old bytes. The empty header makes read() refuse; path and counters keep their last values.
void Table::close()
{
    m_header.clear();
    m_blobBlock.clear();
    m_blobBlockAt = -1;
    m_file.reset();
    m_blobFile.reset();
    m_fields.clear();
}

bool Table::knownCodePage(int codePage)
{
    return codePage == 852 || codePage == 1250 || codePage == 1252;
}

// Gives back false in every case, so a caller can return its result directly. error may be null.
bool Table::fail(QString* error, const QString& what) const
{
    if (error)
        *error = QStringLiteral("Sérült Paradox tábla: %1\r\n%2").arg(QDir::toNativeSeparators(m_path), what);
    return false;
}

int Table::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Table::hasBlobFields() const
{
    for (const Field& f : m_fields)
        if (isBlobType(f.type))
            return true;
    return false;
}

bool Table::open(const QString& dbPath, QString* error)
{
    close();
    m_path = dbPath;
    m_file = std::make_unique<QFile>(dbPath);
    if (!m_file->open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("A Paradox tábla nem nyitható meg: %1\r\n%2")
                         .arg(QDir::toNativeSeparators(dbPath), m_file->errorString());
        return false;
    }
    m_size = m_file->size();
    if (m_size < 0x58)
        return fail(error, QStringLiteral("a fejléc hiányos."));
    // The header's length is a 16-bit number, so 64 KB covers the longest one that can be stated.
    m_header = m_file->read(qMin<qint64>(m_size, 0x10000));
    if (m_header.size() < 0x58)
        return fail(error, QStringLiteral("a file nem olvasható."));
    const uchar* h = reinterpret_cast<const uchar*>(m_header.constData());

    m_recordSize = le16(h + 0x00);
    m_headerSize = le16(h + 0x02);
    const int fileType = h[0x04];
    const int maxTableSize = h[0x05];
    m_recordCount = le32(h + 0x06);
    m_fileBlocks = le16(h + 0x0C);
    m_firstBlock = le16(h + 0x0E);
    const int numFields = le16(h + 0x21);
    const quint32 encryption = le32(h + 0x25);
    const int version = h[0x39];
    m_autoInc = le32(h + 0x49);

    if (fileType != 0 && fileType != 2)
        return fail(error, QStringLiteral("a file nem Paradox adattábla."));
    // The header counts the block size in KB: 2 stands for 2048 bytes. With 32 KB at most, a
    // record's offset within a block fits the signed 16-bit number read() takes from the block
    // head.
    if (maxTableSize < 1 || maxTableSize > 32)
        return fail(error, QStringLiteral("a blokkméret hibás."));
    m_blockSize = maxTableSize * 1024;
    if (m_headerSize < 0x58 || m_headerSize > m_header.size())
        return fail(error, QStringLiteral("a fejléc mérete hibás."));
    // Six bytes of each block are its head. A record of at least one byte that fits in the rest
    // keeps the division in read() from hitting zero and gives room for at least one record per
    // block.
    if (numFields < 1 || numFields > 255 || m_recordSize < 1 || m_recordSize > m_blockSize - 6)
        return fail(error, QStringLiteral("a mezők száma vagy a rekordméret hibás."));

    // Version 4 and later carry an extension with the code page; the field
    // list follows it.
    const bool extended = version >= 5;
    const int fieldInfo = extended ? 0x78 : 0x58;
    // An open table says 0xFF00FF00 (or nothing) in its first word; a later
    // version keeps the real word in its extension.
    if ((encryption != 0 && encryption != 0xFF00FF00u) || (extended && le32(h + 0x5C) != 0))
        return fail(error, QStringLiteral("a tábla jelszóval védett."));
    m_codePage = extended ? le16(h + 0x6A) : 852;
    if (extended && m_codePage == 0)
        m_codePage = 852;
    // The names follow the type list, a pointer to the table name, one
    // pointer per field and the table name itself.
    const qint64 nameArea = fieldInfo + qint64(numFields) * 2 + 4 + qint64(numFields) * 4 + (version >= 0x0C ? 261 : 79);
    // Ten fields in a version 0x0C table put the names at 120 + 20 + 4 + 40 + 261 = 445; below
    // 0x0C but extended, at 263.
    if (nameArea > m_headerSize)
        return fail(error, QStringLiteral("a mezőlista nem fér a fejlécbe."));
    int offset = 0;
    qint64 pos = nameArea;
    for (int i = 0; i < numFields; ++i) {
        Field f;
        f.type = h[fieldInfo + i * 2];
        // Fields lie in the record without gaps, so each offset is the sum of the sizes before it.
        f.size = h[fieldInfo + i * 2 + 1];
        f.offset = offset;
        offset += f.size;
        // The search stops at the header's end, so a name without its closing zero fails instead
        // of running on into the data.
        const void* end = std::memchr(h + pos, 0, size_t(m_headerSize - pos));
        if (!end)
            return fail(error, QStringLiteral("a mezőnevek hiányosak."));
        const qint64 len = static_cast<const uchar*>(end) - (h + pos);
        f.name = QString::fromLatin1(reinterpret_cast<const char*>(h + pos), int(len));
        pos += len + 1;
        if (!knownType(f.type, f.size))
            return fail(error, QStringLiteral("a(z) %1 mező típusa (%2, %3 bájt) nem olvasható.")
                                   .arg(f.name).arg(int(f.type)).arg(f.size));
        m_fields << f;
    }
    // With the sizes adding up to the record size exactly, no field can reach past its record,
    // which lets read() use the offsets unchecked.
    if (offset != m_recordSize)
        return fail(error, QStringLiteral("a mezők hossza nem egyezik a rekordmérettel."));
    if (!knownCodePage(m_codePage))
        return fail(error, QStringLiteral("ismeretlen kódlap: %1.").arg(m_codePage));
    const HighTables& t = highTables();
    // The check above leaves three code pages, so the last branch can only be 1252.
    m_high = m_codePage == 852 ? t.cp852 : m_codePage == 1250 ? t.cp1250 : t.cp1252;

    // The .MB file is required as soon as the type list has a BLOB field, even if every value
    // would fit in its record.
    if (hasBlobFields()) {
        m_blobPath = fileBeside(dbPath, QStringLiteral("MB"));
        if (m_blobPath.isEmpty()) {
            if (error)
                *error = QStringLiteral("Hiányzik a tábla BLOB file-ja (%1.MB): %2")
                             .arg(QFileInfo(dbPath).completeBaseName(), QDir::toNativeSeparators(dbPath));
            return false;
        }
        m_blobFile = std::make_unique<QFile>(m_blobPath);
        if (!m_blobFile->open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("A BLOB file nem nyitható meg: %1\r\n%2")
                             .arg(QDir::toNativeSeparators(m_blobPath), m_blobFile->errorString());
            return false;
        }
        m_blobSize = m_blobFile->size();
    }
    return true;
}

// Text ends at the first zero byte or at the given length, whichever comes first, so the zero
// padding of an Alpha field is dropped while trailing spaces stay. Bytes below 128 are ASCII; the
// others go through m_high.
QString Table::text(const uchar* p, int length) const
{
    int n = 0;
    while (n < length && p[n])
        ++n;
    QString s(n, Qt::Uninitialized);
    QChar* out = s.data();
    for (int i = 0; i < n; ++i)
        out[i] = p[i] < 128 ? QChar(p[i]) : QChar(m_high[p[i] - 128]);
    return s;
}

QString damagedBlob(const QString& field, const QString& mb)
{
    return QStringLiteral("a BLOB file sérült vagy rövidebb a vártnál: %1\r\n(a(z) %2 mező adata nem olvasható)").arg(mb, field);
}

bool Table::readBlobBytes(qint64 at, qint64 length, QByteArray& out)
{
    // Checked against the file's size before anything is allocated.
    if (at < 0 || length < 0 || at + length > m_blobSize || !m_blobFile->seek(at))
        return false;
    out = m_blobFile->read(length);
    // A short read counts as failure, so callers never get part of a BLOB. out may then hold other
    // bytes than before.
    return out.size() == length;
}

// The pointer gives the BLOB's place and its length. Length 0 is an empty field, and a BLOB no
// longer than the leader is taken from the record. Otherwise the place splits in two: 0x2003 means
// the block at 0x2000 (8192) and entry 3 in it.
bool Table::decodeBlob(const uchar* p, const Field& f, QVariant& out, QString* why)
{
    const int leader = f.size - kBlobPointer;
    const uchar* ptr = p + leader;
    const quint32 offset = le32(ptr);
    const quint32 length = le32(ptr + 4);
    if (length == 0) {
        out = QVariant();
        return true;
    }
    const QString mb = QDir::toNativeSeparators(m_blobPath);
    QByteArray bytes;
    if (length <= quint32(leader)) {
        bytes = QByteArray(reinterpret_cast<const char*>(p), int(length)); // it lives in the record alone
    } else {
        const qint64 block = qint64(offset & 0xFFFFFF00u);
        const int index = int(offset & 0xFF);
        // Twelve bytes must exist from the block's start, enough for the heads of both block types
        // read below.
        if (block <= 0 || block + 12 > m_blobSize) {
            *why = damagedBlob(f.name, mb);
            return false;
        }
        if (m_blobBlockAt != block) {
            // Marked as nothing kept before reading, because a failed read changes m_blobBlock and
            // would leave wrong bytes under the old position.
            m_blobBlockAt = -1;
            if (!readBlobBytes(block, qMin<qint64>(kMbBlock, m_blobSize - block), m_blobBlock)) {
                *why = QStringLiteral("a BLOB file nem olvasható (%1).").arg(mb);
                return false;
            }
            m_blobBlockAt = block;
        }
        const uchar* b = reinterpret_cast<const uchar*>(m_blobBlock.constData());
        const qint64 have = m_blobBlock.size();
        qint64 start = 0;
        if (index == 0xFF) {
            // A block of its own: type 2, its count of 4 KB blocks, the length
            // again, then the data, which must fit in those blocks.
            if (b[0] != 2 || le32(b + 3) != length || qint64(length) > qint64(le16(b + 1)) * kMbBlock - 9) {
                *why = damagedBlob(f.name, mb);
                return false;
            }
            start = block + 9;
        } else {
            // A block shared by small BLOBs: type 3, a table of 64 entries
            // of offset (in 16-byte units) and length.
            if (b[0] != 3 || index >= 64 || 12 + index * 5 + 5 > have) {
                *why = damagedBlob(f.name, mb);
                return false;
            }
            // Entry 3 starts at byte 12 + 15 = 27. With 21 as its first byte the data starts 336
            // bytes into the block; 3 as its second and 5 as its fifth give a length of 2 * 16 + 5
            // = 37, which must equal the length in the record.
            const uchar* e = b + 12 + index * 5;
            const quint32 entryLength = e[1] ? quint32(e[1] - 1) * 16 + e[4] : 0;
            if (e[0] == 0 || entryLength != length || qint64(e[0]) * 16 + length > kMbBlock) {
                *why = damagedBlob(f.name, mb);
                return false;
            }
            start = block + qint64(e[0]) * 16;
        }
        if (start + qint64(length) > m_blobSize) {
            *why = damagedBlob(f.name, mb);
            return false;
        }
        // Data lying wholly in the kept block is cut from it, so neighbouring small BLOBs cost one
        // read. Longer data is read past the kept block, which stays for the next record.
        if (start >= block && start + qint64(length) <= block + have)
            bytes = m_blobBlock.mid(int(start - block), int(length));
        else if (!readBlobBytes(start, length, bytes)) {
            *why = QStringLiteral("a BLOB file nem olvasható (%1).").arg(mb);
            return false;
        }
    }
    if (f.type == MemoBlob || f.type == FmtMemo)
        out = text(reinterpret_cast<const uchar*>(bytes.constData()), int(bytes.size()));
    else
        out = bytes;
    return true;
}

bool Table::read(const std::function<bool(const QVariantList& row)>& row, QString* error)
{
    if (!m_file || m_header.isEmpty())
        return fail(error, QStringLiteral("a tábla nincs megnyitva."));
    QVariantList values;
    QByteArray blockBuffer(m_blockSize, Qt::Uninitialized);
    values.resize(m_fields.size());
    qint64 seen = 0;
    int block = m_firstBlock;
    int visited = 0;
    // A 2048-byte block and 100-byte records give 2042 / 100 = 20 records.
    const qint64 recordsPerBlock = (m_blockSize - 6) / m_recordSize;
    QString why;
    while (block != 0) {
        // Each step follows a number taken from the file. A chain longer than the number of blocks
        // must have come back on itself, so counting the visits ends a loop.
        if (block < 0 || block > m_fileBlocks || ++visited > m_fileBlocks)
            return fail(error, QStringLiteral("a blokkok láncolata hibás (%1. blokk).").arg(block));
        // Blocks are numbered from 1 and follow the header; 0 ends the chain. With a 2048-byte
        // header and blocks of that size, block 3 starts at 6144.
        const qint64 start = m_headerSize + qint64(block - 1) * m_blockSize;
        if (start + m_blockSize > m_size)
            return fail(error, QStringLiteral("a file rövidebb a fejlécben jelzettnél (%1. blokk).").arg(block));
        if (!m_file->seek(start) || m_file->read(blockBuffer.data(), m_blockSize) != m_blockSize)
            return fail(error, QStringLiteral("a(z) %1. blokk nem olvasható.").arg(block));
        const uchar* b = reinterpret_cast<const uchar*>(blockBuffer.constData());
        const int next = le16(b);
        const qint16 lastOffset = qint16(le16(b + 4));
        // The block head gives the offset of its last record, not a count: 1900 with 100-byte
        // records means 20 records, 0 means one, and a negative number an empty block.
        const qint64 records = lastOffset < 0 ? 0 : lastOffset / m_recordSize + 1;
        if (lastOffset >= 0 && (lastOffset % m_recordSize != 0 || records > recordsPerBlock))
            return fail(error, QStringLiteral("a(z) %1. blokk fejléce hibás.").arg(block));
        for (qint64 r = 0; r < records; ++r) {
            const uchar* rec = b + 6 + r * m_recordSize;
            for (int i = 0; i < m_fields.size(); ++i) {
                const Field& f = m_fields.at(i);
                const uchar* p = rec + f.offset;
                // Taking a changeable reference makes Qt separate the list from any copy the
                // callback kept of the previous row, so kept rows don't change with the next
                // record.
                QVariant& v = values[i];
                if (isBlobType(f.type)) {
                    if (!decodeBlob(p, f, v, &why))
                        return fail(error, why);
                    continue;
                }
                // Alpha is left out because its own case tests the first byte.
                if (f.type != Alpha && allZero(p, f.size)) {
                    v = QVariant();
                    continue;
                }
                switch (f.type) {
                case Alpha: {
                    if (!p[0])
                        v = QVariant();
                    else
                        v = text(p, f.size);
                    break;
                }
                case Short: v = int(qint16(((p[0] << 8) | p[1]) ^ 0x8000)); break;
                case Long:
                case AutoInc: v = int(longValue(p)); break;
                case Number:
                case Currency: v = number(p); break;
                case Date: {
                    const qint64 day = longValue(p);
                    // A day out of range becomes an invalid QDate rather than a null, so the
                    // caller can tell a damaged date from an empty one.
                    v = day >= 1 && day <= kLastDay ? QDate::fromJulianDay(day + kJulianDayBeforeDay1) : QDate();
                    break;
                }
                // The top bit only marks the field as filled: 0x80 is false and 0x81 is true.
                case Logical: v = bool(p[0] & 0x7F); break;
                case Time: v = QTime::fromMSecsSinceStartOfDay(qBound(0, int(longValue(p)), 86399999)); break;
                case Timestamp: {
                    // Milliseconds counted in whole days plus a rest: 730120 days and 43200000 ms
                    // is noon on 1 January 2000.
                    const double ms = number(p);
                    const qint64 day = qint64(ms / 86400000.0);
                    const QDate d = day >= 1 && day <= kLastDay ? QDate::fromJulianDay(day + kJulianDayBeforeDay1) : QDate();
                    v = d.isValid() ? QVariant(QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms - day * 86400000.0))))
                                    : QVariant(QDateTime());
                    break;
                }
                case Bytes: v = QByteArray(reinterpret_cast<const char*>(p), f.size); break;
                default: v = QVariant(); break;
                }
            }
            ++seen;
            // Stopping early skips the row count check below, which holds only for a table read to
            // its end.
            if (!row(values))
                return true;
        }
        block = next;
    }
    if (seen != m_recordCount)
        return fail(error, QStringLiteral("a fejléc szerint %1 sora van, a blokkokban %2 található.")
                               .arg(m_recordCount)
                               .arg(seen));
    return true;
}

}
