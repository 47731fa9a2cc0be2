#include "store/QueryModel.h"

#include "store/HuFormat.h"
#include "store/SqlHelpers.h"
#include "store/ValueHelpers.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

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

void QueryModel::open()
{
    beginResetModel();
    m_rows.clear();
    m_open = false;
    try {
        QSqlQuery q(Database::connection());
        q.setForwardOnly(true);
        if (!q.prepare(sql()))
            throw SqlError(q.lastError().text(), sql());
        for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it)
            if (sql().contains(QLatin1Char(':') + it.key()))
                q.bindValue(QLatin1Char(':') + it.key(), it.value());
        if (!q.exec())
            throw SqlError(q.lastError().text(), sql());
        const QSqlRecord rec = q.record();
        m_fieldNames.clear();
        m_fieldTypes.clear();
        for (int i = 0; i < rec.count(); ++i) {
            m_fieldNames << rec.fieldName(i);
            m_fieldTypes << QMetaType::Type(rec.field(i).metaType().id());
        }
        const int n = rec.count();
        while (q.next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = q.value(i);
            m_rows.append(std::move(row));
        }
        // Computed columns have no declared type: take it from the values.
        for (int i = 0; i < n; ++i) {
            if (m_fieldTypes[i] != QMetaType::QString && m_fieldTypes[i] != QMetaType::UnknownType)
                continue;
            for (const QVector<QVariant>& row : std::as_const(m_rows)) {
                const QVariant& v = row.at(i);
                if (IsNullValue(v))
                    continue;
                const int t = v.typeId();
                if (t == QMetaType::LongLong || t == QMetaType::Int)
                    m_fieldTypes[i] = QMetaType::LongLong;
                else if (t == QMetaType::Double)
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
    m_rows.clear();
    m_open = false;
    endResetModel();
}

QVariant QueryModel::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fieldNames.size())
        return {};
    return m_rows.at(row).at(field);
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
    for (int r = 0; r < m_rows.size(); ++r)
        if (!IsNullValue(m_rows.at(r).at(f)) && ValueToText(m_rows.at(r).at(f)) == wanted)
            return r;
    return -1;
}

int QueryModel::locatePrefix(const QString& field, const QString& prefix) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        return -1;
    const int col = columnOfField(field);
    const QString p = prefix.toUpper();
    for (int r = 0; r < m_rows.size(); ++r) {
        const QString text = col >= 0 && !m_columns.isEmpty() ? displayText(r, col) : HuFormat::value(m_rows.at(r).at(f));
        if (text.toUpper().startsWith(p))
            return r;
    }
    return -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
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
