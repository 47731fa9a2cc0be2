/*
 * Builds the SQL text of the item and worker pickers; apart from ItemSearchIndexPresent, which
 * queries the database, the functions only assemble strings. The item functions share one base
 * condition and one ordering rule, so opening, filtering and windowed reading agree on which rows
 * belong to the list. A filter text becomes either a lookup in the search index or a LIKE over
 * capitals. Search columns go into the statements unquoted, so callers must pass column names, not
 * typed text.
 */
#include "masterdata/PickerStatements.h"

#include "base/TextHelpers.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

namespace {
// Text columns are ordered as their case-insensitive indexes order them.
QString collated(const QString& expression, const QString& table, const QString& field)
{
    // The expression may be qualified while the schema is asked by the bare field name, hence the
    // separate arguments. An unknown table or field, or one that is not text, leaves the
    // expression without a collation.
    if (const Schema::Table* t = Schema::table(table))
        if (const Schema::Field* f = t->field(field))
            if (f->type == Schema::FieldType::Alpha)
                return expression + QStringLiteral(" COLLATE ") + Schema::huCollation();
    return expression;
}
}

QString ContainsPattern(const QString& text)
{
    return SqlLikeContains(text);
}

QString ItemPickerBaseCondition(int holder, bool holdings)
{
    // The general form ignores the holder. The holdings form has no condition on torolve, so a
    // deleted item that a holder still has remains listed.
    if (!holdings)
        return QStringLiteral("(torolve=False)");
    return QStringLiteral("(dolgozo_cikkszam.cikkszam=cikkszam.cikkszam) AND (dolgozo_cikkszam.dolgozo=%1)")
        .arg(holder);
}

QString ItemPickerOrder(bool holdings, const QString& searchColumn)
{
    if (!holdings)
        return collated(searchColumn, QStringLiteral("cikkszam"), searchColumn);
    // In the holdings form keszlet is the holder's quantity. Qualified as cikkszam.keszlet it
    // would sort by the store stock instead.
    if (searchColumn == QLatin1String("keszlet") || searchColumn == QLatin1String("klt_regi"))
        return searchColumn; // the aliases of the select list
    // Both joined tables have a cikkszam column, so the bare name would be ambiguous.
    if (searchColumn == QLatin1String("cikkszam"))
        return collated(QStringLiteral("dolgozo_cikkszam.cikkszam"), QStringLiteral("cikkszam"), searchColumn);
    return collated(QStringLiteral("cikkszam.") + searchColumn, QStringLiteral("cikkszam"), searchColumn);
}

QStringList ItemPickerStatement(int holder, bool holdings, const QString& searchColumn)
{
    // In both forms WHERE is the last line but one and ORDER BY the last, each a single list
    // entry; code that replaces them by position depends on this.
    const QString where = QStringLiteral("WHERE ") + ItemPickerBaseCondition(holder, holdings);
    const QString order = QStringLiteral("ORDER BY ") + ItemPickerOrder(holdings, searchColumn) + QLatin1Char(';');
    if (!holdings)
        return {QStringLiteral("SELECT *"), QStringLiteral("FROM cikkszam"), where, order};
    return {QStringLiteral("SELECT"),
            QStringLiteral("  dolgozo_cikkszam.dolgozo,"),
            QStringLiteral("  dolgozo_cikkszam.cikkszam,"),
            QStringLiteral("  cikkszam.cikkszam_nev,"),
            QStringLiteral("  cikkszam.mert,"),
            QStringLiteral("  cikkszam.keszlet AS klt_regi,"),
            QStringLiteral("  dolgozo_cikkszam.db AS keszlet,"),
            QStringLiteral("  cikkszam.vangysz,"),
            QStringLiteral("  dolgozo_cikkszam.gysz"),
            QStringLiteral("FROM dolgozo_cikkszam, cikkszam"),
            where,
            order};
}

bool ItemSearchIndexPresent()
{
    QSqlDatabase db = Database::connection();
    // sqlite_master exists only in SQLite, so a server must be turned away before the query runs.
    if (!db.isOpen() || SqlDialect::isServer(db))
        return false;
    return QueryInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=%1")
                        .arg(SqlQuote(Schema::searchIndexName())))
        > 0;
}

QString ItemSearchKeysSql(const QString& text)
{
    // The index holds the capitals: three letters or more are found as a
    // string of the tokenizer's trigrams, fewer by reading the capitals it
    // keeps in its own content table (no upper() for each item, and no
    // row handed through the index's interface).
    const QString wanted = SearchText(text).toUpper();
    if (wanted.isEmpty())
        return {};
    const QString n = Schema::searchIndexName();
    // Counted in code points, since a character outside the basic plane takes two QChars but is
    // one character to the tokenizer. A trigram index cannot match fewer than three.
    if (wanted.toUcs4().size() >= 3) {
        QString phrase = wanted;
        // Two layers of quoting: inner double quotes are doubled and the whole is wrapped as one
        // phrase, so signs and words such as OR are not read as query syntax; SqlQuote then makes
        // it an SQL literal. The text 3/8" becomes "3/8""" before SqlQuote.
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        // Both values go into one arg call, which replaces in a single pass, so a "%1" typed by
        // the user stays text. Chained calls would take it for a placeholder.
        return QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH %2")
            .arg(n, SqlQuote(QLatin1Char('"') + phrase + QLatin1Char('"')));
    }
    return QStringLiteral("SELECT id FROM %1_content WHERE instr(c0, %2)>0 OR instr(c1, %2)>0").arg(n, SqlQuote(wanted));
}

QueryModel::KeyOrder ItemPickerKeyOrder(const QString& filterText, bool searchIndex)
{
    QueryModel::KeyOrder order;
    order.keyField = QStringLiteral("cikkszam.rowid");
    order.rowField = QStringLiteral("cikkszam.cikkszam");
    // The -1 is only a filler, because the general form does not use the holder.
    order.indexedWhere = ItemPickerBaseCondition(-1, false);
    // Without the index, memberSql is left unset; with it, a filter text that comes out empty
    // gives an empty statement.
    if (searchIndex)
        order.memberSql = ItemSearchKeysSql(filterText);
    return order;
}

QString ItemPickerFilterCondition(int holder, bool holdings, const QString& text, bool searchIndex)
{
    QString condition = ItemPickerBaseCondition(holder, holdings);
    // Index keys serve only the general form. They are added to the base condition, which still
    // removes deleted items; with no keys the LIKE below does the work, or no filter is added for
    // an empty text.
    const QString keys = searchIndex && !holdings ? ItemSearchKeysSql(text) : QString();
    if (!keys.isEmpty())
        return condition + QStringLiteral(" AND (cikkszam.rowid IN (%1))").arg(keys);
    if (!SearchText(text).isEmpty()) {
        const QString p = ContainsPattern(text);
        condition += QStringLiteral(" AND ((UPPER(cikkszam.cikkszam) LIKE %1) OR (UPPER(cikkszam.cikkszam_nev) LIKE %1))")
                         .arg(p);
    }
    return condition;
}

QString WorkerPickerOrder(const QString& searchColumn)
{
    // uzem_nev is the one column looked up in uzem; any other name is looked up in dolgozo. The
    // table serves only to find the field's type, and the ORDER BY keeps the bare name.
    const QString table = searchColumn == QLatin1String("uzem_nev") ? QStringLiteral("uzem") : QStringLiteral("dolgozo");
    return collated(searchColumn, table, searchColumn);
}

QStringList WorkerPickerStatement(bool groups, const QString& searchColumn)
{
    // The left join keeps workers whose plant has no row in uzem; their uzem_nev is null.
    return {QStringLiteral("SELECT dolgozo.*,uzem.uzem_nev FROM dolgozo LEFT JOIN uzem ON (dolgozo.uzem = uzem.uzem)"),
            QStringLiteral("WHERE (csoport=%1) AND (torolve=False)").arg(SqlQuote(groups ? "I" : "N")),
            QStringLiteral("ORDER BY ") + WorkerPickerOrder(searchColumn) + QLatin1Char(';')};
}

QStringList WorkerPickerSearchStatement(bool groups, const QString& searchColumn)
{
    return {QStringLiteral("SELECT"),
            QStringLiteral(" dolgozo.*,uzem.uzem_nev"),
            QStringLiteral("FROM dolgozo LEFT OUTER JOIN uzem ON (dolgozo.uzem = uzem.uzem)"),
            QStringLiteral("WHERE (torolve=False) AND (csoport=%1)").arg(SqlQuote(groups ? "I" : "N")),
            QStringLiteral("ORDER BY ") + WorkerPickerOrder(searchColumn) + QLatin1Char(';')};
}

QStringList WorkerPickerFilterStatement(bool groups, const QString& text, const QString& searchColumn)
{
    QStringList lines{QStringLiteral("SELECT"), QStringLiteral(" dolgozo.*,uzem.uzem_nev"),
                      QStringLiteral("FROM dolgozo LEFT OUTER JOIN uzem ON (dolgozo.uzem=uzem.uzem)"),
                      QStringLiteral("WHERE (csoport=%1) AND (torolve=False)").arg(SqlQuote(groups ? "I" : "N"))};
    // An empty text adds no condition and lists the same rows as WorkerPickerSearchStatement. The
    // bracket opened by " AND (" is closed by the second one at the end of the ktgh line, so these
    // lines must stay together.
    if (!SearchText(text).isEmpty()) {
        const QString p = ContainsPattern(text);
        lines << QStringLiteral(" AND (") << QStringLiteral("(UPPER(dolgozo.dolgozo_nev) LIKE %1) OR").arg(p)
              << QStringLiteral("(UPPER(dolgozo.dolgozo_azon) LIKE %1) OR").arg(p)
              << QStringLiteral("(UPPER(dolgozo.ktgh) LIKE %1))").arg(p);
    }
    lines << QStringLiteral("ORDER BY ") + WorkerPickerOrder(searchColumn) + QLatin1Char(';');
    return lines;
}
