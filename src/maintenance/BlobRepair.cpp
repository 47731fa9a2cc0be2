#include "maintenance/BlobRepair.h"

#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QSqlQuery>

namespace BlobRepair {
namespace {

const QString kTable = QStringLiteral("cikkszam");
const QString kScratch = QStringLiteral("temp.cikkszam_ujraepites");

QStringList column(QSqlDatabase db, const QString& sql, int index)
{
    QStringList out;
    QSqlQuery q = RunSql(sql, {kTable}, db);
    while (q.next())
        out << q.value(index).toString();
    return out;
}

}

void run(QSqlDatabase db)
{
    WriteTransaction tx(db);
    const QString tableSql =
        QueryValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"), {kTable}, db).toString();
    if (tableSql.isEmpty())
        throw SqlError(QStringLiteral("no such table: ") + kTable);
    const QString info = QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid");
    const QStringList names = column(db, info, 0);
    const QStringList types = column(db, info, 1);
    // Indexes as they stand, the primary key's own aside.
    const QStringList indexSqls =
        column(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL"), 0);

    // The rows wait in a scratch table of the same column types, so no value
    // changes its kind on the way; the table itself is made again from its
    // own definition, so it stays exactly what it was, only written afresh.
    QStringList defs;
    for (int i = 0; i < names.size(); ++i)
        defs << names.at(i) + QLatin1Char(' ') + types.at(i);
    const QString list = names.join(QStringLiteral(", "));
    ExecSql(QStringLiteral("CREATE TABLE %1 (%2)").arg(kScratch, defs.join(QStringLiteral(", "))), db);
    ExecSql(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM main.%3").arg(kScratch, list, kTable), db);
    ExecSql(QStringLiteral("DROP TABLE main.") + kTable, db);
    ExecSql(tableSql, db);
    ExecSql(QStringLiteral("INSERT INTO main.%3 (%2) SELECT %2 FROM %1").arg(kScratch, list, kTable), db);
    ExecSql(QStringLiteral("DROP TABLE ") + kScratch, db);
    for (const QString& sql : indexSqls)
        ExecSql(sql, db);
    // An index of the schema the table had lost comes back too.
    const Schema::Table* t = Schema::table(kTable);
    for (const Schema::Index& ix : t->indexes) {
        bool present = true;
        for (const QString& f : ix.fields)
            present = present && names.contains(f, Qt::CaseInsensitive);
        const QString name = t->name + QLatin1Char('_') + ix.name;
        if (present && !QueryValue(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"), {name}, db).isValid())
            ExecSql(Schema::createIndexSql(*t, ix), db);
    }
    // The item search index follows the rows' numbers, which the table
    // written afresh gives anew, and its triggers went with the table.
    for (const QString& sql : Schema::dropSearchIndexSql() + Schema::searchIndexSql())
        ExecSql(sql, db);
    tx.commit();
}

}
