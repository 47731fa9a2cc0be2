/*
 * Reads a libpq result row by row and turns the server's text into typed QVariants. The object
 * owns the result from construction and clears it once, and moves hand over that ownership. A new
 * reader stands before the first row, so next() must succeed before value() yields anything.
 * value() picks the type from the column's type identifier, then parses the cell's text to match.
 */
#include "store/ServerRows.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <libpq-fe.h>

#include <utility>

namespace {
// The type identifiers of the server's catalog (pg_type.oid): fixed since
// the server's first releases.
enum : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
};

QMetaType typeOf(Oid type)
{
    switch (type) {
    case kBool:
        return QMetaType::fromType<bool>();
    case kInt2:
    case kInt4:
        return QMetaType::fromType<int>();
    case kInt8:
        return QMetaType::fromType<qlonglong>();
    case kOid:
        return QMetaType::fromType<uint>();
    case kFloat4:
    case kFloat8:
    case kNumeric:
        // A numeric becomes a double too, so digits beyond roughly the fifteenth are not kept.
        return QMetaType::fromType<double>();
    case kDate:
        return QMetaType::fromType<QDate>();
    case kTimestamp:
    case kTimestampTz:
        return QMetaType::fromType<QDateTime>();
    default:
        return QMetaType::fromType<QString>();
    }
}
} // namespace

ServerRows::ServerRows(pg_result* result)
    : m_result(result)
{
}

ServerRows::~ServerRows()
{
    PQclear(m_result);
}

ServerRows::ServerRows(ServerRows&& other) noexcept
    : m_result(std::exchange(other.m_result, nullptr))
    , m_row(other.m_row)
{
}

ServerRows& ServerRows::operator=(ServerRows&& other) noexcept
{
    // Without this test a self-move would clear the result and then go on holding the freed
    // pointer.
    if (this != &other) {
        PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
        m_row = other.m_row;
    }
    return *this;
}

int ServerRows::size() const
{
    return m_result ? PQntuples(m_result) : 0;
}

bool ServerRows::next()
{
    // With 2 rows, m_row goes -1, 0, 1; the third call returns false and leaves it at 1, so
    // value() still reads the last row.
    if (m_row + 1 >= size())
        return false;
    ++m_row;
    return true;
}

QVariant ServerRows::value(int column) const
{
    if (!m_result || m_row < 0 || m_row >= size() || column < 0 || column >= PQnfields(m_result))
        return {};
    const QMetaType type = typeOf(PQftype(m_result, column));
    // PQgetvalue gives an empty string for NULL, so NULL must be told apart here; the null keeps
    // its column's type, unlike the invalid value returned above.
    if (PQgetisnull(m_result, m_row, column))
        return QVariant(type);
    const char* raw = PQgetvalue(m_result, m_row, column);
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(raw[0] == 't');
    case QMetaType::Int:
        return QVariant(QByteArray(raw).toInt());
    case QMetaType::LongLong:
        return QVariant(QByteArray(raw).toLongLong());
    case QMetaType::UInt:
        return QVariant(QByteArray(raw).toUInt());
    case QMetaType::Double:
        return QVariant(QByteArray(raw).toDouble());
    case QMetaType::QDate:
        return QVariant(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate));
    case QMetaType::QDateTime:
        // The first 19 characters end at the seconds: 2024-03-05 14:07:09.25+01 is read as
        // 2024-03-05 14:07:09, without fraction or offset.
        return QVariant(QDateTime::fromString(QString::fromLatin1(raw).left(19), Qt::ISODate));
    default:
        return QVariant(QString::fromUtf8(raw));
    }
}
