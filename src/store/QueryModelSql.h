#pragma once

// The small pieces of SQLite work the windowed lists of QueryModel share:
// statements of their own making, values bound and read.
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"

#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace QueryModelSql {

inline QString lastPart(const QString& name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

// A statement of our own making, stepped to its end; throws SqlError.
class Statement
{
public:
    Statement(sqlite3* db, const QString& sql)
        : m_db(db)
        , m_sql(sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_st, nullptr) != SQLITE_OK || !m_st)
            fail();
    }
    ~Statement() { sqlite3_finalize(m_st); }
    sqlite3_stmt* get() const { return m_st; }
    bool step()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }

private:
    [[noreturn]] void fail()
    {
        throw SqlError::fromEngine(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql);
    }
    sqlite3* m_db;
    QString m_sql;
    sqlite3_stmt* m_st = nullptr;
};

inline sqlite3* handle()
{
    sqlite3* h = SqliteExtensions::nativeHandle(Database::connection());
    if (!h)
        throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."), QString());
    return h;
}

// A joining value as the engine gave it: a number or a text.
inline QVariant columnValue(sqlite3_stmt* st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, column)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                          sqlite3_column_bytes(st, column)));
    }
}

inline void bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong) {
        sqlite3_bind_int64(st, index, v.toLongLong());
    } else {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

// An integer answer of a statement with one bound value (or none).
inline qint64 countOf(sqlite3* db, const QString& sql, sqlite3_value* bound = nullptr, qint64 key = 0, bool bindKey = false)
{
    Statement st(db, sql);
    if (bound)
        sqlite3_bind_value(st.get(), 1, bound);
    if (bindKey)
        sqlite3_bind_int64(st.get(), 2, key);
    return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
}

}
