#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The one description of every table of a data folder. Table creation, the
// upgrade, the index rebuild and the width limit of every edit field bound to
// a text field are all driven from here.
namespace Schema {

// DateTime is a day with its time of day (the login log's moment): the
// folder keeps it as "yyyy-MM-dd HH:mm:ss" text in a DATE column, the
// server in a TIMESTAMP(0), and both read back the same text.
enum class FieldType { Alpha, LongInt, Number, AutoInc, Date, Logical, Memo, DateTime };

struct Field {
    QString name;
    FieldType type;
    int width = 0; // Alpha only
    // What the field stores when that is longer than what is typed into it
    // (a password's hash): the server's column is made this wide.
    int storedWidth = 0;
};

// CaseInsensitive puts every field in the Hungarian collation (on a number
// that gives an order no numeric sort can use); CollatedText only the text
// fields, numbers, logicals and expressions keeping their own order.
enum class IndexOption { Plain, CaseInsensitive, Descending, CollatedText };

struct Index {
    QString name;
    QStringList fields;
    IndexOption option = IndexOption::Plain;
    // A condition in SQL makes the index partial: only the rows meeting it
    // are kept in it, and only statements whose WHERE implies it can use it.
    QString where = {};
};

struct Table {
    QString name;
    QList<Field> fields;
    QStringList primaryKey;
    QList<Index> indexes;
    // Indexes only a server store has (made after `indexes`): orders a
    // folder's list sorts in memory rather than have every posting
    // rewrite an index.
    QList<Index> serverIndexes = {};

    const Field* field(const QString& fieldName) const;
};

const QList<Table>& tables();
const Table* table(const QString& name);
// The tables whose indexes the maintenance tool rebuilds, in the order it
// rebuilds them (mail and leltarkorr are left alone).
const QStringList& indexPlan();
// Indexes an older folder may have that the description no longer names
// (their work taken over by others): the rebuild drops them.
// A server store keeps those of them it still has in serverIndexes.
const QStringList& retiredIndexes();
bool serverKeeps(const QString& indexName);
// Width of an Alpha field, 0 for other types or unknown names.
int fieldWidth(const QString& tableName, const QString& fieldName);

// SQLite statements for one table: its CREATE TABLE and its CREATE INDEX
// statements. The column types keep the store's own spelling (CHAR(n), INT,
// FLOAT, DATE, BOOLEAN, BLOB) so that the description can be read back from
// the file; SQLite's type affinity treats them as TEXT, INTEGER and REAL.
QString createTableSql(const Table& t);
QString columnDefinition(const Field& f);
QStringList createIndexSql(const Table& t);
QString createIndexSql(const Table& t, const Index& ix);

// The same for a PostgreSQL server: real types (VARCHAR(n) with the width,
// INTEGER, DOUBLE PRECISION, DATE, BOOLEAN, TEXT, identity keys) and the
// case-insensitive indexes of text fields in the Hungarian collation.
QString serverCreateTableSql(const Table& t);
QString serverColumnDefinition(const Field& f);
QStringList serverCreateIndexSql(const Table& t);
QString serverCreateIndexSql(const Table& t, const Index& ix);
// Creates the collation huCollation() on the server (ICU, Hungarian, no
// case); statements name it alike on both engines.
QString serverCollationSql();

// The item picker's contains-search index: the item numbers and names in
// capitals (as upper() writes them) under SQLite's FTS5 trigram tokenizer,
// kept in step with cikkszam by triggers; on a server a pg_trgm index on
// the same capitals. searchIndexSql() makes it and fills it from the items
// (creation, the maintenance tool's rebuild); dropSearchIndexSql() removes
// it. A folder made before it has none until the rebuild: ask
// hasSearchIndex() before using it.
QString searchIndexName();
QStringList searchIndexSql();
QStringList dropSearchIndexSql();
QStringList serverSearchIndexSql();
QStringList serverDropSearchIndexSql();

// Name of the collation that orders Hungarian text without regard to case.
inline QString huCollation() { return QStringLiteral("HU_CI"); }

}
