#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Writes master-data rows from field maps, with bound parameters only.
// Values are stored as the schema's types keep them: a Logical as 0/1, a
// date as ISO text, a blank text or an invalid date as null (a blank field
// is a null field, as the old tables kept it). Fields the table does not
// have are ignored.

// The value as it is written into table.field.
QVariant StoredValue(const QString& table, const QString& field, const QVariant& value);

// Inserts a row of the given fields less those in skip; returns the new
// row's id (the auto-increment key). Throws SqlError.
QVariant InsertRow(const QString& table, const QVariantMap& values, const QStringList& skip = {});

// Updates the named fields of the row whose keyFields hold keyValues.
// Throws SqlError.
void UpdateRow(const QString& table, const QVariantMap& values, const QStringList& fields,
               const QStringList& keyFields, const QVariantList& keyValues);

// Reads the first row of a statement with bound parameters into a field
// map; empty when there is no row. Throws SqlError.
QVariantMap ReadRow(const QString& sql, const QVariantList& params);
