/*
 * Works out the geometry of the A4 label sheet and fills the temporary table that holds one row
 * per label. fillLabelTable has to run before barcodeWarnings or the query of labelTableSql, since
 * both read that table on the same connection. Rows are read back by sorszam, so the order of
 * insertion decides where each label lands on the sheet.
 */
#include "labels/LabelSheet.h"

#include "labels/LabelSettings.h"
#include "reports/Code128.h"
#include "store/Database.h"
#include "base/TextHelpers.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace LabelSheet {

double labelWidth(double left, int columns)
{
    // SafeRatio takes the divisor first: a 10 mm margin and 4 columns give 190 / 4 = 47.5 mm.
    return SafeRatio(columns, 210 - 2 * left);
}

double rowsPerSheet(double top, double height)
{
    return SafeRatio(height, 297 - 2 * top);
}

QString sizeLine(double left, double top, int columns, const QString& heightText, double height, QChar decimalPoint)
{
    QString width = QString::number(labelWidth(left, columns), 'f', 2);
    width.replace(QLatin1Char('.'), decimalPoint);
    // With a 10 mm margin and 30 mm labels, 277 / 30 = 9.23 becomes 9 rows, and 4 columns make 36
    // pieces. A ratio of 8.5 becomes 8, but 9.5 becomes 10.
    const double rows = std::nearbyint(rowsPerSheet(top, height)); // halves to even
    return width + QStringLiteral(" x ") + heightText + QStringLiteral(": ")
        + QString::number(qint64(rows) * columns) + QStringLiteral(" pcs");
}

int clampTextTop(int top, int textHeight, int labelHeight)
{
    // A text 16 high at 110 on a label 113 high moves up to 97. One taller than the label starts
    // at 0 and still overhangs.
    return top + textHeight > labelHeight ? qMax(0, labelHeight - textHeight) : top;
}

double barcodeModuleMm(const QString& code, const LabelSettings& s)
{
    const int modules = int(Code128::modules(code).size());
    // At least one column, as TqrCimkeC does, so that the width checked here is the width printed.
    const double room = labelWidth(s.left, qMax(1, s.columns)) - LabelPixelsToMm(s.barcode.x());
    // The result is 0 when there is no symbol or the barcode starts at or past the right edge;
    // being under kMinModuleMm, it makes barcodeWarnings list the code as too narrow.
    return modules > 0 && room > 0 ? room / (modules + 2 * Code128::kQuietModules) : 0;
}

QString barcodeWarnings(const LabelSettings& s)
{
    QStringList narrow, accented;
    // DISTINCT names an item once however many labels it has, and the condition drops the empty
    // labels at the start of the sheet.
    QSqlQuery q = RunSql(QStringLiteral("SELECT DISTINCT cikkszam FROM %1 WHERE cikkszam <> '' ORDER BY cikkszam")
                             .arg(SqlDialect::tempTable(QStringLiteral("cimke"), Database::connection())));
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (code.isEmpty())
            continue;
        if (barcodeModuleMm(code, s) < kMinModuleMm)
            narrow << code;
        for (const QChar c : code)
            if (c.unicode() > 127) {
                accented << code;
                break;
            }
    }
    QStringList parts;
    if (!narrow.isEmpty())
        parts << QStringLiteral("Ezek a vonalkódok a címkén keskenyebbek lesznek, mint amit a leolvasók biztosan "
                                "beolvasnak (szélesebb címke, kevesebb oszlop vagy a vonalkód balra húzása segít):\r\n")
                + narrow.join(QStringLiteral(", "));
    if (!accented.isEmpty())
        parts << QStringLiteral("Ezekben a cikkszámokban ékezetes betű van; a vonalkódjukat a legtöbb leolvasó más "
                                "cikkszámként olvassa be:\r\n")
                + accented.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("\r\n\r\n"));
}

QString labelTableSql()
{
    return QStringLiteral("SELECT cikkszam, cikkszam_nev, szarmazas, ar, tulajdonos, mert FROM %1 ORDER BY sorszam")
        .arg(SqlDialect::tempTable(QStringLiteral("cimke"), Database::connection()));
}

int fillLabelTable(int startPosition, const QString& owner, bool skipDeleted)
{
    const QString table = SqlDialect::tempTable(QStringLiteral("cimke"), Database::connection());
    // The INSERT below gives no sorszam: the row key type numbers the rows.
    ExecSql(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS cimke (sorszam %1, cikkszam TEXT, "
                           "cikkszam_nev TEXT, szarmazas TEXT, ar FLOAT, tulajdonos TEXT, mert TEXT)")
                .arg(SqlDialect::rowKeyType(Database::connection())));
    // A deferred transaction: the rows go to this seat's own temporary
    // table, so the shared tables are only read, never locked for writing.
    QSqlDatabase db = Database::connection();
    if (!db.transaction())
        throw SqlError(db.lastError().text());
    // Any throw before the commit rolls back, so the table keeps the rows it had before the
    // DELETE.
    struct Rollback {
        QSqlDatabase& db;
        bool done = false;
        ~Rollback() { if (!done) db.rollback(); }
    } guard{db};
    ExecSql(QStringLiteral("DELETE FROM ") + table);
    int rows = 0;
    QSqlQuery insert(Database::connection());
    insert.prepare(QStringLiteral("INSERT INTO %1 (cikkszam, cikkszam_nev, szarmazas, ar, tulajdonos, mert) "
                                  "VALUES (?, ?, ?, ?, ?, ?)")
                       .arg(table));
    auto add = [&](const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        if (!insert.exec())
            throw SqlError(insert.lastError().text());
        ++rows;
    };
    // Start position 4 adds three empty rows, so printing begins at the fourth label; 1 or less
    // adds none.
    for (int i = 1; i < startPosition; ++i)
        add({QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    QSqlQuery q = RunSql(QStringLiteral("SELECT cikkszam,cikkszam_nev,kategoria,nyilv_ar,vkod,mert FROM cikkszam "
                                        "WHERE vkod>0")
                         + (skipDeleted ? QStringLiteral(" AND torolve=False") : QString())
                         + QStringLiteral(" ORDER BY 1;"));
    while (q.next()) {
        // Follows the column order of the INSERT, not of the SELECT: the category goes into
        // szarmazas, and the count (column 4) is not stored but sets the number of copies.
        const QVariantList values{q.value(0), q.value(1), q.value(2), q.value(3), owner, q.value(5)};
        for (int n = q.value(4).toInt(); n > 0; --n)
            add(values);
    }
    if (!db.commit())
        throw SqlError(db.lastError().text());
    // Set only once the commit has succeeded, so a failed commit is rolled back too.
    guard.done = true;
    // Includes the empty rows: start position 4 with counts 2 and 1 returns 6.
    return rows;
}

}
