/*
 * Turns rows given by field name into fixed-length records, packed into numbered, linked blocks
 * behind a header. writeTable looks the table up in the schema, hands the caller's producer a
 * function that adds one row, and then closes the table. The writer takes its record layout from
 * columnOf, reserves room for the header and collects rows in one block buffer, written out when
 * the next row finds it full. The file is complete only after finish(), which writes the last
 * block and returns to fill in the header.
 */
#pragma once

// A Paradox data folder of a real store's size for the take-over benchmark,
// written by a small writer of its own (the tests hold the reader to pxlib;
// the benchmark has no pxlib): one table at a time, a block at a time, so
// that writing ten years of books costs a block of memory. Memos are short
// enough for the record; each table with memo fields gets an empty .MB.
#include "LargeStore.h"
#include "base/CodePage.h"
#include "store/Schema.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>

#include <cstring>
#include <functional>

namespace ParadoxFolder {

struct Column {
    QString name;
    quint8 type;
    int size;
};

// The size is the bytes a value takes in the record, so the sizes add up to the record length.
// Alpha alone takes its width from the schema.
inline Column columnOf(const Schema::Field& f)
{
    using FT = Schema::FieldType;
    switch (f.type) {
    case FT::Alpha: return {f.name, 0x01, f.width};
    case FT::LongInt: return {f.name, 0x04, 4};
    case FT::Number: return {f.name, 0x06, 8};
    case FT::AutoInc: return {f.name, 0x16, 4};
    // A DateTime keeps only its day: add() converts both types with toDate().
    case FT::Date:
    case FT::DateTime: return {f.name, 0x02, 4};
    case FT::Logical: return {f.name, 0x09, 1};
    case FT::Memo: return {f.name, 0x0C, 20};
    }
    return {};
}

class TableWriter
{
public:
    // Blocks of 16 KB: the 16-bit block numbers reach 1 GB of rows.
    static constexpr int kBlock = 16384;
    static constexpr int kHeader = 4096;

    TableWriter(const QString& folder, const Schema::Table& t)
        : m_file(QDir(folder).filePath(t.name + QStringLiteral(".DB"))), m_block(kBlock, '\0')
    {
        for (const Schema::Field& f : t.fields) {
            m_columns << columnOf(f);
            m_recordSize += m_columns.last().size;
        }
        // Six bytes go to the block's own header and a record never spans two blocks: records of
        // 100 bytes fit 163 times (16378 / 100), the rest stays zero.
        m_perBlock = (kBlock - 6) / m_recordSize;
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Holds the place of the header, whose record and block counts are not known until
        // finish().
        m_file.write(QByteArray(kHeader, '\0'));
        bool memo = false;
        for (const Column& c : m_columns)
            memo = memo || c.type == 0x0C;
        if (memo) {
            QFile mb(QDir(folder).filePath(t.name + QStringLiteral(".MB")));
            mb.open(QIODevice::WriteOnly | QIODevice::Truncate);
            mb.write(QByteArray(4096, '\0'));
        }
        m_name = t.name;
    }

    // values in the table's field order; null for an empty field.
    void add(const QVariantList& values)
    {
        // Flushed only when another row is at hand, so a full block can already name the next one
        // as its successor.
        if (m_inBlock == m_perBlock)
            flush();
        uchar* rec = reinterpret_cast<uchar*>(m_block.data()) + 6 + m_inBlock * m_recordSize;
        std::memset(rec, 0, size_t(m_recordSize));
        // The offset moves on in the loop header, so a field skipped as null still keeps its room,
        // all zero bytes.
        for (int i = 0, at = 0; i < m_columns.size(); at += m_columns.at(i).size, ++i) {
            const QVariant& v = values.at(i);
            if (v.isNull())
                continue;
            uchar* p = rec + at;
            const Column& c = m_columns.at(i);
            switch (c.type) {
            case 0x01: {
                const QByteArray b = CodePage::toCp852(v.toString()).left(c.size);
                std::memcpy(p, b.constData(), size_t(b.size()));
                break;
            }
            // Up to 10 bytes of text come first, longer text is cut; the length goes low byte
            // first into bytes 14 to 17 of the 20.
            case 0x0C: {
                const QByteArray b = CodePage::toCp852(v.toString()).left(c.size - 10);
                std::memcpy(p, b.constData(), size_t(b.size()));
                const quint32 len = quint32(b.size());
                for (int k = 0; k < 4; ++k)
                    p[c.size - 6 + k] = uchar(len >> (8 * k));
                break;
            }
            case 0x04:
            case 0x16: putLong(p, v.toInt()); break;
            // Days counted with 0001-01-01 as day 1: 2016-01-01 gives 735964.
            case 0x02: putLong(p, int(v.toDate().toJulianDay() - 1721425)); break;
            // False is 0x80, not 0, which would read as an empty field.
            case 0x09: p[0] = v.toBool() ? 0x81 : 0x80; break;
            case 0x06: {
                const double d = v.toDouble();
                quint64 bits;
                std::memcpy(&bits, &d, 8);
                // Makes the bytes, high one first, sort as the numbers do: 1.0 becomes
                // BFF0000000000000, -1.0 becomes 400FFFFFFFFFFFFF.
                bits = d >= 0 ? bits | 0x8000000000000000ULL : ~bits;
                for (int k = 0; k < 8; ++k)
                    p[k] = uchar(bits >> (56 - 8 * k));
                break;
            }
            }
        }
        ++m_inBlock;
        ++m_records;
    }

    void finish()
    {
        // A table without rows still gets one empty block.
        if (m_inBlock > 0 || m_blocks == 0)
            flush(true);
        else
            patchLastNext();
        QByteArray h(kHeader, '\0');
        uchar* p = reinterpret_cast<uchar*>(h.data());
        put16(p + 0x00, quint16(m_recordSize));
        put16(p + 0x02, kHeader);
        p[0x04] = 0;
        p[0x05] = kBlock / 1024;
        put32(p + 0x06, quint32(m_records));
        put16(p + 0x0A, quint16(m_blocks));
        put16(p + 0x0C, quint16(m_blocks));
        put16(p + 0x0E, 1);
        put16(p + 0x10, quint16(m_blocks));
        put16(p + 0x21, quint16(m_columns.size()));
        put32(p + 0x25, 0xFF00FF00u);
        p[0x39] = 0x0C;
        put16(p + 0x6A, 852);
        int at = 0x78;
        for (const Column& c : m_columns) {
            p[at++] = c.type;
            p[at++] = uchar(c.size);
        }
        at += 4 + 4 * int(m_columns.size());
        const QByteArray name = m_name.toLatin1();
        std::memcpy(p + at, name.constData(), size_t(name.size()));
        at += 261;
        for (const Column& c : m_columns) {
            const QByteArray n = c.name.toLatin1();
            std::memcpy(p + at, n.constData(), size_t(n.size()));
            at += int(n.size()) + 1;
        }
        m_file.seek(0);
        m_file.write(h);
        m_file.close();
    }

private:
    static void put16(uchar* p, quint16 v) { p[0] = uchar(v); p[1] = uchar(v >> 8); }
    static void put32(uchar* p, quint32 v)
    {
        for (int k = 0; k < 4; ++k)
            p[k] = uchar(v >> (8 * k));
    }
    // High byte first with the sign bit flipped, so negatives sort before positives: -1 is
    // 7FFFFFFF, 1 is 80000001.
    static void putLong(uchar* p, int v)
    {
        const quint32 u = quint32(v) ^ 0x80000000u;
        for (int k = 0; k < 4; ++k)
            p[k] = uchar(u >> (24 - 8 * k));
    }

    void flush(bool last = false)
    {
        uchar* b = reinterpret_cast<uchar*>(m_block.data());
        ++m_blocks;
        put16(b, last ? 0 : quint16(m_blocks + 1));
        put16(b + 2, quint16(m_blocks - 1));
        // The offset of the last record, not a count: 163 records of 100 bytes give 16200, an
        // empty block minus one record length.
        put16(b + 4, quint16(m_inBlock == 0 ? -m_recordSize : (m_inBlock - 1) * m_recordSize));
        m_file.write(m_block);
        m_inBlock = 0;
        std::memset(b, 0, kBlock);
    }
    // The table ended on a full block: its next pointer must say none.
    void patchLastNext()
    {
        const qint64 at = kHeader + qint64(m_blocks - 1) * kBlock;
        m_file.seek(at);
        m_file.write(QByteArray(2, '\0'));
        m_file.seek(m_file.size());
    }

    QFile m_file;
    QByteArray m_block;
    QList<Column> m_columns;
    QString m_name;
    int m_recordSize = 0;
    int m_perBlock = 0;
    int m_inBlock = 0;
    int m_blocks = 0;
    qint64 m_records = 0;
};

// The rows of one table by field name, in the table's field order.
inline void writeTable(const QString& folder, const QString& table,
                       const std::function<void(const std::function<void(const QVariantMap&)>&)>& rows)
{
    const Schema::Table& t = *Schema::table(table);
    TableWriter w(folder, t);
    QVariantList values;
    // Runs once per row while rows() is working; it refers to locals here, so the producer must
    // not keep it.
    rows([&](const QVariantMap& m) {
        values.clear();
        // A field missing from the map becomes a null value and is left empty; a key the table
        // lacks is ignored.
        for (const Schema::Field& f : t.fields)
            values << m.value(f.name);
        w.add(values);
    });
    w.finish();
}

}
