#pragma once

// A store as ten years of daily use leave it, built by SQL on the program's
// own schema in a fresh data folder: the measure for every benchmark whose
// cost could grow with the history. The full size is 100,000 items, 5,000
// workers, 1,000,000 posted documents with 3,000,000 lines and stock card
// rows, and 900,000 holdings; a smaller one keeps the same proportions.
// The rows are picked by a hash of their number and the seed, so a seed
// always gives the same store.
#include "movements/DocumentNumbering.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace LargeStore {

struct Size {
    int items = 100000;
    int workers = 5000;
    int documents = 1000000;

    // Ten documents to an item, two hundred to a worker, as in the full size.
    static Size forDocuments(int documents)
    {
        return Size{std::max(100, documents / 10), std::max(20, documents / 200), documents};
    }
    int lines() const { return documents * 3; }
    int holdingsPerWorker() const { return std::min(items, documents * 9 / 10 / workers); }
};

// Every 50th item is numbered by piece, every 5th a consumable, every 100th
// worker a group; one item in fourteen is out of stock (most of those under
// their minimum), as the store filters meet them.
inline QString itemCode(int n) { return QStringLiteral("C%1").arg(n, 6, 10, QLatin1Char('0')); }
inline bool isSerial(int n) { return n % 50 == 0; }
inline bool isOutOfStock(int n) { return n % 14 == 7; }
inline bool isConsumable(int n) { return n % 5 == 1; }

// An unposted issue to worker 2 of one piece each of as many items, each
// issue's items drawn anew at random over the store's (a seeded sequence,
// none of them numbered by piece or out of stock), made the way the windows
// leave it; returns its internal number.
// `draw` is the sequence's state: two stores given the same start get the
// same items in the same issues.
constexpr quint64 kFirstDraw = 0x9E3779B97F4A7C15ull;
inline int createIssue(int items, int lines, quint64& draw)
{
    WriteTransaction tx;
    const int doc = RunSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve) "
                                          "VALUES (?, 'K', 2, ?, False)"),
                           {NextDocumentNumber(QStringLiteral("K")), DateValue(QDate::currentDate())})
                        .lastInsertId()
                        .toInt();
    QList<int> taken;
    for (int i = 1; i <= lines; ++i) {
        int item = 0;
        do {
            draw ^= draw << 13;
            draw ^= draw >> 7;
            draw ^= draw << 17;
            item = 1 + int(draw % quint64(items));
        } while (isSerial(item) || isOutOfStock(item) || taken.contains(item));
        taken << item;
        RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, okok) VALUES (?, ?, ?, 1, 1)"),
               {doc, i, itemCode(item)});
    }
    tx.commit();
    return doc;
}
inline int createIssue(int items, int lines)
{
    static quint64 draw = kFirstDraw;
    return createIssue(items, lines, draw);
}

namespace detail {

inline void exec(const QString& sql, const QVariantList& params = {})
{
    RunSql(sql, params);
}

// A counter table 1..n to drive the INSERT ... SELECT statements.
inline void makeCounter(int n)
{
    exec(QStringLiteral("CREATE TEMP TABLE n (i INTEGER PRIMARY KEY)"));
    exec(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i<?) "
                        "INSERT INTO temp.n (i) SELECT i FROM c"),
         {n});
}

}

// Fills the open, freshly created database. Returns false on an SQL error
// (reported on stderr).
inline bool fill(const Size& s, int seed)
{
    using detail::exec;
    QElapsedTimer timer;
    timer.start();
    try {
        // The generation is one transaction; a larger cache only speeds it.
        exec(QStringLiteral("PRAGMA cache_size=-200000"));
        WriteTransaction tx;
        detail::makeCounter(std::max({s.items, s.documents, s.workers * s.holdingsPerWorker()}));
        // A deterministic spread of row i over 0..m-1, one per k and seed.
        // The statements are put together by replace(), not arg(): their
        // printf formats would read as place markers.
        auto spread = [&](const QString& i, int k, int m) {
            return QStringLiteral("((%1 * 2654435761 + %2) %% 4294967291 %% %3)")
                .arg(i, QString::number(k * 40503 + seed * 97), QString::number(m))
                .replace(QStringLiteral("%%"), QStringLiteral("%"));
        };

        exec(QStringLiteral(
                 "INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, nyilv_ar, keszlet, fogyo, minkeszlet, beszallito, "
                 "torolve, vangysz, kiadva, figyelmeztet, munkaruha, kihordas, vkod, kategoria, polc) "
                 "SELECT printf('C%06d', i), "
                 "CASE i % 8 WHEN 0 THEN 'Fúrószár ' WHEN 1 THEN 'Csavarhúzó ' WHEN 2 THEN 'Védőkesztyű ' "
                 "WHEN 3 THEN 'Mérőszalag ' WHEN 4 THEN 'Ütvefúró ' WHEN 5 THEN 'Csiszolókorong ' "
                 "WHEN 6 THEN 'Élvédő ' ELSE 'Őrlőfej ' END || (i * 7 % 997) || ' mm', "
                 "'db', 100 + i % 9000, CASE WHEN i % 14 = 7 THEN 0 ELSE 1000000 END, i % 5 = 1, i % 20, 1, "
                 "False, CASE WHEN i % 50 = 0 THEN 'I' ELSE 'N' END, 0, 'N', "
                 "CASE WHEN i % 25 = 3 THEN 'I' ELSE 'N' END, 12, 0, "
                 "CASE WHEN i % 5 = 1 THEN 'FOGYO' WHEN i % 25 = 3 THEN 'RUHA' ELSE 'MERO' END, "
                 "'P' || (i % 300) FROM temp.n WHERE i <= ?"),
             {s.items});
        exec(QStringLiteral(
                 "INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, uzem, muszak, beosztas, torolve, csoport) "
                 "SELECT CASE i % 100 WHEN 0 THEN 'Csoport ' || (i / 100) ELSE "
                 "CASE i % 7 WHEN 0 THEN 'Kovács' WHEN 1 THEN 'Szabó' WHEN 2 THEN 'Tóth' WHEN 3 THEN 'Nagy' "
                 "WHEN 4 THEN 'Horváth' WHEN 5 THEN 'Varga' ELSE 'Kiss' END || ' ' || "
                 "CASE i % 11 WHEN 0 THEN 'Ádám' WHEN 1 THEN 'Éva' WHEN 2 THEN 'István' WHEN 3 THEN 'Zsófia' "
                 "WHEN 4 THEN 'László' WHEN 5 THEN 'Ödön' WHEN 6 THEN 'Gábor' WHEN 7 THEN 'Ünige' "
                 "WHEN 8 THEN 'Csaba' WHEN 9 THEN 'Orsolya' ELSE 'Béla' END || ' ' || i END, "
                 "printf('A%05d', i), 1 + i % 3, 1 + i % 3, 1 + i % 4, i % 97 = 0, "
                 "CASE WHEN i % 100 = 0 THEN 'I' ELSE 'N' END FROM temp.n WHERE i <= ?"),
             {s.workers});

        // Documents: half issues, a quarter returns, a quarter intakes, each
        // type numbered on its own, dated evenly over ten years.
        exec(QStringLiteral(
                 "INSERT INTO mozgas (mozgas, mozgaz, prntip, dolgozo, datum, megjegyzes, konyvelve) "
                 "SELECT i, CASE WHEN i % 4 < 2 THEN (i / 4) * 2 + i % 4 + 1 ELSE i / 4 + 1 END, "
                 "CASE i % 4 WHEN 2 THEN 'V' WHEN 3 THEN 'B' ELSE 'K' END, "
                 "CASE WHEN i % 4 = 3 THEN -1 ELSE 1 + @WORKER END, "
                 "date('2016-01-01', '+' || (i * 3650 / ?) || ' days'), '', True FROM temp.n WHERE i <= ?")
                 .replace(QStringLiteral("@WORKER"), spread(QStringLiteral("i"), 1, s.workers)),
             {s.documents, s.documents});
        for (int sor = 1; sor <= 3; ++sor) {
            const QString item = QStringLiteral("(1 + ") + spread(QStringLiteral("i"), 10 + sor, s.items) + QLatin1Char(')');
            exec(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, okok, megjegyzes, gysz, vgysz) "
                                "SELECT i, ?, printf('C%06d', @ITEM), CASE WHEN @ITEM % 50 = 0 THEN 1 ELSE 1 + i % 3 END, "
                                "1, '', CASE WHEN @ITEM % 50 = 0 THEN printf('GY%06d-%d', @ITEM, i % 10) ELSE '' END, '' "
                                "FROM temp.n WHERE i <= ?")
                     .replace(QStringLiteral("@ITEM"), item),
                 {sor, s.documents});
        }
        exec(QStringLiteral(
            "INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, ugyfel_nev, nyito, db, zaro, kiadva, torol, "
            "ar, datum, gysz) "
            "SELECT l.cikkszam, l.mozgas, l.sor, m.mozgaz, m.prntip, COALESCE(d.dolgozo_nev, ''), 1000000, l.db, "
            "1000000 - l.db, 0, 'N', 0, m.datum, l.gysz "
            "FROM mozgas_sorok l JOIN mozgas m ON m.mozgas = l.mozgas LEFT JOIN dolgozo d ON d.dolgozo = m.dolgozo "
            "ORDER BY l.mozgas, l.sor"));

        // Holdings: each worker holds a run of items from a spread start.
        const int per = s.holdingsPerWorker();
        exec(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db, gysz) "
                            "SELECT 1 + (i - 1) / @PER, printf('C%06d', 1 + ((1 + (i - 1) / @PER) * 7919 + (i - 1) % @PER) % @ITEMS), "
                            "1 + i % 3, NULL FROM temp.n WHERE i <= @PER * @WORKERS")
                 .replace(QStringLiteral("@PER"), QString::number(per))
                 .replace(QStringLiteral("@ITEMS"), QString::number(s.items))
                 .replace(QStringLiteral("@WORKERS"), QString::number(s.workers)));
        exec(QStringLiteral("UPDATE cikkszam SET kiadva = COALESCE((SELECT SUM(db) FROM dolgozo_cikkszam h "
                            "WHERE h.cikkszam = cikkszam.cikkszam), 0)"));

        // Ten pieces of every serial-numbered item, a third of them out.
        exec(QStringLiteral("INSERT INTO gysz (gysz, cikkszam, dat_be, beszallito, dolgozo, kiadva, torolve) "
                            "SELECT printf('GY%06d-%d', c.i, p.i - 1), printf('C%06d', c.i), '2016-01-01', 1, "
                            "CASE WHEN p.i % 3 = 0 THEN 1 + (c.i * 31 + p.i) % ? ELSE -1 END, "
                            "CASE WHEN p.i % 3 = 0 THEN 'I' ELSE 'N' END, 'N' "
                            "FROM temp.n c JOIN temp.n p ON p.i <= 10 WHERE c.i <= ? AND c.i % 50 = 0"),
             {s.workers, s.items});
        exec(QStringLiteral("DROP TABLE temp.n"));
        tx.commit();
        exec(QStringLiteral("PRAGMA cache_size=-2000"));
    } catch (const SqlError& e) {
        std::fprintf(stderr, "cannot build the store: %s\n", qPrintable(e.message()));
        return false;
    }
    std::fprintf(stderr, "store of %d documents built in %.1f s\n", s.documents, timer.elapsed() / 1000.0);
    return true;
}

// The generated file for a size and seed kept in KELVORA_BENCH_CACHE (a
// folder), so that a second benchmark on the same machine starts in seconds
// instead of minutes. The name carries a hash of the schema's statements: a
// change of the schema description makes a new file instead of reusing a
// stale one.
inline QString cachedFile(const Size& s, int seed)
{
    const QString folder = qEnvironmentVariable("KELVORA_BENCH_CACHE");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    QStringList statements;
    for (const auto& t : Schema::tables())
        statements << Schema::createTableSql(t) << Schema::createIndexSql(t);
    statements << Schema::searchIndexSql();
    const auto schema = qHash(statements.join(QLatin1Char(';')));
    // "d2": the generation's own version (stock out on some items).
    return QDir(folder).filePath(QStringLiteral("store-d2-%1-%2-%3-s%4-%5.sqlite")
                                     .arg(s.items).arg(s.workers).arg(s.documents).arg(seed)
                                     .arg(schema, 0, 16));
}

// A new data folder under the current one, opened and filled; exits on error.
inline std::unique_ptr<QTemporaryDir> build(const Size& s, int seed = 1)
{
    auto dir = std::make_unique<QTemporaryDir>(QDir::current().filePath(QStringLiteral("bench-store-XXXXXX")));
    const QString cache = cachedFile(s, seed);
    const QString target = QDir(dir->path()).filePath(Database::fileName());
    bool cached = !cache.isEmpty() && QFile::exists(cache) && QFile::copy(cache, target);
    // A store of the same size cached before indexes were added is taken
    // and given the missing ones: minutes of generation saved.
    QString older;
    if (!cached && !cache.isEmpty()) {
        const QFileInfo wanted(cache);
        const QString pattern = wanted.fileName().section(QLatin1Char('-'), 0, -2) + QStringLiteral("-*.sqlite");
        const QStringList others = wanted.dir().entryList({pattern}, QDir::Files, QDir::Time);
        if (!others.isEmpty() && QFile::copy(wanted.dir().filePath(others.first()), target)) {
            older = wanted.dir().filePath(others.first());
            cached = true;
        }
    }
    QString error;
    bool opened = Database::open(dir->path(), &error);
    if (!opened && !older.isEmpty()) {
        // An older store that lacks fields the schema now has: made anew.
        std::fprintf(stderr, "%s is older than the schema (%s): generating anew\n", qPrintable(older), qPrintable(error));
        QFile::remove(target);
        cached = false;
        older.clear();
        opened = Database::open(dir->path(), &error);
    }
    if (!opened) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        std::exit(1);
    }
    if (cached && !older.isEmpty()) {
        // The indexes made as the schema now describes them: a changed one
        // again, one it no longer names (or another branch's) dropped.
        try {
            QStringList wanted;
            for (const auto& t : Schema::tables()) {
                for (const QString& sql : Schema::createIndexSql(t)) {
                    const QString name = sql.section(QLatin1Char(' '), 2, 2);
                    wanted << name;
                    QSqlQuery q = RunSql(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name=?"), {name});
                    const QString had = q.next() ? q.value(0).toString() : QString();
                    q.finish();
                    if (had == sql)
                        continue;
                    detail::exec(QStringLiteral("DROP INDEX IF EXISTS ") + name);
                    detail::exec(sql);
                }
            }
            QSqlQuery q = RunSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"));
            QStringList stale;
            while (q.next())
                if (!wanted.contains(q.value(0).toString()))
                    stale << q.value(0).toString();
            q.finish();
            for (const QString& name : std::as_const(stale))
                detail::exec(QStringLiteral("DROP INDEX ") + name);
            // The item search index as the schema makes it, filled anew.
            WriteTransaction tx;
            for (const QString& sql : Schema::dropSearchIndexSql() + Schema::searchIndexSql())
                detail::exec(sql);
            tx.commit();
        } catch (const SqlError& e) {
            std::fprintf(stderr, "cannot add the indexes: %s\n", qPrintable(e.message()));
            std::exit(1);
        }
        std::fprintf(stderr, "store of %d documents taken from %s with the new indexes\n", s.documents, qPrintable(older));
        Database::close();
        QFile::copy(target, cache);
        if (!Database::open(dir->path(), &error))
            std::exit(1);
        return dir;
    }
    if (cached) {
        std::fprintf(stderr, "store of %d documents taken from %s\n", s.documents, qPrintable(cache));
        return dir;
    }
    if (!fill(s, seed))
        std::exit(1);
    if (!cache.isEmpty()) {
        // A checkpoint-free copy is safe here: the store is in rollback
        // journal mode and no transaction is open.
        QFile::remove(cache);
        QFile::copy(target, cache);
    }
    return dir;
}

}
