/*
 * Imports items from a semicolon-separated file whose first line names the fields. The header is
 * matched against the ticked columns, giving a list of file positions and schema fields from which
 * the UPDATE and INSERT statements are built once. Each further line is then converted and either
 * refreshes an existing item or adds a new one. All lines share one transaction that is committed
 * after the last, so an exception on any line leaves before the commit.
 */
#include "masterdata/ItemImport.h"

#include "masterdata/ItemMaster.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
const QString kKey = QStringLiteral("cikkszam");

// Only the first 50 columns are looked at. Empty names are kept, because the index in this list is
// the column's position in the file.
QStringList headerPieces(const QString& line)
{
    QStringList names = line.split(QLatin1Char(';')).mid(0, 50);
    for (QString& n : names)
        n = n.trimmed().toLower();
    return names;
}

void prepare(QSqlQuery& q, const QString& sql)
{
    if (!q.prepare(sql))
        throw SqlError(q.lastError().text(), sql);
}

void exec(QSqlQuery& q)
{
    if (!q.exec())
        throw SqlError(q.lastError().text(), q.lastQuery());
}

struct Column {
    int position; // in the file, from 0
    const Schema::Field* field;
};
} // namespace

// Empty names are dropped here, so an index in this list is no file position; ImportItemFile takes
// the ticked columns by name. The names come back trimmed and in lower case.
QStringList ReadItemFileHeader(const QString& fileName)
{
    const QStringList lines = FileLines(ReadImportFile(fileName));
    QStringList names;
    if (lines.isEmpty())
        return names;
    for (const QString& n : headerPieces(lines.first()))
        if (!n.isEmpty())
            names << n;
    return names;
}

// The two quantity fields are refused although the table has them. The key field passes, so
// ImportItemFile leaves it out of the columns itself.
bool IsImportableItemColumn(const QString& name)
{
    if (name == QLatin1String("keszlet") || name == QLatin1String("kiadva"))
        return false;
    return Schema::table(QStringLiteral("cikkszam"))->field(name) != nullptr;
}

ItemImportResult ImportItemFile(const QString& fileName, const QStringList& tickedColumns,
                                const ImportProgress& progress)
{
    const QStringList lines = FileLines(ReadImportFile(fileName));
    const QStringList header = lines.isEmpty() ? QStringList() : headerPieces(lines.first());
    const int keyPosition = int(header.indexOf(kKey));
    if (keyPosition < 0)
        throw ImportError(QStringLiteral("Nincs \"cikkszam\" mező az betöltendő file-ban."));
    const Schema::Table* table = Schema::table(QStringLiteral("cikkszam"));

    // The columns are found by their place in the file, so an empty header
    // name before them does not shift every value into the next field.
    QList<Column> columns;
    for (int p = 0; p < header.size(); ++p) {
        const QString& name = header.at(p);
        if (name.isEmpty() || name == kKey || !tickedColumns.contains(name) || !IsImportableItemColumn(name))
            continue;
        const Schema::Field* field = table->field(name);
        if (field->type == Schema::FieldType::Logical || field->type == Schema::FieldType::AutoInc)
            continue;
        // When a field name stands twice in the header, the first place wins; a second one would
        // put the field into the SET list twice.
        bool duplicate = false;
        for (const Column& c : columns)
            duplicate = duplicate || c.field == field;
        if (!duplicate)
            columns.append({p, field});
    }

    // One statement for every line: an empty value binds null and keeps
    // the field as it was.
    QStringList sets;
    for (const Column& c : columns)
        sets << QStringLiteral("%1=COALESCE(?,%1)").arg(c.field->name);
    // A new row carries the key, the defaults the table has a field for, and the chosen columns,
    // each name once. The order of insertFields is the order in which the values are bound later.
    const QVariantMap defaults = NewItemDefaults();
    QStringList insertFields{kKey};
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        if (it.key() != kKey && table->field(it.key()))
            insertFields << it.key();
    for (const Column& c : columns)
        if (!insertFields.contains(c.field->name))
            insertFields << c.field->name;

    WriteTransaction transaction;
    QSqlDatabase db = Database::connection();
    QSqlQuery update(db);
    // With no column chosen there is nothing to set, so the UPDATE is not prepared and the SELECT
    // below decides whether an item exists.
    if (!columns.isEmpty())
        prepare(update, QStringLiteral("UPDATE cikkszam SET %1 WHERE cikkszam=?").arg(sets.join(QLatin1Char(','))));
    QSqlQuery exists(db);
    prepare(exists, QStringLiteral("SELECT 1 FROM cikkszam WHERE cikkszam=?"));
    QSqlQuery insert(db);
    prepare(insert, QStringLiteral("INSERT INTO cikkszam (%1) VALUES (%2)")
                        .arg(insertFields.join(QLatin1Char(',')),
                             QStringList(insertFields.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    const Schema::Field* keyField = table->field(kKey);

    ItemImportResult result;
    // The header line does not count: a file of 101 lines has a total of 100, and the loop index
    // is the number of lines done.
    const int total = int(lines.size()) - 1;
    QVariantList values(columns.size());
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList pieces = line.split(QLatin1Char(';'));
        // The key is trimmed like every other value: an untrimmed "ABC "
        // would never be found again once stored as a new item.
        const QString key = pieces.value(keyPosition).trimmed();
        // keyValue serves only the check; the trimmed text itself is bound. Rounded is refused
        // along with Refused, since a rounded key would name another item.
        QVariant keyValue;
        if (key.isEmpty() || ImportedValue(*keyField, key, keyValue) != ImportValue::Store)
            throw ImportError::atLine(i + 1, kKey, key);
        // A line shorter than the header yields empty pieces, which become null and so change
        // nothing in an existing item. The index i starts at 0 for the header, hence i + 1 in the
        // messages.
        for (int c = 0; c < columns.size(); ++c) {
            const QString piece = pieces.value(columns.at(c).position).trimmed();
            const ImportValue kept = ImportedValue(*columns.at(c).field, piece, values[c]);
            if (kept == ImportValue::Refused)
                throw ImportError::atLine(i + 1, columns.at(c).field->name, piece);
            if (kept == ImportValue::Rounded)
                result.rounded << QStringLiteral("%1. sor, %2: %3 helyett %4")
                                      .arg(i + 1)
                                      .arg(columns.at(c).field->name, piece, values.at(c).toString());
        }
        bool found = false;
        if (!columns.isEmpty()) {
            for (int c = 0; c < columns.size(); ++c)
                update.bindValue(c, values.at(c));
            // The key belongs to the last placeholder, the one in WHERE: with 3 columns they take
            // 0 to 2 and the key takes 3.
            update.bindValue(int(columns.size()), key);
            exec(update);
            // The UPDATE doubles as the existence test. A key that comes twice in the file is
            // inserted by its first line and refreshed by the second.
            found = update.numRowsAffected() > 0;
        } else {
            exists.bindValue(0, key);
            exec(exists);
            found = exists.next();
            // Releases the SELECT's result, so the prepared statement can be run again for the
            // next line.
            exists.finish();
        }
        if (found) {
            ++result.refreshed;
        } else {
            // Starts from the defaults and lays only the non-null values over them, so an empty
            // piece leaves a new item its default.
            QVariantMap row = defaults;
            row.insert(kKey, key);
            for (int c = 0; c < columns.size(); ++c)
                if (!values.at(c).isNull())
                    row.insert(columns.at(c).field->name, values.at(c));
            for (int f = 0; f < insertFields.size(); ++f)
                insert.bindValue(f, row.value(insertFields.at(f)));
            exec(insert);
            ++result.added;
            result.newItems << key + QLatin1Char(';') + row.value(QStringLiteral("cikkszam_nev")).toString();
        }
        // Blank lines are passed over before this point and report nothing, so the count can jump
        // by more than one.
        if (progress)
            progress(i, total);
    }
    transaction.commit();
    return result;
}
