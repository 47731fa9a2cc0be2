/*
 * Tells whether a PostgreSQL database holds a store, holds something else or is empty, and keeps
 * the marks this rests on. inspectServer() reads the catalog in one query and reduces its schemas
 * to a single state, which refusalText() turns into the user's message. markServer() writes the
 * table comment that the inspection looks for. The folder side is independent of this: markMoved()
 * leaves a small text file with the server address, and movedTo() reads it back.
 */
#include "store/StoreMarker.h"

#include "platform/FileErrorText.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace StoreMarker {
namespace {

// A store of ours made before the marker existed holds at least these.
const QStringList kCoreTables = {QStringLiteral("beallit"), QStringLiteral("cikkszam"), QStringLiteral("mozgas"),
                                 QStringLiteral("mozgas_sorok"), QStringLiteral("felhasznalo")};

// Builds the inside of an SQL IN (...) list. names must not be empty, as PostgreSQL rejects IN ().
QString nameList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << SqlQuote(n);
    return quoted.join(QStringLiteral(", "));
}

// The rights check takes its names from here, so a table added to the schema is checked without a
// change to the query.
QStringList schemaTables()
{
    QStringList out;
    for (const Schema::Table& t : Schema::tables())
        out << t.name;
    return out;
}

} // namespace

// COMMENT ON takes no bound parameters, so the text is quoted into the SQL. beallit is named
// without a schema: it is found through the connection's search path and must already exist.
bool markServer(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    const QString sql = QStringLiteral("COMMENT ON TABLE beallit IS ") + SqlQuote(serverMarkerText());
    if (q.exec(sql))
        return true;
    if (error)
        *error = SqlError(q.lastError(), sql).message();
    return false;
}

// The query gives one row per schema that holds a table or view: its name, whether it is the
// current schema, whether USAGE is granted, whether beallit carries the marker, how many core
// tables it has, and how many of the store's tables lack one of the four rights. A schema with
// nothing in it gives no row.
ServerFinding inspectServer(const QSqlDatabase& db)
{
    // state starts as Unreadable, so the two early returns only fill in the reason.
    ServerFinding out;
    // pg_class and pg_description list every table of the database, the
    // ones this login may not read included; information_schema would not.
    const QString sql = QStringLiteral(
        "SELECT n.nspname, n.nspname = current_schema(), has_schema_privilege(n.oid, 'USAGE'), "
        "COALESCE(bool_or(c.relname = 'beallit' AND d.description = ?), false), "
        "count(*) FILTER (WHERE c.relname IN (%1)), "
        "count(*) FILTER (WHERE c.relname IN (%2) AND NOT (has_table_privilege(c.oid, 'SELECT') "
        "AND has_table_privilege(c.oid, 'INSERT') AND has_table_privilege(c.oid, 'UPDATE') "
        "AND has_table_privilege(c.oid, 'DELETE'))) "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "LEFT JOIN pg_description d ON d.objoid = c.oid AND d.classoid = 'pg_class'::regclass AND d.objsubid = 0 "
        "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
        "AND n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'pg_toast' "
        "GROUP BY n.oid, n.nspname ORDER BY n.nspname")
                            .arg(nameList(kCoreTables), nameList(schemaTables()));
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        out.detail = SqlError(q.lastError(), sql).message();
        return out;
    }
    q.addBindValue(serverMarkerText());
    if (!q.exec()) {
        out.detail = SqlError(q.lastError(), sql).message();
        return out;
    }
    QStringList stores, others;
    bool ownStore = false, usable = false;
    while (q.next()) {
        const QString schema = q.value(0).toString();
        // The marker alone is enough. Without it all five core names must be present; a schema
        // with four of them counts as foreign.
        const bool isStore = q.value(3).toBool() || q.value(4).toInt() == kCoreTables.size();
        if (!isStore) {
            others << schema;
            continue;
        }
        stores << schema;
        if (q.value(1).toBool()) {
            ownStore = true;
            // Only tables that exist are counted in column 5, so a missing table does not show up
            // as missing rights.
            usable = q.value(2).toBool() && q.value(5).toInt() == 0;
        }
    }
    // The order sets the precedence: a store in the login's own schema wins over stores elsewhere,
    // and a store elsewhere wins over foreign tables. With foreign tables in public and a store in
    // another schema the answer is Elsewhere, and detail names only the store's schema.
    if (ownStore) {
        out.state = usable ? ServerState::Ours : ServerState::NoRights;
    } else if (!stores.isEmpty()) {
        out.state = ServerState::Elsewhere;
        out.detail = stores.join(QStringLiteral(", "));
    } else if (!others.isEmpty()) {
        out.state = ServerState::Foreign;
        out.detail = others.join(QStringLiteral(", "));
    } else {
        out.state = ServerState::Empty;
    }
    return out;
}

QString refusalText(const ServerFinding& finding, const QString& addressDisplay)
{
    switch (finding.state) {
    case ServerState::Empty:
    case ServerState::Ours:
        return {};
    case ServerState::NoRights:
        return QStringLiteral("A(z) %1 címen Kelvora adatbázis van, de a bejelentkezésnek nincs joga olvasni és írni "
                              "a tábláit.\r\nA jogokat az adatbázis-kiszolgáló rendszergazdája adhatja meg (GRANT).")
            .arg(addressDisplay);
    case ServerState::Elsewhere:
        // Both texts go in through one arg() call, so a %2 inside the address is not replaced in
        // turn.
        return QStringLiteral("A(z) %1 címen a Kelvora adatbázis a(z) „%2” sémában van, de a bejelentkezés nem ezt a "
                              "sémát használja (saját sémája van, vagy nincs joga hozzá).\r\nA Kelvora nem hoz létre "
                              "másik adatbázist mellette.")
            .arg(addressDisplay, finding.detail);
    case ServerState::Foreign:
        return QStringLiteral("A(z) %1 címen lévő adatbázisban más táblák vannak („%2” séma), nem Kelvora adatbázis; "
                              "a Kelvora ezt nem tölti fel.\r\nAdjon meg üres vagy Kelvora adatbázist.")
            .arg(addressDisplay, finding.detail);
    case ServerState::Unreadable:
        return QStringLiteral("Az adatbázis-kiszolgáló katalógusa nem olvasható (%1).\r\n").arg(addressDisplay)
            + finding.detail;
    }
    return {};
}

QString emptyServerQuestion(const QString& addressDisplay)
{
    return QStringLiteral("A kiszolgálón lévő adatbázis üres: %1\r\nLétrehozzam benne az új Kelvora adatbázist?")
        .arg(addressDisplay);
}

// A file that is absent or cannot be opened gives an empty string. Trimming removes the line end
// that markMoved() writes.
QString movedTo(const QString& dataFolder)
{
    QFile f(QDir(dataFolder).filePath(movedFileName()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

bool markMoved(const QString& dataFolder, const QString& address, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves an earlier marker as it was.
    QSaveFile f(QDir(dataFolder).filePath(movedFileName()));
    if (f.open(QIODevice::WriteOnly) && f.write(address.trimmed().toUtf8() + '\n') >= 0 && f.commit())
        return true;
    if (error)
        *error = FileErrorText(f);
    return false;
}

QString movedText(const QString& address)
{
    return QStringLiteral("Ez a mappa adatbázisa átköltözött a kiszolgálóra: %1\r\nA mappában már nem lehet "
                          "könyvelni és adatot módosítani; vegye fel a kiszolgálót az adatbázisok listájába, és azt "
                          "nyissa meg.")
        .arg(address);
}

}
