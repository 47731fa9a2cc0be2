/*
 * Builds the SQL text, grid columns, filter conditions and sort terms of the main window's lists;
 * no query is run here. A sort request starts from a column's field name: the panel's collation
 * function picks its rule, mostly from the type the schema declares, and the order function turns
 * that into an ORDER BY term. The two key order functions reuse the same terms and conditions for
 * lists read a window at a time. The pieces are tied by plain names, so a field or alias changed
 * in a statement must change in its columns and sort functions too.
 */
#include "app/MainQueries.h"

#include "base/TBeall.h"
#include "masterdata/Bevizsgalas.h"
#include "store/Schema.h"

#include <QDate>

namespace MainQueries {
namespace {

const QString kNumberFormat = QStringLiteral("### ### ##0");
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The field name passes through Latin-1, enough for the plain SQL names used here. Titles come as
// QString because letters such as "ű" and "ő" do not exist in Latin-1.
GridColumn col(const char* field, const QString& title, const QString& format = QString(), int width = 0,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    return GridColumn{QString::fromLatin1(field), title, format, width, alignment};
}

// The type of a field as the first of the statement's tables that has it
// declares it; owner receives that table's name.
Collation collationOf(const QStringList& tables, const QString& field, QString* owner = nullptr)
{
    // A qualified name is looked up by its last part: "mozgas.mozgas" becomes "mozgas", since the
    // schema is asked table by table.
    QString name = field;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.mid(dot + 1);
    // The order of the list decides for a name that several tables have, so the statement's main
    // table must stand first.
    for (const QString& t : tables) {
        const Schema::Table* table = Schema::table(t);
        const Schema::Field* f = table ? table->field(name) : nullptr;
        if (!f)
            continue;
        // Written only on a hit: an owner still empty afterwards tells qualifiedOrder that no
        // listed table has the field.
        if (owner)
            *owner = t;
        switch (f->type) {
        case Schema::FieldType::Alpha:
        case Schema::FieldType::Memo:
            return Collation::Hungarian;
        case Schema::FieldType::Date:
        case Schema::FieldType::DateTime:
            return Collation::Date;
        // Every type not named above, not just the number types, ends as Numeric and is sorted
        // without a collation.
        default:
            return Collation::Numeric;
        }
    }
    // Reached by names no listed table has, such as an alias; orderTerm then passes them on
    // unchanged.
    return Collation::None;
}

// Only Hungarian text needs a COLLATE clause. The field is pasted in as SQL, so it must be a
// column name or expression, never a value.
QString orderTerm(const QString& field, Collation c)
{
    if (c == Collation::Hungarian)
        return field + QStringLiteral(" COLLATE ") + Schema::huCollation();
    return field;
}

}

// The sum is written out twice because a select list cannot use its own aliases. With keszlet 7,
// kiadva 3 and nyilv_ar 200, teljeskeszlet is 10 and osszertek 2000; a null in any operand makes
// the result null.
QStringList storeLines()
{
    return {
        QStringLiteral("SELECT"),
        QStringLiteral("cikkszam.*,"),
        QStringLiteral("cikkszam.keszlet+cikkszam.kiadva AS teljeskeszlet,"),
        QStringLiteral("(cikkszam.keszlet+cikkszam.kiadva)*cikkszam.nyilv_ar AS osszertek"),
        QStringLiteral("FROM cikkszam"),
        QStringLiteral("WHERE torolve=False"),
        QStringLiteral("ORDER BY cikkszam;"),
    };
}

// The outer joins keep a worker whose uzem, muszak or beosztas is empty or unknown, with a null
// name in that column; inner joins would drop the row.
QStringList workerLines()
{
    return {
        QStringLiteral("SELECT"),
        QStringLiteral("dolgozo.*,"),
        QStringLiteral("uzem.uzem_nev,"),
        QStringLiteral("muszak.muszak_nev,"),
        QStringLiteral("beosztas.beosztas_nev"),
        QStringLiteral("FROM dolgozo"),
        QStringLiteral("LEFT OUTER JOIN uzem ON (dolgozo.uzem=uzem.uzem)"),
        QStringLiteral("LEFT OUTER JOIN muszak ON (dolgozo.muszak=muszak.muszak)"),
        QStringLiteral("LEFT OUTER JOIN beosztas ON (dolgozo.beosztas=beosztas.beosztas)"),
        QStringLiteral("WHERE (dolgozo.csoport='I') AND (dolgozo.torolve=False)"),
        QStringLiteral("ORDER BY dolgozo.dolgozo_nev COLLATE HU_CI;"),
    };
}

// The inner join leaves out a holding whose item has no row in cikkszam, but an item marked
// torolve still shows, as nothing tests that flag. The inspection fields have no filter role here:
// RowColours::holdingRow reads kellbevizsg and dat_kellbevizsg from this result.
QStringList holdingsLines()
{
    return {
        QStringLiteral("SELECT"),
        QStringLiteral("dolgozo_cikkszam.*,"),
        QStringLiteral("cikkszam.cikkszam_nev,"),
        QStringLiteral("cikkszam.mert AS cikkszam_mert,"),
        QStringLiteral("cikkszam.nyilv_ar AS cikkszam_ar,"),
        QStringLiteral("cikkszam.vangysz,"),
        QStringLiteral("cikkszam.kellbevizsg,"),
        QStringLiteral("cikkszam.dat_kellbevizsg"),
        QStringLiteral("FROM dolgozo_cikkszam"),
        QStringLiteral("INNER JOIN cikkszam ON (dolgozo_cikkszam.cikkszam=cikkszam.cikkszam)"),
        QStringLiteral("WHERE dolgozo_cikkszam.dolgozo=:pdolgozo"),
        QStringLiteral("ORDER BY dolgozo_cikkszam.cikkszam;"),
    };
}

// Rows with a key of zero or below are kept out of the list. movementKeyOrder states the same
// limit for the windowed reading, so the two must change together.
QStringList movementLines()
{
    return {
        QStringLiteral("SELECT"),
        QStringLiteral("mozgas.*,"),
        QStringLiteral("dolgozo.dolgozo_nev,"),
        QStringLiteral("prntip.prntip_nev,"),
        QStringLiteral("dolgozo.emil"),
        QStringLiteral("FROM mozgas"),
        QStringLiteral("LEFT OUTER JOIN dolgozo ON (mozgas.dolgozo=dolgozo.dolgozo)"),
        QStringLiteral("LEFT OUTER JOIN prntip ON (mozgas.prntip=prntip.prntip)"),
        QStringLiteral("WHERE mozgas.mozgas>0"),
        QStringLiteral("ORDER BY mozgas.mozgas DESC;"),
    };
}

// The last two fields are aliases made in storeLines. Renaming one means changing it here, in
// storeCollation and in storeOrder.
QList<GridColumn> storeColumns()
{
    return {
        col("figyelmeztet", QStringLiteral("!"), QString(), kWarningColumnWidth),
        col("cikkszam", QStringLiteral("cikkszám")),
        col("cikkszam_nev", QStringLiteral("megnevezés")),
        col("kategoria", QStringLiteral("kategória")),
        col("nyilv_ar", QStringLiteral("nyilv.ár"), kNumberFormat, 0, kRight),
        col("polc", QStringLiteral("polc")),
        col("keszlet", QStringLiteral("készlet"), kNumberFormat, 0, kRight),
        col("kiadva", QStringLiteral("kiadva"), kNumberFormat, 0, kRight),
        col("teljeskeszlet", QStringLiteral("teljes készlet"), kNumberFormat, 0, kRight),
        col("osszertek", QStringLiteral("össz.érték"), kNumberFormat, 0, kRight),
    };
}

// Only dolgozo is selected whole, so telefon is the worker's own even if a joined table has a
// field of that name.
QList<GridColumn> workerColumns()
{
    return {
        col("dolgozo_nev", QStringLiteral("dolgozó")),
        col("dolgozo_azon", QStringLiteral("dolgozó azon.")),
        col("uzem_nev", QStringLiteral("üzem")),
        col("muszak_nev", QStringLiteral("műszak")),
        col("telefon", QStringLiteral("telefon")),
        col("beosztas_nev", QStringLiteral("beosztás")),
    };
}

// Shows rows of the same statement as workerColumns; ktgh and felelos need no join of their own
// because dolgozo.* brings them.
QList<GridColumn> groupColumns()
{
    return {
        col("dolgozo_nev", QStringLiteral("dolgozó")),
        col("dolgozo_azon", QStringLiteral("azon.")),
        col("uzem_nev", QStringLiteral("üzem")),
        col("muszak_nev", QStringLiteral("műszak")),
        col("telefon", QStringLiteral("telefon")),
        col("ktgh", QStringLiteral("ktgh")),
        col("felelos", QStringLiteral("felelős")),
    };
}

// cikkszam_mert and cikkszam_ar are the names holdingsLines gives to mert and nyilv_ar, not fields
// of a table.
QList<GridColumn> holdingsColumns()
{
    return {
        col("cikkszam", QStringLiteral("cikkszám")),
        col("cikkszam_nev", QStringLiteral("megnevezés")),
        col("cikkszam_mert", QStringLiteral("mért.egység")),
        col("db", QStringLiteral("mennyiség"), kNumberFormat, 0, kRight),
        col("cikkszam_ar", QStringLiteral("nyilv.ár"), kNumberFormat, 0, kRight),
        col("dat_kellbevizsg", QStringLiteral("köv.bevizsgálás")),
    };
}

// besz_nev comes with mozgas.*, unlike the two other name columns, which are joined in and which
// movementKeyOrder therefore has to rank.
QList<GridColumn> movementColumns()
{
    return {
        col("mozgas", QStringLiteral("gépi kód")),
        col("mozgaz", QStringLiteral("biz.szám."), QStringLiteral("00000")),
        col("prntip_nev", QStringLiteral("típus")),
        col("dolgozo_nev", QStringLiteral("dolgozó")),
        col("besz_nev", QStringLiteral("besz_nev")),
        col("datum", QStringLiteral("dátum")),
        col("megjegyzes", QStringLiteral("megjegyzés")),
    };
}

// Field names stand unqualified, which works because storeLines reads a single table. An unknown
// number falls back to the plain list of undeleted items.
QString storeFilterCondition(int filter)
{
    switch (filter) {
    case 1:
        return QStringLiteral("(torolve=False) AND (keszlet>0)");
    // Strictly below the minimum: with minkeszlet 5, a stock of 4 is listed and a stock of 5 is
    // not. A null on either side leaves the item out.
    case 2:
        return QStringLiteral("(torolve=False) AND (minkeszlet>keszlet)");
    case 3:
        return QStringLiteral("(torolve=False) AND (fogyo=True)");
    case 4:
        return QStringLiteral("(torolve=False) AND (vangysz='I')");
    // Today's date and the warning days enter when the text is built, so a condition kept past
    // midnight or over a settings change must be built again.
    case 5:
        return Inspection::DueFilterCondition(QDate::currentDate(), Beall().bevizsgNap);
    default:
        return QStringLiteral("torolve=False");
    }
}

// The numbers must stay paired with those of storeFilterCondition; both treat an unknown number as
// filter 0.
QString storeFilterCaption(int filter)
{
    switch (filter) {
    case 1:
        return QStringLiteral("Csak nem nulla készlet");
    case 2:
        return QStringLiteral("Minimumkészlet alatti cikkek");
    case 3:
        return QStringLiteral("Csak fogyóeszközök");
    case 4:
        return QStringLiteral("Csak gyártási számok készülékek");
    case 5:
        return QStringLiteral("Esedékes bevizsgálás");
    default:
        return QStringLiteral("Összes cikk");
    }
}

// Tells PrefixSearch which comparison its halving may rely on, so the answer must agree with the
// order storeOrder really produces.
Collation storeCollation(const QString& field)
{
    if (field == QLatin1String("cikkszam"))
        return Collation::Binary;
    // These two are computed by the statement, so the table's schema cannot give their type.
    if (field == QLatin1String("teljeskeszlet") || field == QLatin1String("osszertek"))
        return Collation::Numeric;
    return collationOf({QStringLiteral("cikkszam")}, field);
}

// Needs the same tables in the same order as workerOrder; otherwise a shared field name could be
// searched by one table's type and sorted by another's.
Collation workerCollation(const QString& field)
{
    return collationOf({QStringLiteral("dolgozo"), QStringLiteral("uzem"), QStringLiteral("muszak"),
                        QStringLiteral("beosztas")},
                       field);
}

// The table list must match the one in movementOrder, for the same reason as in the workers' pair.
Collation movementCollation(const QString& field)
{
    return collationOf({QStringLiteral("mozgas"), QStringLiteral("dolgozo"), QStringLiteral("prntip")}, field);
}

QString storeOrder(const QString& field)
{
    // The computed columns sort by their own expressions: the windows'
    // key statements have no such names (a server's indexes are on them).
    if (field == QLatin1String("teljeskeszlet"))
        return QStringLiteral("(keszlet+kiadva)");
    // Has to give the same value as osszertek in storeLines, or rows would be ordered by a figure
    // other than the one shown.
    if (field == QLatin1String("osszertek"))
        return QStringLiteral("((keszlet+kiadva)*nyilv_ar)");
    // For cikkszam the rule is Binary, so the bare name comes back; a text field such as the
    // item's name gets its COLLATE clause.
    return orderTerm(field, storeCollation(field));
}

QueryModel::KeyOrder storeKeyOrder()
{
    // The item number is text; the engine's own row number stands for it
    // in the windows, and ties of a sort column follow it.
    QueryModel::KeyOrder order;
    order.keyField = QStringLiteral("cikkszam.rowid");
    order.rowField = QStringLiteral("cikkszam.cikkszam");
    // Every sort column's index is led by it; a filter adds to it.
    order.indexedWhere = storeFilterCondition(0);
    // The computed columns have no index on a folder (a posting would
    // rewrite it for every item it touches): sorted in memory.
    order.sortedHere = {storeOrder(QStringLiteral("teljeskeszlet")), storeOrder(QStringLiteral("osszertek"))};
    // Because sortedHere was filled by calling storeOrder, its terms are letter for letter those
    // used when the list is sorted by these columns.
    return order;
}

// Joined tables share field names (telefon, uzem); the term names its table.
static QString qualifiedOrder(const QStringList& tables, const QString& field)
{
    QString owner;
    const Collation c = collationOf(tables, field, &owner);
    // A name found in no table, or one already qualified, is left as given. If dolgozo is the
    // first listed table with telefon, the term starts with "dolgozo.telefon", which spares the
    // engine an ambiguous name.
    return orderTerm(owner.isEmpty() || field.contains(QLatin1Char('.')) ? field : owner + QLatin1Char('.') + field, c);
}

// With dolgozo first, a shared name sorts by the worker's own field, the one the grid shows.
QString workerOrder(const QString& field)
{
    return qualifiedOrder({QStringLiteral("dolgozo"), QStringLiteral("uzem"), QStringLiteral("muszak"),
                           QStringLiteral("beosztas")},
                          field);
}

QString movementOrder(const QString& field)
{
    // The direction is already part of this term, so a caller must not add another one after it.
    if (field == QLatin1String("mozgas"))
        return QStringLiteral("mozgas.mozgas DESC");
    return qualifiedOrder({QStringLiteral("mozgas"), QStringLiteral("dolgozo"), QStringLiteral("prntip")}, field);
}

QueryModel::KeyOrder movementKeyOrder(const QString& field)
{
    QueryModel::KeyOrder order;
    order.keyField = QStringLiteral("mozgas.mozgas");
    // Both joins are on the joined table's key: they never add or drop a
    // document.
    order.keyFrom = QStringLiteral("FROM mozgas");
    // Every document ever made is counted at each opening after a change.
    order.listWhere = QStringLiteral("mozgas.mozgas>0");
    // The exact complement of listWhere: key 1 falls under the first condition, 0 and -1 under
    // this one. Change both together.
    order.leftOut = QStringLiteral("mozgas.mozgas<=0");
    // A window function gives equal names one rank, as the collation
    // finds them equal; rows whose name is missing come first.
    const auto ranked = [&](const char* joining, const char* table, const char* key, const char* name) {
        order.rankedBy = QString::fromLatin1(joining);
        // DENSE_RANK leaves no gaps: names that compare as 1st, 1st and 2nd get ranks 1, 1 and 2.
        // All four values are filled in by one arg() call, so a percent sign inside one is not
        // taken for a placeholder.
        order.rankSql = QStringLiteral("SELECT %1, DENSE_RANK() OVER (ORDER BY %2 COLLATE %3), %2 FROM %4 WHERE %2 IS NOT NULL")
                            .arg(QString::fromLatin1(key), QString::fromLatin1(name), Schema::huCollation(),
                                 QString::fromLatin1(table));
    };
    // Other fields leave rankedBy and rankSql unset, as they need no rank from a joined table.
    if (field == QLatin1String("dolgozo_nev"))
        ranked("mozgas.dolgozo", "dolgozo", "dolgozo", "dolgozo_nev");
    else if (field == QLatin1String("prntip_nev"))
        ranked("mozgas.prntip", "prntip", "prntip", "prntip_nev");
    return order;
}

// The flag picks the letter: true gives csoport='I', false csoport='N'. A row with a null csoport
// matches neither mode.
QString workerModeCondition(bool groups)
{
    return QStringLiteral("(torolve=False) AND (csoport=") + (groups ? QStringLiteral("'I'") : QStringLiteral("'N'"))
        + QLatin1Char(')');
}

}
