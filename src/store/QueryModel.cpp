#include "store/QueryModel.h"

#include "base/HuFormat.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstring>

QueryModel::QueryModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void QueryModel::setSql(const QString& sql)
{
    m_lines = sql.split(QLatin1Char('\n'));
}

void QueryModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_columnFields.clear();
    for (const GridColumn& c : m_columns)
        m_columnFields << fieldIndex(c.field);
    endResetModel();
}

int QueryModel::columnOfField(const QString& field) const
{
    if (m_columns.isEmpty())
        return fieldIndex(field);
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int QueryModel::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// The type a declared column type gives, as Qt's SQLite driver reads it.
QMetaType::Type declaredType(const char* decl)
{
    const QString t = QString::fromUtf8(decl).toLower();
    if (t == QLatin1String("integer") || t == QLatin1String("int"))
        return QMetaType::Int;
    if (t == QLatin1String("double") || t == QLatin1String("float") || t == QLatin1String("real")
        || t.startsWith(QLatin1String("numeric")))
        return QMetaType::Double;
    if (t == QLatin1String("blob"))
        return QMetaType::QByteArray;
    if (t == QLatin1String("boolean") || t == QLatin1String("bool"))
        return QMetaType::Bool;
    return QMetaType::QString;
}

QMetaType::Type storedType(int sqliteType)
{
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return QMetaType::Int;
    case SQLITE_FLOAT:
        return QMetaType::Double;
    case SQLITE_BLOB:
        return QMetaType::QByteArray;
    case SQLITE_TEXT:
        return QMetaType::QString;
    default:
        return QMetaType::UnknownType;
    }
}

void bind(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (IsNullValue(v)) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

}

void QueryModel::open()
{
    beginResetModel();
    m_cells.clear();
    m_text.clear();
    m_rowCount = 0;
    m_open = false;
    try {
        // Straight from SQLite: a list of many thousand rows opens at the
        // pace of the engine's own reading, without a driver between.
        QSqlDatabase db = Database::connection();
        sqlite3* h = handleOf(db);
        if (!h)
            throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."), sql());
        const QByteArray text = sql().toUtf8();
        Statement stmt;
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt.st, nullptr) != SQLITE_OK || !stmt.st)
            throw SqlError::fromEngine(sqlite3_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)), sql());
        for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it) {
            const int index = sqlite3_bind_parameter_index(stmt.st, (QLatin1Char(':') + it.key()).toUtf8().constData());
            if (index > 0)
                bind(stmt.st, index, it.value());
        }
        const int n = sqlite3_column_count(stmt.st);
        m_fieldNames.clear();
        m_fieldTypes.clear();
        for (int i = 0; i < n; ++i) {
            m_fieldNames << QString::fromUtf8(sqlite3_column_name(stmt.st, i));
            const char* decl = sqlite3_column_decltype(stmt.st, i);
            m_fieldTypes << (decl && *decl ? declaredType(decl) : QMetaType::UnknownType);
        }
        bool first = true;
        for (;;) {
            const int rc = sqlite3_step(stmt.st);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                throw SqlError::fromEngine(sqlite3_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)), sql());
            for (int i = 0; i < n; ++i) {
                const int type = sqlite3_column_type(stmt.st, i);
                if (first && m_fieldTypes[i] == QMetaType::UnknownType)
                    m_fieldTypes[i] = storedType(type);
                Cell c;
                switch (type) {
                case SQLITE_INTEGER:
                    c.kind = Cell::Integer;
                    c.integer = sqlite3_column_int64(stmt.st, i);
                    break;
                case SQLITE_FLOAT:
                    c.kind = Cell::Real;
                    c.real = sqlite3_column_double(stmt.st, i);
                    break;
                case SQLITE_NULL:
                    c.offset = 0;
                    break;
                default: {
                    const bool blob = type == SQLITE_BLOB;
                    const char* bytes = blob ? static_cast<const char*>(sqlite3_column_blob(stmt.st, i))
                                             : reinterpret_cast<const char*>(sqlite3_column_text(stmt.st, i));
                    c.kind = blob ? Cell::Blob : Cell::Text;
                    c.length = quint32(sqlite3_column_bytes(stmt.st, i));
                    c.offset = quint64(m_text.size());
                    m_text.append(bytes, c.length);
                }
                }
                m_cells.append(c);
            }
            first = false;
            ++m_rowCount;
        }
        // Computed columns have no declared type: take it from the values.
        for (int i = 0; i < n; ++i) {
            if (m_fieldTypes[i] != QMetaType::QString && m_fieldTypes[i] != QMetaType::UnknownType)
                continue;
            for (int r = 0; r < m_rowCount; ++r) {
                const Cell& c = m_cells.at(qsizetype(r) * n + i);
                if (c.kind == Cell::Null)
                    continue;
                if (c.kind == Cell::Integer)
                    m_fieldTypes[i] = QMetaType::LongLong;
                else if (c.kind == Cell::Real)
                    m_fieldTypes[i] = QMetaType::Double;
                break;
            }
        }
        m_columnFields.clear();
        for (const GridColumn& c : m_columns)
            m_columnFields << fieldIndex(c.field);
        m_open = true;
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void QueryModel::close()
{
    beginResetModel();
    m_cells.clear();
    m_cells.squeeze();
    m_text.clear();
    m_text.squeeze();
    m_rowCount = 0;
    m_open = false;
    endResetModel();
}

QVariant QueryModel::value(int row, int field) const
{
    if (row < 0 || row >= m_rowCount || field < 0 || field >= m_fieldNames.size())
        return {};
    return toVariant(cell(row, field), field);
}

QVariant QueryModel::toVariant(const Cell& c, int field) const
{
    switch (c.kind) {
    case Cell::Integer:
        return QVariant(c.integer);
    case Cell::Real:
        return QVariant(c.real);
    case Cell::Text:
        return QVariant(QString::fromUtf8(m_text.constData() + c.offset, c.length));
    case Cell::Blob:
        return QVariant(QByteArray(m_text.constData() + c.offset, c.length));
    case Cell::Null:
        break;
    }
    return QVariant(QMetaType(m_fieldTypes.value(field, QMetaType::UnknownType)));
}

QVariant QueryModel::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

int QueryModel::fieldOfColumn(int column) const
{
    if (m_columns.isEmpty())
        return column;
    return m_columnFields.value(column, -1);
}

QString QueryModel::displayText(int row, int column) const
{
    const QString format = m_columns.isEmpty() ? QString() : m_columns.value(column).format;
    return HuFormat::value(value(row, fieldOfColumn(column)), format);
}

int QueryModel::locate(const QString& field, const QVariant& v) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        return -1;
    const QString wanted = ValueToText(v);
    const QByteArray wantedBytes = wanted.toUtf8();
    for (int r = 0; r < m_rowCount; ++r) {
        const Cell& c = cell(r, f);
        if (c.kind == Cell::Null)
            continue;
        // Text is compared as stored, without making a string of every row.
        if (c.kind == Cell::Text) {
            if (c.length == quint32(wantedBytes.size())
                && memcmp(m_text.constData() + c.offset, wantedBytes.constData(), c.length) == 0)
                return r;
        } else if (ValueToText(toVariant(c, f)) == wanted) {
            return r;
        }
    }
    return -1;
}

int QueryModel::locatePrefix(const QString& field, const QString& prefix) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        return -1;
    const int col = columnOfField(field);
    const QString p = prefix.toUpper();
    for (int r = 0; r < m_rowCount; ++r) {
        const QString text = col >= 0 && !m_columns.isEmpty() ? displayText(r, col) : HuFormat::value(value(r, f));
        if (text.toUpper().startsWith(p))
            return r;
    }
    return -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_columns.isEmpty() ? int(m_fieldNames.size()) : int(m_columns.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int field = fieldOfColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
    case Qt::UserRole:
        return value(index.row(), field);
    case Qt::TextAlignmentRole:
        if (!m_columns.isEmpty())
            return int(m_columns.at(index.column()).alignment);
        return {};
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!m_styler)
            return {};
        QVariant bg, fg;
        m_styler(*this, index.row(), index.column(), bg, fg);
        return role == Qt::BackgroundRole ? bg : fg;
    }
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.isEmpty() ? m_fieldNames.value(section) : m_columns.value(section).title;
    if (role == Qt::TextAlignmentRole && !m_columns.isEmpty())
        return int(m_columns.at(section).alignment);
    return {};
}
