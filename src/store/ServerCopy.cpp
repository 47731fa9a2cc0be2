/*
 * Streams rows to a PostgreSQL table through libpq's COPY protocol, on the connection that Qt's
 * driver already holds. The constructor puts the connection into copy mode, the add functions
 * build text rows in a buffer, and endRow() passes the buffer on whenever it has grown to a chunk.
 * finish() must come last, as only there the server's verdict on the rows is read. Until the copy
 * has ended, the connection can run no other statement.
 */
#include "store/ServerCopy.h"

#include "store/SqlHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>

#include <cmath>

namespace {

PGconn* handleOf(const QSqlDatabase& db)
{
    // The driver hands out its handle as a variant holding a PGconn pointer, so the type name is
    // checked before the cast, and constData() points to that pointer rather than to the
    // connection. Another driver gives null, which the constructor turns into an SqlError.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

// COPY's text form: a backslash, tab, line feed or carriage return inside a
// value would end it, so each is written escaped.
void appendText(QByteArray& out, const QByteArray& text)
{
    // Going byte by byte is right for UTF-8: the bytes of a multi-byte character are all above 127
    // and never match a case below.
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

void appendValue(QByteArray& out, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        // The unescaped mark for NULL. A text that happens to read \N has its backslash doubled by
        // appendText() and so stays a text; an empty text is an empty field.
        out += "\\N";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        out += v.toBool() ? 't' : 'f';
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        out += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        // Whole numbers (most of a store's quantities) as integers; others
        // in the shortest form that reads back as the same double.
        const double d = v.toDouble();
        // 12.0 goes out as 12, and 2.5 takes the other branch as 2.5.
        if (d == double(qint64(d)) && std::abs(d) < 1e15)
            out += QByteArray::number(qint64(d));
        else
            out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        return;
    }
    case QMetaType::QDate:
        out += v.toDate().toString(Qt::ISODate).toLatin1();
        return;
    case QMetaType::QDateTime:
        out += v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        return;
    default:
        appendText(out, v.toString().toUtf8());
    }
}

constexpr int kChunk = 256 * 1024;

} // namespace

ServerCopy::ServerCopy(const QSqlDatabase& db, const QString& table, const QStringList& columns)
    : m_conn(handleOf(db))
{
    // Names of the schema description, unquoted as the tables were made.
    m_sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QStringLiteral(", ")));
    if (!m_conn)
        throw SqlError(QStringLiteral("Nincs kapcsolat a kiszolgálóval."), m_sql);
    PGresult* r = PQexec(m_conn, m_sql.toUtf8().constData());
    const bool ok = r && PQresultStatus(r) == PGRES_COPY_IN;
    // The message is copied before PQclear(), which frees the result it belongs to. With no result
    // at all, the reason is found on the connection.
    const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn)).trimmed();
    PQclear(r);
    if (!ok)
        throw SqlError(QSqlError(QString(), text, QSqlError::StatementError), m_sql);
    // Set only once the server has accepted the COPY, so it marks exactly the time in which the
    // copy still has to be ended.
    m_open = true;
    m_buffer.reserve(kChunk + 4096);
}

ServerCopy::~ServerCopy()
{
    // A failure text makes the server reject the whole COPY, which also leaves the caller's
    // transaction aborted, to be rolled back.
    if (m_open)
        end("megszakítva");
}

void ServerCopy::addRow(const QVariantList& values)
{
    for (const QVariant& v : values)
        addValue(v);
    endRow();
}

void ServerCopy::addValue(const QVariant& value)
{
    // The flag, not the buffer, tells whether a tab is due, because a first field may be empty and
    // add no bytes.
    if (m_rowStarted)
        m_buffer += '\t';
    m_rowStarted = true;
    appendValue(m_buffer, value);
}

void ServerCopy::addNull()
{
    // Goes by addPlain() because addText() would escape the backslash and send a text instead of
    // NULL.
    addPlain("\\N", 2);
}

void ServerCopy::addText(const char* utf8, int bytes)
{
    if (m_rowStarted)
        m_buffer += '\t';
    m_rowStarted = true;
    // Wraps the caller's bytes without copying; they need to live only until this call returns.
    appendText(m_buffer, QByteArray::fromRawData(utf8, bytes));
}

void ServerCopy::addPlain(const char* text, int bytes)
{
    if (m_rowStarted)
        m_buffer += '\t';
    m_rowStarted = true;
    // Nothing is escaped here, so a tab, line feed or backslash in the text would break the row.
    m_buffer.append(text, bytes);
}

void ServerCopy::endRow()
{
    m_buffer += '\n';
    m_rowStarted = false;
    // Checked only after the line feed, so a chunk sent from here ends with a complete row.
    if (m_buffer.size() >= kChunk)
        send();
}

void ServerCopy::send()
{
    if (m_buffer.isEmpty())
        return;
    if (PQputCopyData(m_conn, m_buffer.constData(), int(m_buffer.size())) != 1) {
        // Read before end(), whose further libpq calls may replace the message.
        const QString text = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        end(nullptr);
        throw SqlError::lostConnection(text, m_sql);
    }
    m_buffer.clear();
}

void ServerCopy::end(const char* failure)
{
    m_open = false;
    PQputCopyEnd(m_conn, failure);
    // libpq accepts the next command only after PQgetResult() has returned null.
    while (PGresult* r = PQgetResult(m_conn))
        PQclear(r);
}

void ServerCopy::finish()
{
    if (!m_open)
        return;
    send();
    // Cleared before anything below can throw, so the destructor does not end the copy a second
    // time.
    m_open = false;
    QString text;
    QString state;
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        text = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    while (PGresult* r = PQgetResult(m_conn)) {
        // Only the first error is kept, with its SQLSTATE, so that the caller can tell the kinds
        // of failure apart.
        if (PQresultStatus(r) != PGRES_COMMAND_OK && text.isEmpty()) {
            text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            if (const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE))
                state = QString::fromLatin1(s);
        }
        PQclear(r);
    }
    if (!text.isEmpty()) {
        if (PQstatus(m_conn) == CONNECTION_BAD)
            throw SqlError::lostConnection(text, m_sql);
        throw SqlError(QSqlError(QString(), text, QSqlError::StatementError, state), m_sql);
    }
}
