#include "store/Schema.h"

namespace Schema {
namespace {

using FT = FieldType;
using IO = IndexOption;

Field A(const char* n, int w) { return Field{QString::fromLatin1(n), FT::Alpha, w}; }
Field I(const char* n) { return Field{QString::fromLatin1(n), FT::LongInt, 0}; }
Field N(const char* n) { return Field{QString::fromLatin1(n), FT::Number, 0}; }
Field Auto(const char* n) { return Field{QString::fromLatin1(n), FT::AutoInc, 0}; }
Field D(const char* n) { return Field{QString::fromLatin1(n), FT::Date, 0}; }
// crypto_pwhash_STRBYTES: the stored hash of a password of up to 15 characters.
constexpr int kPasswordHashWidth = 128;
Field DT(const char* n) { return Field{QString::fromLatin1(n), FT::DateTime, 0}; }
Field L(const char* n) { return Field{QString::fromLatin1(n), FT::Logical, 0}; }
Field M(const char* n) { return Field{QString::fromLatin1(n), FT::Memo, 0}; }

Index ci(const char* name, const char* field) { return Index{QString::fromLatin1(name), {QString::fromLatin1(field)}, IO::CaseInsensitive}; }
// The store's own lookups (posting, numbering, stock card, pieces) compare
// codes exactly, so these indexes keep the binary order of the column.
Index by(const char* name, QStringList fields) { return Index{QString::fromLatin1(name), fields, IO::Plain}; }
Index ct(const char* name, QStringList fields) { return Index{QString::fromLatin1(name), fields, IO::CollatedText}; }

bool isText(const Table& t, const QString& name)
{
    const Field* f = t.field(name);
    return f && (f->type == FT::Alpha || f->type == FT::Memo);
}

QList<Table> build()
{
    QList<Table> t;
    t.append({"beallit",
              {Auto("az"), A("teljeskep", 1), A("vanbelep", 1), A("megjmodosit", 1), A("bevizsg_tilt", 1),
               I("bevizsg_nap")},
              {"az"},
              {}});
    t.append({"beosztas", {Auto("beosztas"), A("beosztas_nev", 25)}, {"beosztas"}, {ci("idx_beosztas_nev", "beosztas_nev")}});
    t.append({"beszallito",
              {Auto("beszallito"), A("beszallito_nev", 75), A("kapcsolattarto", 25), A("cim_irsz", 6),
               A("cim_varos", 25), A("cim_cim", 50), A("emil", 50), A("telefon", 25)},
              {"beszallito"},
              {ci("idx_beszallito_nev", "beszallito_nev"), ci("idx_kapcsolattarto", "kapcsolattarto"),
               ci("idx_cim_irsz", "cim_irsz"), ci("idx_cim_varos", "cim_varos"), ci("idx_cim_cim", "cim_cim")}});
    t.append({"cikkkarton",
              {Auto("cikkkarton"), A("cikkszam", 25), I("mozgas"), I("sor"), I("mozgaz"), A("prntip", 1),
               A("ugyfel_nev", 50), N("nyito"), N("db"), N("zaro"), N("kiadva"), A("torol", 1), N("ar"),
               D("datum"), A("gysz", 50)},
              {"cikkkarton"},
              // One item's card in ledger order, and the last number of a
              // type (the inventory corrections count their own).
              {Index{"idx_cikkszam", {"cikkszam", "cikkkarton"}, IO::Plain},
               Index{"idx_prntip_mozgas", {"prntip", "mozgas"}, IO::Plain}}});
    t.append({"cikkszam",
              {A("cikkszam", 25), A("cikkszam_nev", 50), A("mert", 7), I("nyilv_ar"), I("keszlet"), L("fogyo"),
               I("minkeszlet"), I("beszallito"), M("megjegyzes"), L("torolve"), A("vangysz", 1), M("gysz"),
               D("dat_bevizsg"), D("dat_kellbevizsg"), A("kellbevizsg", 1), N("kiadva"), A("beszallito_nev", 75),
               A("kategoria", 10), A("figyelmeztet", 1), D("dat_figyelmeztet"), A("str_figyelmeztet", 50),
               A("munkaruha", 1), I("kihordas"), I("vkod"), A("polc", 25), I("bevizsg_honap")},
              {"cikkszam"},
              {ci("idx_cikkszam_nev", "cikkszam_nev"), ci("idx_mert", "mert"), ci("idx_kategoria", "kategoria"),
               ci("idx_nyilv_ar", "nyilv_ar"), ci("idx_dat_kellbevizsg", "dat_kellbevizsg"),
               ci("idx_minkeszlet", "minkeszlet"),
               // Every posting changes the stock of its items: the stock's
               // two indexes are also the list's orders by them (led by
               // `torolve`, the numbers in their own order), so that each
               // changed item rewrites one entry of each, not two.
               by("idx_keszlet", {"torolve", "keszlet"}), by("idx_kiadva", {"torolve", "kiadva"}),
               // The store list's title sorts, read a screen at a time. The
               // list shows items not deleted: with `torolve` first, the
               // rows before a window are skipped and counted in the index
               // alone, not looked up one by one. A number sorts in its own
               // order, which the collated indexes above cannot give. The
               // two computed columns (total stock, its value) are sorted in
               // memory on a folder: an index on them would be rewritten at
               // every posting for each item it touches.
               by("idx_torolve_cikkszam", {"torolve", "cikkszam"}),
               // The item picker's orders, read the same way: the number
               // in Hungarian order, and the unit.
               ct("idx_torolve_cikkszam_hu", {"torolve", "cikkszam"}), ct("idx_torolve_mert", {"torolve", "mert"}),
               ct("idx_torolve_nev", {"torolve", "cikkszam_nev"}),
               ct("idx_torolve_kategoria", {"torolve", "kategoria"}),
               ct("idx_figyelmeztet", {"torolve", "figyelmeztet"}), ct("idx_polc", {"torolve", "polc"}),
               by("idx_nyilv_ar_sorrend", {"torolve", "nyilv_ar"})},
              // A server orders its lists itself: there the computed
              // columns keep their indexes.
              {by("idx_teljeskeszlet", {"torolve", "(keszlet+kiadva)"}),
               by("idx_osszertek", {"torolve", "((keszlet+kiadva)*nyilv_ar)"})}});
    t.append({"dolgozo",
              {Auto("dolgozo"), A("dolgozo_nev", 50), A("dolgozo_azon", 15), I("uzem"), I("muszak"),
               A("telefon", 25), I("beosztas"), L("torolve"), A("csoport", 1), A("ktgh", 10), A("felelos", 25),
               A("emil", 75)},
              {"dolgozo"},
              {ci("idx_dolgozo_nev", "dolgozo_nev"), ci("idx_dolgozo_azon", "dolgozo_azon"), ci("idx_uzem", "uzem"),
               ci("idx_muszak", "muszak")}});
    t.append({"dolgozo_cikkszam",
              {Auto("dolgozo_cikkszam"), I("dolgozo"), A("cikkszam", 25), I("db"), M("gysz")},
              {"dolgozo_cikkszam"},
              {Index{"idx_dolgozo_cikkszam", {"dolgozo", "cikkszam"}, IO::Plain},
               // "Kinél van?" reads the holders of one item, every posted line
               // sums them (covered, the count is in the index), and every
               // posting deletes the holdings that fell to zero: without these
               // each reads the whole table.
               Index{"idx_cikkszam", {"cikkszam", "db"}, IO::Plain},
               Index{"idx_nulla", {"db"}, IO::Plain, "db=0"}}});
    t.append({"felhasznalo",
              {A("felhasznalo", 15), Field{QStringLiteral("jelszo"), FT::Alpha, 15, kPasswordHashWidth}, A("iras", 1), A("olvasas", 1), A("rendszergazda", 1),
               A("lehetb", 1), A("lehets", 1)},
              {"felhasznalo"},
              {ci("idx_iras", "iras"), ci("idx_rendszergazda", "rendszergazda")}});
    t.append({"gysz",
              {A("gysz", 50), A("cikkszam", 25), D("dat_be"), I("beszallito"), I("dolgozo"), A("kiadva", 1),
               D("dat_kiadva"), A("torolve", 1), D("dat_torolve")},
              {"gysz"},
               // The pieces of an item at one holder, and all pieces of a holder.
               {Index{"idx_cikkszam_dolgozo", {"cikkszam", "dolgozo"}, IO::Plain}, by("idx_dolgozo", {"dolgozo"})}});
    t.append({"kategoria", {A("kategoria", 10), A("kategoria_nev", 30)}, {"kategoria"}, {}});
    t.append({"leltarkorr",
              {Auto("sorszam"), I("mozgas"), A("cikkszam", 25), D("datum"), N("db"), M("megjegyzes")},
              {"sorszam"},
              {}});
    t.append({"mail",
              {Auto("mail"), A("host", 50), A("pwd", 50), I("port"), A("username", 50), A("Emil", 50)},
              {"mail"},
              {}});
    t.append({"mert", {A("mert", 7)}, {"mert"}, {}});
    t.append({"mozgas",
              {Auto("mozgas"), I("mozgaz"), A("prntip", 1), I("dolgozo"), D("datum"), A("megjegyzes", 100),
               L("konyvelve"), A("besz_nev", 50), A("besz_cim", 50), A("besz_biz", 25), I("dolgozo2"),
               I("beszallito")},
              {"mozgas"},
              {Index{"idx_mozg_desc", {"mozgas"}, IO::Descending},
               // The next number of a type is the largest one it has so far.
               by("idx_prntip_mozgaz", {"prntip", "mozgaz"}),
               // The movements list is read in the order of a clicked
               // column a window at a time: each such order has an index.
               by("idx_mozgaz", {"mozgaz"}), by("idx_datum", {"datum"}), ci("idx_besz_nev", "besz_nev"),
               ci("idx_megjegyzes", "megjegyzes"),
               // A worker's history without reading every document; by
               // holder's or type's name, the documents of each holder and
               // each type read in groups.
               by("idx_dolgozo", {"dolgozo"}), by("idx_prntip", {"prntip"}),
               // The transfers a worker received, for his history.
               by("idx_dolgozo2", {"dolgozo2"})}});
    t.append({"mozgas_sorok",
              {I("mozgas"), I("sor"), A("cikkszam", 25), I("db"), I("okok"), A("megjegyzes", 100), I("klt_regi"),
               I("klt_uj"), A("gysz", 50), A("vgysz", 50)},
              {"mozgas", "sor"},
              {by("idx_cikkszam", {"cikkszam"}), by("idx_gysz", {"gysz"})}});
    t.append({"muszak",
              {Auto("muszak"), A("muszak_nev", 25), A("vezeto", 25), A("telefon", 25)},
              {"muszak"},
              {ci("idx_muszak_nev", "muszak_nev"), ci("idx_vezeto", "vezeto"), ci("idx_telefon", "telefon")}});
    t.append({"naplo", {Auto("naplo"), A("felhasznalo", 15), DT("datum"), A("sikeres", 1)}, {"naplo"}, {}});
    t.append({"okok", {Auto("okok"), A("okok_nev", 100)}, {"okok"}, {ci("idx_okok_nev", "okok_nev")}});
    t.append({"prntip",
              {A("prntip", 1), A("prntip_nev", 25), I("tipus"), I("alapok")},
              {"prntip"},
              {ci("idx_prntip_nev", "prntip_nev")}});
    t.append({"tartozek",
              {A("cikkszam", 25), I("sor"), A("tartozek_nev", 50), A("mert", 7), N("db"), N("ar")},
              {"cikkszam", "sor"},
              {}});
    t.append({"tulajdonos",
              {A("tulajdonos", 50), A("telefon", 25), A("mobil", 25), A("fax", 25), A("irsz", 5), A("varos", 25),
               A("cim", 50), A("adoszam", 11), A("bankszamlaszam", 24)},
              {"tulajdonos"},
              {}});
    t.append({"uzem",
              {Auto("uzem"), A("uzem_nev", 25), A("vezeto", 25), A("telefon", 25)},
              {"uzem"},
              {ci("idx_uzem_nev", "uzem_nev"), ci("idx_vezeto", "vezeto"), ci("idx_telefon", "telefon")}});
    return t;
}

} // namespace

const Field* Table::field(const QString& fieldName) const
{
    for (const Field& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const QList<Table>& tables()
{
    static const QList<Table> all = build();
    return all;
}

const Table* table(const QString& name)
{
    for (const Table& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const QStringList& retiredIndexes()
{
    static const QStringList names{QStringLiteral("cikkszam_idx_keszlet_sorrend"), QStringLiteral("cikkszam_idx_kiadva_sorrend"),
                                   QStringLiteral("cikkszam_idx_teljeskeszlet"), QStringLiteral("cikkszam_idx_osszertek")};
    return names;
}

const QStringList& indexPlan()
{
    static const QStringList plan = {
        QStringLiteral("tulajdonos"), QStringLiteral("gysz"),       QStringLiteral("cikkkarton"),
        QStringLiteral("kategoria"),  QStringLiteral("tartozek"),   QStringLiteral("prntip"),
        QStringLiteral("naplo"),      QStringLiteral("mozgas_sorok"), QStringLiteral("mozgas"),
        QStringLiteral("beszallito"), QStringLiteral("mert"),       QStringLiteral("felhasznalo"),
        QStringLiteral("cikkszam"),   QStringLiteral("beallit"),    QStringLiteral("beosztas"),
        QStringLiteral("dolgozo"),    QStringLiteral("dolgozo_cikkszam"), QStringLiteral("muszak"),
        QStringLiteral("okok"),       QStringLiteral("uzem"),
    };
    return plan;
}

int fieldWidth(const QString& tableName, const QString& fieldName)
{
    const Table* t = table(tableName);
    const Field* f = t ? t->field(fieldName) : nullptr;
    return f && f->type == FieldType::Alpha ? f->width : 0;
}

QString columnDefinition(const Field& f)
{
    switch (f.type) {
    case FT::Alpha:
        return f.name + QStringLiteral(" CHAR(%1)").arg(f.width);
    case FT::LongInt:
        return f.name + QStringLiteral(" INT");
    case FT::Number:
        return f.name + QStringLiteral(" FLOAT");
    case FT::AutoInc:
        return f.name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case FT::Date:
    case FT::DateTime: // SQLite keeps the moment's text as it is given
        return f.name + QStringLiteral(" DATE");
    case FT::Logical:
        return f.name + QStringLiteral(" BOOLEAN");
    case FT::Memo:
        return f.name + QStringLiteral(" BLOB");
    }
    return f.name;
}

QString createTableSql(const Table& t)
{
    QStringList cols;
    bool autoKey = false;
    for (const Field& f : t.fields) {
        cols << columnDefinition(f);
        autoKey = autoKey || f.type == FT::AutoInc;
    }
    // An Autoincrement key is declared with its column; any other key
    // (text keys, composite keys) as a table constraint.
    if (!autoKey)
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(t.name, cols.join(QStringLiteral(",\n  ")));
}

QString createIndexSql(const Table& t, const Index& ix)
{
    QStringList cols;
    for (const QString& f : ix.fields) {
        switch (ix.option) {
        case IO::CaseInsensitive:
            cols << f + QStringLiteral(" COLLATE ") + huCollation();
            break;
        case IO::Descending:
            cols << f + QStringLiteral(" DESC");
            break;
        case IO::Plain:
            cols << f;
            break;
        case IO::CollatedText:
            cols << (isText(t, f) ? f + QStringLiteral(" COLLATE ") + huCollation() : f);
            break;
        }
    }
    QString sql = QStringLiteral("CREATE INDEX %1_%2 ON %1 (%3)").arg(t.name, ix.name, cols.join(QStringLiteral(", ")));
    if (!ix.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + ix.where;
    return sql;
}

QStringList createIndexSql(const Table& t)
{
    QStringList out;
    for (const Index& ix : t.indexes)
        out << createIndexSql(t, ix);
    return out;
}

QString serverColumnDefinition(const Field& f)
{
    switch (f.type) {
    case FT::Alpha:
        return f.name + QStringLiteral(" VARCHAR(%1)").arg(qMax(f.width, f.storedWidth));
    case FT::LongInt:
        return f.name + QStringLiteral(" INTEGER");
    case FT::Number:
        return f.name + QStringLiteral(" DOUBLE PRECISION");
    case FT::AutoInc:
        // BY DEFAULT, not ALWAYS: a folder store moved to the server keeps
        // its keys, which documents and holdings point at.
        return f.name + QStringLiteral(" INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    case FT::Date:
        return f.name + QStringLiteral(" DATE");
    case FT::DateTime:
        // Whole seconds, no zone: read as text it is the folder's
        // "yyyy-MM-dd HH:mm:ss".
        return f.name + QStringLiteral(" TIMESTAMP(0)");
    case FT::Logical:
        return f.name + QStringLiteral(" BOOLEAN");
    case FT::Memo:
        return f.name + QStringLiteral(" TEXT");
    }
    return f.name;
}

QString serverCreateTableSql(const Table& t)
{
    QStringList cols;
    bool autoKey = false;
    for (const Field& f : t.fields) {
        cols << serverColumnDefinition(f);
        autoKey = autoKey || f.type == FT::AutoInc;
    }
    if (!autoKey)
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(t.name, cols.join(QStringLiteral(",\n  ")));
}

QString serverCreateIndexSql(const Table& t, const Index& ix)
{
    // As a folder's index: a missing value first, and the table's key
    // after the fields (SQLite's index ends with the row number), so that
    // a list ordered by the fields, ties by the key, is read and counted
    // in the index alone.
    QStringList cols;
    for (const QString& name : ix.fields) {
        const bool text = isText(t, name);
        switch (ix.option) {
        case IO::CaseInsensitive:
        case IO::CollatedText:
            // A collation orders text only; on a number the index is plain.
            cols << (text ? name + QStringLiteral(" COLLATE ") + huCollation() : name) + QStringLiteral(" NULLS FIRST");
            break;
        case IO::Descending:
            cols << name + QStringLiteral(" DESC");
            break;
        case IO::Plain:
            cols << name + QStringLiteral(" NULLS FIRST");
            break;
        }
    }
    if (t.primaryKey.size() == 1 && !ix.fields.contains(t.primaryKey.first(), Qt::CaseInsensitive))
        cols << t.primaryKey.first();
    QString sql = QStringLiteral("CREATE INDEX %1_%2 ON %1 (%3)").arg(t.name, ix.name, cols.join(QStringLiteral(", ")));
    if (!ix.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + ix.where;
    return sql;
}

QStringList serverCreateIndexSql(const Table& t)
{
    QStringList out;
    for (const Index& ix : t.indexes + t.serverIndexes)
        out << serverCreateIndexSql(t, ix);
    return out;
}

bool serverKeeps(const QString& indexName)
{
    for (const Table& t : tables())
        for (const Index& ix : t.serverIndexes)
            if ((t.name + QLatin1Char('_') + ix.name).compare(indexName, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString searchIndexName()
{
    return QStringLiteral("cikkszam_kereso");
}

QStringList searchIndexSql()
{
    // The capitals are the search's own (upper() is ours on every
    // connection), so the index finds exactly what UPPER(..) LIKE finds.
    // The table keeps its copy of the text: a row is removed by its rowid
    // alone, whatever upper() gave when it was written.
    const QString n = searchIndexName();
    return {
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(cikkszam, cikkszam_nev, tokenize='trigram case_sensitive 1')").arg(n),
        QStringLiteral("INSERT INTO %1 (rowid, cikkszam, cikkszam_nev) SELECT rowid, upper(cikkszam), upper(cikkszam_nev) "
                       "FROM cikkszam").arg(n),
        QStringLiteral("CREATE TRIGGER %1_uj AFTER INSERT ON cikkszam BEGIN INSERT INTO %1 (rowid, cikkszam, cikkszam_nev) "
                       "VALUES (new.rowid, upper(new.cikkszam), upper(new.cikkszam_nev)); END").arg(n),
        QStringLiteral("CREATE TRIGGER %1_torol AFTER DELETE ON cikkszam BEGIN DELETE FROM %1 WHERE rowid=old.rowid; END").arg(n),
        // Only a change of the number or the name touches it: postings
        // write the stock alone.
        QStringLiteral("CREATE TRIGGER %1_modosit AFTER UPDATE OF cikkszam, cikkszam_nev ON cikkszam BEGIN "
                       "UPDATE %1 SET rowid=new.rowid, cikkszam=upper(new.cikkszam), cikkszam_nev=upper(new.cikkszam_nev) "
                       "WHERE rowid=old.rowid; END").arg(n),
    };
}

QStringList dropSearchIndexSql()
{
    const QString n = searchIndexName();
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1_uj").arg(n), QStringLiteral("DROP TRIGGER IF EXISTS %1_torol").arg(n),
            QStringLiteral("DROP TRIGGER IF EXISTS %1_modosit").arg(n), QStringLiteral("DROP TABLE IF EXISTS %1").arg(n)};
}

QStringList serverSearchIndexSql()
{
    // pg_trgm is a trusted extension: the database's owner may add it.
    return {QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"),
            QStringLiteral("CREATE INDEX %1 ON cikkszam USING gin (upper(cikkszam) gin_trgm_ops, upper(cikkszam_nev) "
                           "gin_trgm_ops)").arg(searchIndexName())};
}

QStringList serverDropSearchIndexSql()
{
    return {QStringLiteral("DROP INDEX IF EXISTS %1").arg(searchIndexName())};
}

QString serverCollationSql()
{
    // Level 2 strength ignores case but not accents; deterministic=false lets
    // "ALMA" and "alma" compare equal, as HU_CI does. Unquoted, the name
    // folds to lower case, so "COLLATE HU_CI" in a statement finds it.
    return QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 (provider = icu, locale = 'hu-u-ks-level2', "
                          "deterministic = false)")
        .arg(huCollation());
}

}
