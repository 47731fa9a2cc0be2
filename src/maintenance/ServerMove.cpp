/*
 * Copies the schema's tables row by row from a folder store into an empty server database and
 * accepts the result only when both sides give the same figures. run() checks the target, opens a
 * transaction on it, creates the tables, lets copyTable() fill them in the order of
 * Schema::tables(), then syncs the keys and compares. serverValue() stands between reading and
 * binding and turns loosely typed values into what the server's columns take. A failed statement
 * arrives as SqlError and ends as a difference does: an error text, with done still false.
 */
#include "maintenance/ServerMove.h"

#include "maintenance/MaintenanceProgress.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace ServerMove {
namespace {

// A folder's value as the server's column wants it: Logicals as true/false,
// dates as dates (a folder may hold a date with its time, or none at all),
// blank text as NULL as the row writer keeps it.
QVariant serverValue(const Schema::Field& f, const QVariant& v)
{
    // Null leaves before the switch, because the conversions below would turn it into false, 0 or
    // empty text.
    if (v.isNull())
        return QVariant();
    switch (f.type) {
    case Schema::FieldType::Logical: {
        // Whatever is not "1", "true" in any case or a capital "I" counts as false, so "N", "0"
        // and blank text do too.
        const QString t = v.toString().trimmed();
        return QVariant(t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                        || t == QLatin1String("I"));
    }
    case Schema::FieldType::Date: {
        // The first ten characters hold the date: "2019-03-05 14:20:00" gives 2019-03-05. Text
        // that does not parse, blank text included, becomes NULL.
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case Schema::FieldType::DateTime:
        // The moment as the folder wrote it; the server reads the text.
        return MomentValue(v);
    case Schema::FieldType::LongInt:
    case Schema::FieldType::AutoInc:
        return QVariant(v.toLongLong());
    case Schema::FieldType::Number:
        return QVariant(v.toDouble());
    case Schema::FieldType::Alpha: {
        // The folder never enforced the widths; the server does. A longer
        // text is kept whole rather than cut: the copy stops and says where.
        return QVariant(v.toString());
    }
    case Schema::FieldType::Memo:
        return QVariant(v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString());
    }
    return v;
}

// Both statements are built from t.fields in the same order, so result column i, placeholder i and
// field i are the same column. Fields a and b give "SELECT a, b FROM t" and "INSERT INTO t (a, b)
// VALUES (?, ?)".
void copyTable(QSqlDatabase source, QSqlDatabase target, const Schema::Table& t)
{
    QStringList names, marks;
    for (const Schema::Field& f : t.fields) {
        names << f.name;
        marks << QStringLiteral("?");
    }
    const QString select = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), t.name);
    QSqlQuery in = RunSql(select, {}, source);
    QSqlQuery out(target);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(t.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // Prepared once for the table; each row then only replaces the bound values.
    if (!out.prepare(insert))
        throw SqlError(out.lastError(), insert);
    while (in.next()) {
        for (int i = 0; i < t.fields.size(); ++i)
            out.bindValue(i, serverValue(t.fields.at(i), in.value(i)));
        if (!out.exec())
            throw SqlError(QStringLiteral("%1 tábla: %2").arg(t.name, SqlError(out.lastError(), insert).message()),
                           insert);
    }
}

}

// Row counts come first, in schema order, then the totals. The order is the same for any database,
// and run() relies on it to compare two lists by index.
QStringList figures(QSqlDatabase db)
{
    QStringList out;
    for (const Schema::Table& t : Schema::tables())
        out << QStringLiteral("%1=%2").arg(t.name).arg(QueryInt(QStringLiteral("SELECT count(*) FROM ") + t.name, -1, db));
    // SUM over a table with no rows gives NULL; COALESCE makes that 0.
    const QList<QPair<QString, QString>> totals = {
        {QStringLiteral("keszlet"), QStringLiteral("SELECT COALESCE(SUM(keszlet),0) FROM cikkszam")},
        {QStringLiteral("kiadva"), QStringLiteral("SELECT COALESCE(SUM(kiadva),0) FROM cikkszam")},
        {QStringLiteral("dolgozo_cikkszam.db"), QStringLiteral("SELECT COALESCE(SUM(db),0) FROM dolgozo_cikkszam")},
        {QStringLiteral("cikkkarton.db"), QStringLiteral("SELECT COALESCE(SUM(db),0) FROM cikkkarton")},
        {QStringLiteral("cikkkarton.zaro"), QStringLiteral("SELECT COALESCE(SUM(zaro),0) FROM cikkkarton")},
    };
    for (const auto& [name, sql] : totals)
        out << QStringLiteral("%1=%2").arg(name, SqlNumberText(QueryReal(sql, 0, db)));
    return out;
}

Result run(QSqlDatabase source, QSqlDatabase target, MaintenanceProgress& progress)
{
    Result r;
    if (!SqlDialect::isServer(target)) {
        r.error = QStringLiteral("A cél nem adatbázis-kiszolgáló.");
        return r;
    }
    if (!Database::isEmpty(target)) {
        r.error = QStringLiteral("A kiszolgálón lévő adatbázis nem üres; csak üres adatbázisba lehet költöztetni.");
        return r;
    }
    const QList<Schema::Table>& tables = Schema::tables();
    // One step for each table and a last one after the commit.
    progress.start(int(tables.size()) + 1);
    try {
        // Declared inside the try, so a throw destroys it uncommitted before the handler runs.
        WriteTransaction tx(target);
        QString error;
        if (!Database::createTables(target, &error))
            throw SqlError(error);
        for (const Schema::Table& t : tables) {
            progress.status(QStringLiteral("Másolás: %1").arg(t.name));
            copyTable(source, target, t);
            progress.step();
        }
        // Rows arrive with their own keys, and PostgreSQL does not advance a sequence for a key
        // given explicitly, so this has to follow the copy.
        if (!Database::syncKeys(target, &error))
            throw SqlError(error);
        const QStringList before = figures(source);
        // Read over the connection that holds the open transaction, so the rows not yet committed
        // are counted.
        const QStringList after = figures(target);
        // value(i) gives empty text past the end, so a figure lacking on the server also counts as
        // a difference.
        for (int i = 0; i < before.size(); ++i)
            if (before.at(i) != after.value(i))
                r.differences << before.at(i).section(QLatin1Char('='), 0, 0) + QStringLiteral(": ")
                        + before.at(i).section(QLatin1Char('='), 1) + QStringLiteral(" / ")
                        + after.value(i).section(QLatin1Char('='), 1);
        if (!r.differences.isEmpty()) {
            // Nothing half-moved is left on the server.
            tx.rollback();
            r.error = QStringLiteral("Az átköltöztetett adatok eltérnek a mappáétól, ezért a kiszolgálón nem maradt "
                                     "semmi (mappa / kiszolgáló):\r\n")
                + r.differences.join(QStringLiteral("\r\n"));
            progress.finish();
            return r;
        }
        tx.commit();
    } catch (const SqlError& e) {
        r.error = QStringLiteral("Az átköltöztetés nem sikerült, a kiszolgálón nem maradt semmi.\r\n") + e.message();
        progress.finish();
        return r;
    }
    progress.step();
    progress.finish();
    r.done = true;
    return r;
}

}
