#include "maintenance/SchemaUpgrade.h"

#include "maintenance/MaintenanceProgress.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/StoreMarker.h"

#include <QSqlError>
#include <QSqlQuery>

namespace SchemaUpgrade {
namespace {

enum class Kind { Ignored, Stops };

// One check of a table's field list: when the field is missing, the
// statements run in order. steps is how far the progress bar moves.
struct FieldCheck {
    int steps;
    const char* table;
    const char* field;
    Kind kind;
    QStringList statements;
};

// The column as the one schema description defines it for the engine, so
// that an upgraded table and a newly created one are alike (a folder's
// CHAR(n) and BLOB are no server types: there VARCHAR(n) and TEXT).
QString addColumn(const char* table, const char* field, bool server)
{
    const Schema::Table* t = Schema::table(QString::fromLatin1(table));
    const Schema::Field* f = t ? t->field(QString::fromLatin1(field)) : nullptr;
    Q_ASSERT(f);
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
        .arg(QString::fromLatin1(table), server ? Schema::serverColumnDefinition(*f) : Schema::columnDefinition(*f));
}

QString setText(const char* table, const char* field, const char* value)
{
    return QStringLiteral("UPDATE %1 SET %2=%3;").arg(QString::fromLatin1(table), QString::fromLatin1(field),
                                                      SqlQuote(QString::fromLatin1(value)));
}

QString transferTypeInsert()
{
    return QStringLiteral("INSERT INTO prntip (prntip, prntip_nev, tipus, alapok)\nVALUES(") + SqlQuote(QStringLiteral("A"))
        + QStringLiteral(", ") + SqlQuote(QStringLiteral("Átadás")) + QStringLiteral(", 0, 3);");
}

// Tables in the order they are checked; the field list of each is read
// once, before its checks, so a field added by one check is not seen by a
// later check of the same table.
QList<FieldCheck> fieldChecks(bool server)
{
    using K = Kind;
    const auto addColumn = [server](const char* table, const char* field) {
        return SchemaUpgrade::addColumn(table, field, server);
    };
    return {
        {1, "gysz", "torolve", K::Stops,
         {addColumn("gysz", "torolve"), addColumn("gysz", "dat_torolve"), setText("gysz", "torolve", "N")}},
        {1, "felhasznalo", "lehetb", K::Stops,
         {addColumn("felhasznalo", "lehetb"), setText("felhasznalo", "lehetb", "I"), addColumn("felhasznalo", "lehets"),
          setText("felhasznalo", "lehets", "I")}},
        {2, "beallit", "megjmodosit", K::Ignored, {addColumn("beallit", "megjmodosit"), setText("beallit", "megjmodosit", "N")}},
        {1, "beallit", "vanbelep", K::Ignored, {addColumn("beallit", "vanbelep"), setText("beallit", "vanbelep", "I")}},
        // An older store goes on issuing overdue devices with a warning
        // only, as it did before the switch existed.
        {0, "beallit", "bevizsg_tilt", K::Ignored,
         {addColumn("beallit", "bevizsg_tilt"), setText("beallit", "bevizsg_tilt", "N")}},
        {0, "beallit", "bevizsg_nap", K::Ignored,
         {addColumn("beallit", "bevizsg_nap"), QStringLiteral("UPDATE beallit SET bevizsg_nap=14;")}},
        {1, "cikkkarton", "gysz", K::Ignored, {addColumn("cikkkarton", "gysz")}},
        {1, "dolgozo", "emil", K::Ignored, {addColumn("dolgozo", "emil")}},
        {1, "dolgozo", "csoport", K::Ignored, {addColumn("dolgozo", "csoport"), setText("dolgozo", "csoport", "N")}},
        {0, "dolgozo", "ktgh", K::Ignored, {addColumn("dolgozo", "ktgh")}},
        {0, "dolgozo", "felelos", K::Ignored, {addColumn("dolgozo", "felelos")}},
        {1, "cikkszam", "polc", K::Stops, {addColumn("cikkszam", "polc")}},
        {0, "cikkszam", "vkod", K::Stops, {addColumn("cikkszam", "vkod"), QStringLiteral("UPDATE cikkszam SET vkod=1;")}},
        {1, "cikkszam", "munkaruha", K::Stops,
         {addColumn("cikkszam", "munkaruha"), setText("cikkszam", "munkaruha", "N"), addColumn("cikkszam", "kihordas"),
          QStringLiteral("UPDATE cikkszam SET kihordas=0;")}},
        {0, "cikkszam", "figyelmeztet", K::Stops,
         {addColumn("cikkszam", "figyelmeztet"), setText("cikkszam", "figyelmeztet", "N"),
          addColumn("cikkszam", "dat_figyelmeztet"), addColumn("cikkszam", "str_figyelmeztet")}},
        {1, "cikkszam", "kategoria", K::Ignored, {addColumn("cikkszam", "kategoria")}},
        {1, "cikkszam", "beszallito", K::Ignored, {addColumn("cikkszam", "beszallito")}},
        {1, "cikkszam", "beszallito_nev", K::Ignored, {addColumn("cikkszam", "beszallito_nev")}},
        {1, "cikkszam", "kiadva", K::Ignored,
         {addColumn("cikkszam", "kiadva"), QStringLiteral("UPDATE cikkszam SET kiadva=0;"),
          QStringLiteral("UPDATE cikkszam SET kiadva=(SELECT SUM(dolgozo_cikkszam.db) FROM dolgozo_cikkszam "
                         "WHERE (cikkszam.cikkszam = dolgozo_cikkszam.cikkszam));")}},
        {1, "cikkszam", "vangysz", K::Ignored, {addColumn("cikkszam", "vangysz"), setText("cikkszam", "vangysz", "N")}},
        {1, "cikkszam", "dat_bevizsg", K::Ignored, {addColumn("cikkszam", "dat_bevizsg")}},
        {1, "cikkszam", "dat_kellbevizsg", K::Ignored, {addColumn("cikkszam", "dat_kellbevizsg")}},
        {1, "cikkszam", "kellbevizsg", K::Ignored, {addColumn("cikkszam", "kellbevizsg")}},
        {1, "cikkszam", "gysz", K::Ignored, {addColumn("cikkszam", "gysz")}},
        {0, "cikkszam", "bevizsg_honap", K::Ignored, {addColumn("cikkszam", "bevizsg_honap")}},
        {1, "dolgozo_cikkszam", "gysz", K::Ignored, {addColumn("dolgozo_cikkszam", "gysz")}},
        {1, "mozgas_sorok", "gysz", K::Ignored, {addColumn("mozgas_sorok", "gysz")}},
        {1, "mozgas_sorok", "vgysz", K::Ignored, {addColumn("mozgas_sorok", "vgysz")}},
        {1, "mozgas", "beszallito", K::Ignored, {addColumn("mozgas", "beszallito")}},
        {1, "mozgas", "dolgozo2", K::Ignored, {addColumn("mozgas", "dolgozo2")}},
        {1, "prntip", "alapok", K::Ignored, {addColumn("prntip", "alapok"), QStringLiteral("UPDATE prntip SET alapok=0;")}},
    };
}

// The tables older versions lacked, created as the current version creates
// them (with their indexes; the rebuild that follows makes them again).
const char* const kNewTables[] = {"gysz", "kategoria", "beszallito", "tartozek", "cikkkarton", "leltarkorr"};

class Runner
{
public:
    Runner(QSqlDatabase db, Result& result) : m_db(db), m_result(result) {}

    bool exec(const QString& sql)
    {
        m_result.statements << sql;
        QSqlQuery q(m_db);
        if (q.exec(sql))
            return true;
        m_lastError = q.lastError().text();
        return false;
    }

    QStringList names(const QString& sql)
    {
        QStringList out;
        QSqlQuery q(m_db);
        if (q.exec(sql))
            while (q.next())
                out << q.value(0).toString();
        return out;
    }

    QString lastError() const { return m_lastError; }

private:
    QSqlDatabase m_db;
    Result& m_result;
    QString m_lastError;
};

// A server made by an older version keeps a moment (the login log's) as a
// DATE, which drops the time of day, and a password's hash in a column as
// narrow as the typed password, which refuses it; an older tool added text
// fields as blank-padded CHAR(n). Such a column becomes what a new store
// gets (the days it holds kept as their midnight, a CHAR's padding dropped
// by the cast). False when a change failed (r's last error says why).
bool widenColumns(QSqlDatabase db, Runner& r)
{
    for (const Schema::Table& t : Schema::tables())
        for (const Schema::Field& f : t.fields) {
            if (f.type != Schema::FieldType::DateTime && f.type != Schema::FieldType::Alpha)
                continue;
            QSqlQuery q = RunSql(QStringLiteral("SELECT data_type, character_maximum_length FROM information_schema.columns "
                                                "WHERE table_schema = current_schema() AND table_name = ? "
                                                "AND column_name = ?"),
                                 {t.name, f.name.toLower()}, db);
            if (!q.next())
                continue;
            const QString type = q.value(0).toString();
            const bool mended = f.type == Schema::FieldType::DateTime
                ? type == QLatin1String("date")
                : type == QLatin1String("character") || q.value(1).toInt() < qMax(f.width, f.storedWidth);
            if (mended
                && !r.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                               .arg(t.name, f.name, Schema::serverColumnDefinition(f).section(QLatin1Char(' '), 1))))
                return false;
        }
    return true;
}

bool containsName(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

}

QStringList addedFields()
{
    QStringList out;
    for (const FieldCheck& check : fieldChecks(false))
        for (const QString& sql : check.statements)
            if (sql.startsWith(QLatin1String("ALTER TABLE")))
                out << QString::fromLatin1(check.table) + QLatin1Char('.') + sql.section(QLatin1Char(' '), 5, 5);
    return out;
}

QStringList addedTables()
{
    QStringList out;
    for (const char* name : kNewTables)
        out << QString::fromLatin1(name);
    return out;
}

QStringList valueStatements(const QStringList& missingFields)
{
    const auto missing = [&](const QString& table, const QString& field) {
        return missingFields.contains(table + QLatin1Char('.') + field, Qt::CaseInsensitive);
    };
    const QString transferType = QStringLiteral("INSERT INTO prntip (prntip, prntip_nev, tipus, alapok)\n"
                                                "SELECT %1, %2, 0, 3 WHERE NOT EXISTS "
                                                "(SELECT 1 FROM prntip WHERE prntip = %1)")
                                     .arg(SqlQuote(QStringLiteral("A")), SqlQuote(QStringLiteral("Átadás")));
    QStringList out;
    bool transferTypePending = false;
    for (const FieldCheck& check : fieldChecks(false)) {
        const QString table = QString::fromLatin1(check.table);
        if (!missing(table, QString::fromLatin1(check.field)))
            continue;
        for (const QString& sql : check.statements)
            if (!sql.startsWith(QLatin1String("ALTER TABLE")))
                out << sql;
        // As the upgrade does: after alapok has its value when both lack.
        if (table == QLatin1String("mozgas") && QLatin1String(check.field) == QLatin1String("dolgozo2")) {
            if (missing(QStringLiteral("prntip"), QStringLiteral("alapok")))
                transferTypePending = true;
            else
                out << transferType;
        }
        if (table == QLatin1String("prntip") && transferTypePending)
            out << transferType;
    }
    return out;
}

Result run(QSqlDatabase db, MaintenanceProgress& progress)
{
    Result result;
    Runner r(db, result);
    progress.start(kProgressMaximum);
    progress.status(QStringLiteral("Táblák létrehozása"));
    // A folder's engine takes any failed step in its stride; on a server
    // every statement is written in the server's own types, so a failure
    // there is a real fault and ends the upgrade with the server's message
    // (a column left out would keep the store from opening).
    const bool server = SqlDialect::isServer(db);
    const auto stop = [&]() {
        result.completed = false;
        result.error = r.lastError();
        progress.finish();
        return result;
    };

    // Fails harmlessly in a folder whose items have no kiadva yet.
    if (!server || containsName(SqlDialect::columnNames(db, QStringLiteral("cikkszam")), QStringLiteral("kiadva")))
        if (!r.exec(QStringLiteral("UPDATE cikkszam SET kiadva=0\nWHERE kiadva IS NULL;")) && server)
            return stop();

    // The catalog of the engine: the folder's file, or the server's.
    const QStringList tables = server ? SqlDialect::tableNames(db)
                                      : r.names(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    for (const char* name : kNewTables) {
        progress.step();
        const QString table = QString::fromLatin1(name);
        if (containsName(tables, table))
            continue;
        const Schema::Table* t = Schema::table(table);
        if (r.exec(server ? Schema::serverCreateTableSql(*t) : Schema::createTableSql(*t))) {
            for (const QString& ix : server ? Schema::serverCreateIndexSql(*t) : Schema::createIndexSql(*t))
                if (!r.exec(ix) && server)
                    return stop();
        } else if (server) {
            return stop();
        }
    }

    progress.status(QStringLiteral("Mezők ellenőrzése, létrehozása"));
    QString listedTable;
    QStringList fields;
    bool transferTypePending = false;
    // A server keeps going only on success, so there a type "A" already
    // made (a store whose documents lost only the field) is not made twice.
    const auto insertTransferType = [&]() {
        if (server && QueryInt(QStringLiteral("SELECT count(*) FROM prntip WHERE prntip = 'A'"), 0, db) > 0)
            return true;
        return r.exec(transferTypeInsert()) || !server;
    };
    for (const FieldCheck& check : fieldChecks(server)) {
        const QString table = QString::fromLatin1(check.table);
        if (table != listedTable) {
            listedTable = table;
            fields = server ? SqlDialect::columnNames(db, table)
                            : r.names(QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(SqlQuote(table)));
        }
        for (int i = 0; i < check.steps; ++i)
            progress.step();
        if (containsName(fields, QString::fromLatin1(check.field)))
            continue;
        for (const QString& sql : check.statements) {
            if (!r.exec(sql) && (check.kind == Kind::Stops || server))
                return stop();
        }
        // The transfer type names alapok: in a folder that lacks that field
        // too, it is made once the field is there.
        if (table == QLatin1String("mozgas") && QLatin1String(check.field) == QLatin1String("dolgozo2")) {
            const QStringList prntipFields = server ? SqlDialect::columnNames(db, QStringLiteral("prntip"))
                                                    : r.names(QStringLiteral("SELECT name FROM pragma_table_info('prntip')"));
            if (!containsName(prntipFields, QStringLiteral("alapok")))
                transferTypePending = true;
            else if (!insertTransferType())
                return stop();
        }
        if (table == QLatin1String("prntip") && transferTypePending && !insertTransferType())
            return stop();
    }
    if (server && !widenColumns(db, r))
        return stop();
    // A store made before stores were marked gets its marker, which seats
    // tell a store of ours by.
    if (server && !r.exec(QStringLiteral("COMMENT ON TABLE beallit IS ") + SqlQuote(StoreMarker::serverMarkerText())))
        return stop();
    progress.finish();
    return result;
}

}
