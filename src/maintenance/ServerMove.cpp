#include "maintenance/ServerMove.h"

#include "maintenance/MaintenanceProgress.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/ServerCopy.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

#include <sqlite3.h>

namespace ServerMove {
namespace {

// A folder's value as the server's column wants it: Logicals as true/false,
// dates as dates (a folder may hold a date with its time, or none at all),
// blank text as NULL as the row writer keeps it.
QVariant serverValue(const Schema::Field& f, const QVariant& v)
{
    if (v.isNull())
        return QVariant();
    switch (f.type) {
    case Schema::FieldType::Logical: {
        const QString t = v.toString().trimmed();
        return QVariant(t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                        || t == QLatin1String("I"));
    }
    case Schema::FieldType::Date: {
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
        // text was named before the copy, and is here only when the
        // administrator chose to cut it.
        return QVariant(v.toString().left(qMax(f.width, f.storedWidth)));
    }
    case Schema::FieldType::Memo:
        return QVariant(v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString());
    }
    return v;
}

// Rows copied so far across the whole move, for the progress bar and the
// estimate of the time left.
struct MoveProgress {
    MaintenanceProgress& bar;
    qint64 total = 0;
    qint64 done = 0;
    QElapsedTimer clock;

    void row(const QString& table)
    {
        ++done;
        if (done % 500 != 0 && done != total)
            return;
        bar.setPosition(total > 0 ? int(done * 1000 / total) : 1000);
        QString left;
        const qint64 ms = clock.elapsed();
        if (done > 0 && ms > 2000) {
            const qint64 rest = ms * (total - done) / done / 1000;
            left = rest >= 120 ? QStringLiteral(", hátra kb. %1 perc").arg(rest / 60)
                               : QStringLiteral(", hátra kb. %1 mp").arg(rest);
        }
        bar.status(QStringLiteral("Másolás: %1 (%2 / %3 sor%4)").arg(table).arg(done).arg(total).arg(left));
    }
};

// A folder's value of one field as SQLite holds it, in the type the Qt
// driver would give it (the rare values serverValue must judge).
QVariant storedValue(sqlite3_stmt* row, int i)
{
    switch (sqlite3_column_type(row, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(row, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(row, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(row, i)), sqlite3_column_bytes(row, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, i)),
                                          sqlite3_column_bytes(row, i)));
    }
}

// A date text the server takes as it stands: yyyy-mm-dd of a real day.
bool isPlainDate(const char* t, int bytes)
{
    if (bytes != 10 || t[4] != '-' || t[7] != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return false;
    const auto n = [t](int at, int len) {
        int v = 0;
        for (int i = at; i < at + len; ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    return QDate(n(0, 4), n(5, 2), n(8, 2)).isValid();
}

// One field of a folder's row into the copy: the common values (integers,
// texts within their width, plain dates) straight from SQLite's bytes, any
// other through serverValue as the driver would have read it.
void copyField(ServerCopy& out, const Schema::Field& f, sqlite3_stmt* row, int i)
{
    const int type = sqlite3_column_type(row, i);
    if (type == SQLITE_NULL) {
        out.addNull();
        return;
    }
    switch (f.type) {
    case Schema::FieldType::LongInt:
    case Schema::FieldType::AutoInc:
        if (type == SQLITE_INTEGER) {
            char digits[24];
            const int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(sqlite3_column_int64(row, i)));
            out.addPlain(digits, n);
            return;
        }
        break;
    case Schema::FieldType::Alpha:
    case Schema::FieldType::Memo:
        if (type == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
            const int bytes = sqlite3_column_bytes(row, i);
            // No more bytes than the width: no more characters either. A
            // text that is no UTF-8 goes the driver's way (its bytes made
            // valid), as the server would refuse it.
            if ((f.type == Schema::FieldType::Memo || bytes <= qMax(f.width, f.storedWidth))
                && QByteArrayView(text, bytes).isValidUtf8()) {
                out.addText(text, bytes);
                return;
            }
        }
        break;
    case Schema::FieldType::Date:
        if (type == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
            if (isPlainDate(text, sqlite3_column_bytes(row, i))) {
                out.addPlain(text, 10);
                return;
            }
        }
        break;
    default:
        break;
    }
    out.addValue(serverValue(f, storedValue(row, i)));
}

// Rows go in with COPY, the server's own bulk load: INSERT statements, even
// of many rows each, made the move of a large folder several times what the
// server needs to take the same rows from its own dump. A folder's rows are
// read with SQLite's own calls: the driver's values cost more than the copy.
void copyTable(QSqlDatabase source, QSqlDatabase target, const Schema::Table& t, MoveProgress& progress)
{
    QStringList names;
    for (const Schema::Field& f : t.fields)
        names << f.name;
    const QString select = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), t.name);
    progress.bar.status(QStringLiteral("Másolás: %1").arg(t.name));
    try {
        ServerCopy out(target, t.name, names);
        if (sqlite3* db = SqliteExtensions::nativeHandle(source)) {
            sqlite3_stmt* row = nullptr;
            if (sqlite3_prepare_v2(db, select.toUtf8().constData(), -1, &row, nullptr) != SQLITE_OK)
                throw SqlError::fromEngine(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), select);
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
                for (int i = 0; i < t.fields.size(); ++i)
                    copyField(out, t.fields.at(i), row, i);
                out.endRow();
                progress.row(t.name);
            }
            sqlite3_finalize(row);
            if (rc != SQLITE_DONE)
                throw SqlError::fromEngine(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), select);
        } else {
            QSqlQuery in = RunSql(select, {}, source);
            QVariantList values;
            values.reserve(t.fields.size());
            while (in.next()) {
                values.clear();
                for (int i = 0; i < t.fields.size(); ++i)
                    values << serverValue(t.fields.at(i), in.value(i));
                out.addRow(values);
                progress.row(t.name);
            }
        }
        out.finish();
    } catch (const SqlError& e) {
        throw SqlError(QStringLiteral("%1 tábla: %2").arg(t.name, e.message()), e.sql());
    }
}

}

QString LongText::describe() const
{
    return QStringLiteral("%1 (%2) %3: %4 karakter, a mező %5").arg(table, key, field).arg(length).arg(width);
}

QList<LongText> longTexts(QSqlDatabase source)
{
    QList<LongText> out;
    // One pass over each table for all of its texts: a large folder's
    // tables are read once, not once a field.
    for (const Schema::Table& t : Schema::tables()) {
        QList<const Schema::Field*> texts;
        QStringList lengths;
        QStringList tooLong;
        for (const Schema::Field& f : t.fields) {
            if (f.type != Schema::FieldType::Alpha)
                continue;
            const int width = qMax(f.width, f.storedWidth);
            texts << &f;
            lengths << QStringLiteral("length(%1)").arg(f.name);
            tooLong << QStringLiteral("length(%1) > %2").arg(f.name).arg(width);
        }
        if (texts.isEmpty())
            continue;
        QStringList keyExpr;
        for (const QString& k : t.primaryKey)
            keyExpr << QStringLiteral("'%1=' || COALESCE(CAST(%1 AS TEXT), '')").arg(k);
        QSqlQuery q = RunSql(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %5")
                                 .arg(keyExpr.join(QStringLiteral(" || ', ' || ")), lengths.join(QStringLiteral(", ")),
                                      t.name, tooLong.join(QStringLiteral(" OR ")),
                                      t.primaryKey.join(QStringLiteral(", "))),
                             {}, source);
        QList<LongText> found;
        while (q.next()) {
            for (int i = 0; i < texts.size(); ++i) {
                const Schema::Field& f = *texts.at(i);
                const int width = qMax(f.width, f.storedWidth);
                const int length = q.value(i + 1).toInt();
                if (length > width)
                    found.append({t.name, q.value(0).toString(), f.name, length, width});
            }
        }
        // Field by field, as the schema lists them, each in key order.
        for (const Schema::Field* f : texts)
            for (const LongText& l : found)
                if (l.field == f->name)
                    out.append(l);
    }
    return out;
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

Result run(QSqlDatabase source, QSqlDatabase target, MaintenanceProgress& progress, bool cutLongTexts)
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
    MoveProgress moved{progress};
    try {
        r.longTexts = longTexts(source);
        if (!r.longTexts.isEmpty() && !cutLongTexts) {
            QStringList lines;
            for (const LongText& l : r.longTexts)
                lines << l.describe();
            r.error = QStringLiteral("A mappában vannak a kiszolgáló mezőjénél hosszabb szövegek, ezért semmi sem "
                                     "költözött:\r\n")
                + lines.join(QStringLiteral("\r\n"));
            return r;
        }
        for (const Schema::Table& t : tables)
            moved.total += QueryInt(QStringLiteral("SELECT count(*) FROM ") + t.name, 0, source);
    } catch (const SqlError& e) {
        r.error = QStringLiteral("A mappa adatbázisa nem olvasható.\r\n") + e.message();
        return r;
    }
    progress.start(1000);
    moved.clock.start();
    try {
        WriteTransaction tx(target);
        QString error;
        if (!Database::createTables(target, &error, false))
            throw SqlError(error);
        for (const Schema::Table& t : tables)
            copyTable(source, target, t, moved);
        progress.status(QStringLiteral("Indexek készítése…"));
        if (!Database::createServerIndexes(target, &error))
            throw SqlError(error);
        if (!Database::syncKeys(target, &error))
            throw SqlError(error);
        const QStringList before = figures(source);
        const QStringList after = figures(target);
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
    // Rows copied in bulk leave the server with no statistics and no
    // visibility map until autovacuum comes round: the first seats would
    // plan on guesses and read every counted list through the table. The
    // moved store is whole already, so a refusal here changes nothing.
    progress.status(QStringLiteral("A kiszolgáló statisztikáinak frissítése…"));
    for (const Schema::Table& t : tables) {
        try {
            ExecSql(QStringLiteral("VACUUM (ANALYZE) ") + t.name, target);
        } catch (const SqlError&) {
        }
    }
    progress.setPosition(1000);
    progress.finish();
    r.done = true;
    return r;
}

}
