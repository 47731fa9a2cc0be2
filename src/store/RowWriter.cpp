/*
 * Turns field maps into INSERT and UPDATE statements and reads a row back as such a map. The
 * schema decides which fields enter a written statement and, through StoredValue, in what form
 * each value is bound. Both writers first check whether the store has moved and throw before any
 * SQL is built; ReadRow makes no such check.
 */
#include "store/RowWriter.h"
#include "store/StoreMarker.h"

#include "base/HuFormat.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>

QVariant StoredValue(const QString& table, const QString& field, const QVariant& value)
{
    const Schema::Table* t = Schema::table(table);
    const Schema::Field* f = t ? t->field(field) : nullptr;
    // A field the schema does not know passes through unconverted; any null becomes an invalid
    // QVariant.
    if (!f || IsNullValue(value))
        return IsNullValue(value) ? QVariant() : value;
    switch (f->type) {
    case Schema::FieldType::Alpha:
    case Schema::FieldType::Memo: {
        const QString text = value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Schema::FieldType::Logical:
        // Text needs its own test: QVariant::toBool takes any text but "", "0" and "false" as
        // true, so "N" would be stored as true.
        if (value.typeId() == QMetaType::QString)
            return SqlDialect::logicalValue(IsFlagI(value) || value.toString() == QLatin1String("1")
                                                || value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0,
                                            Database::connection());
        return SqlDialect::logicalValue(value.toBool(), Database::connection());
    case Schema::FieldType::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else
            d = HuFormat::parseDate(value.toString());
        return d.isValid() ? QVariant(DateValue(d)) : QVariant();
    }
    case Schema::FieldType::DateTime:
        return MomentValue(value);
    case Schema::FieldType::LongInt:
    case Schema::FieldType::AutoInc:
        return QVariant(qlonglong(ValueToInt(value)));
    case Schema::FieldType::Number:
        return QVariant(ValueToFloat(value));
    }
    return value;
}

// A folder whose store moved to a server takes no more rows: the two stores
// would part (the login log still records who looked).
void refuseOnMovedFolder()
{
    if (!Database::movedTo().isEmpty())
        throw SqlError(StoreMarker::movedText(Database::movedTo()));
}

QVariant InsertRow(const QString& table, const QVariantMap& values, const QStringList& skip)
{
    refuseOnMovedFolder();
    const Schema::Table* t = Schema::table(table);
    QStringList fields;
    QStringList marks;
    QVariantList params;
    // One pass fills all three lists, so the n-th mark belongs to the n-th field. The map runs in
    // key order: db=5 and cikkszam="A1" give "(cikkszam,db) VALUES (?,?)".
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (skip.contains(it.key()) || !t || !t->field(it.key()))
            continue;
        fields << it.key();
        marks << QStringLiteral("?");
        params << StoredValue(table, it.key(), it.value());
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, fields.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    QString key;
    for (const Schema::Field& f : t ? t->fields : QList<Schema::Field>())
        if (f.type == Schema::FieldType::AutoInc)
            key = f.name;
    // A table without an AutoInc field, such as cikkszam, has no generated key to report, so the
    // caller gets an invalid QVariant.
    if (key.isEmpty()) {
        RunSql(sql, params);
        return {};
    }
    return SqlDialect::insertReturningKey(sql, params, key, Database::connection());
}

void UpdateRow(const QString& table, const QVariantMap& values, const QStringList& fields,
               const QStringList& keyFields, const QVariantList& keyValues)
{
    refuseOnMovedFolder();
    const Schema::Table* t = Schema::table(table);
    QStringList sets;
    QVariantList params;
    for (const QString& f : fields) {
        // A field absent from values keeps its stored content, while one present with a null is
        // overwritten with null. The schema ignores case in names, but the map lookup does not.
        if (!t || !t->field(f) || !values.contains(f))
            continue;
        sets << f + QStringLiteral("=?");
        params << StoredValue(table, f, values.value(f));
    }
    if (sets.isEmpty())
        return;
    QStringList where;
    for (const QString& k : keyFields)
        where << QStringLiteral("(%1=?)").arg(k);
    // Marks are filled by position: the SET values come first, then the keys, in the order of
    // keyFields. The keys are bound as given, without StoredValue.
    params << keyValues;
    RunSql(QStringLiteral("UPDATE %1 SET %2 WHERE %3;").arg(table, sets.join(QLatin1Char(',')), where.join(QStringLiteral(" AND "))),
           params);
}

QVariantMap ReadRow(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = RunSql(sql, params);
    QVariantMap row;
    if (!q.next())
        return row;
    const QSqlRecord rec = q.record();
    // A null column still gets an entry, so an empty map means no row. Of two columns with the
    // same name, the later one wins.
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i), q.value(i));
    return row;
}
