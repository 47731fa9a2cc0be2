#include "maintenance/BlobRepair.h"

#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QSqlQuery>

namespace BlobRepair {
namespace {

const QString kTable = QStringLiteral("cikkszam");
const QString kScratch = QStringLiteral("cikkszam_ujraepites");

struct Column {
    QString name;
    QString declaredType;
};

QList<Column> columnsOf(QSqlDatabase db, const QString& table)
{
    QList<Column> out;
    QSqlQuery q = RunSql(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table}, db);
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// The columns the table has now, in its order: those the schema knows as it
// defines them, any other as declared. A folder not yet upgraded keeps its
// shape; the upgrade, not this repair, adds what it lacks.
QString createScratchSql(const QList<Column>& columns)
{
    const Schema::Table* t = Schema::table(kTable);
    QStringList defs;
    bool hasKey = false;
    for (const Column& c : columns) {
        const Schema::Field* f = t->field(c.name);
        defs << (f ? Schema::columnDefinition(*f) : c.name + QLatin1Char(' ') + c.declaredType);
        hasKey = hasKey || c.name.compare(t->primaryKey.constFirst(), Qt::CaseInsensitive) == 0;
    }
    if (hasKey)
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(t->primaryKey.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(kScratch, defs.join(QStringLiteral(",\n  ")));
}

}

void run(QSqlDatabase db)
{
    const QList<Column> columns = columnsOf(db, kTable);
    if (columns.isEmpty())
        throw SqlError(QStringLiteral("no such table: ") + kTable);
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    const QString list = names.join(QStringLiteral(", "));

    WriteTransaction tx(db);
    ExecSql(createScratchSql(columns), db);
    ExecSql(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(kScratch, list, kTable), db);
    ExecSql(QStringLiteral("DROP TABLE ") + kTable, db);
    ExecSql(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(kScratch, kTable), db);
    const Schema::Table* t = Schema::table(kTable);
    for (const Schema::Index& ix : t->indexes) {
        bool present = true;
        for (const QString& f : ix.fields)
            present = present && names.contains(f, Qt::CaseInsensitive);
        if (present)
            ExecSql(Schema::createIndexSql(*t, ix), db);
    }
    tx.commit();
}

}
