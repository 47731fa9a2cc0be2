#include "store/SqlHelpers.h"

#include "base/ValueHelpers.h"

#include <QSqlError>
#include <QSqlRecord>

SqlError::SqlError(const QString& message, const QString& sql)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sql(sql)
{
}

QString SqlQuote(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString SqlDateLiteral(const QDate& date)
{
    return QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\'');
}

QString SqlNumberText(double number)
{
    if (number == qint64(number) && qAbs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', 15);
}

namespace {
QString replaceLine(QStringList& lines, const QString& keyword, const QString& replacement)
{
    for (QString& line : lines) {
        if (line.toUpper().startsWith(keyword)) {
            line = replacement;
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}
}

QString SetWhereClause(QStringList& lines, const QString& condition)
{
    return replaceLine(lines, QStringLiteral("WHERE"), QStringLiteral("WHERE ") + condition);
}

QString SetOrderByClause(QStringList& lines, const QString& order)
{
    return replaceLine(lines, QStringLiteral("ORDER"), QStringLiteral("ORDER BY ") + order + QLatin1Char(';'));
}

QSqlQuery RunSql(const QString& sql, const QVariantList& params, QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw SqlError(q.lastError().text(), sql);
        return q;
    }
    if (!q.prepare(sql))
        throw SqlError(q.lastError().text(), sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        throw SqlError(q.lastError().text(), sql);
    return q;
}

void ExecSql(const QString& sql, QSqlDatabase db)
{
    RunSql(sql, {}, db);
}

QVariant QueryValue(const QString& sql, const QVariantList& params, QSqlDatabase db)
{
    QSqlQuery q = RunSql(sql, params, db);
    return q.next() ? q.value(0) : QVariant();
}

void QueryToList(const QString& sql, const QString& field, QStringList& list, QSqlDatabase db)
{
    list.clear();
    QSqlQuery q = RunSql(sql, {}, db);
    const int col = q.record().indexOf(field);
    while (q.next())
        list << ValueToText(q.value(col < 0 ? 0 : col));
}

int QueryInt(const QString& sql, int fallback, QSqlDatabase db)
{
    return ValueToInt(QueryValue(sql, {}, db), fallback);
}

double QueryReal(const QString& sql, double fallback, QSqlDatabase db)
{
    return ValueToFloat(QueryValue(sql, {}, db), fallback);
}

bool QueryBool(const QString& sql, bool fallback, QSqlDatabase db)
{
    return ValueToBool(QueryValue(sql, {}, db), fallback);
}

QString QueryStr(const QString& sql, QSqlDatabase db)
{
    return ValueToText(QueryValue(sql, {}, db));
}

WriteTransaction::WriteTransaction(QSqlDatabase db)
    : m_db(db)
{
    ExecSql(QStringLiteral("BEGIN IMMEDIATE"), m_db);
    m_open = true;
}

WriteTransaction::~WriteTransaction()
{
    if (m_open) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void WriteTransaction::commit()
{
    if (!m_open)
        return;
    ExecSql(QStringLiteral("COMMIT"), m_db);
    m_open = false;
}

void WriteTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    ExecSql(QStringLiteral("ROLLBACK"), m_db);
}
