#pragma once

// The small store the posting benchmarks stand on, on either engine: fifty
// items with stock enough for any run, one holder, and the one-row table the
// raw commit changes (the raw commit itself, the floor every posting is
// measured against, is here too, so that every benchmark times the same one). Keys are read through the dialect, since the server's
// driver gives no last inserted id.
#include "store/Database.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QDate>
#include <QList>

namespace PostingStore {

// The one-row table the raw commit changes, in the open store.
inline void addTick()
{
    ExecSql(QStringLiteral("CREATE TABLE bench_tick (n INTEGER)"));
    ExecSql(QStringLiteral("INSERT INTO bench_tick VALUES (0)"));
}

// The smallest durable write transaction: one value changed (SQLite skips
// an update that changes nothing).
inline void rawCommit()
{
    WriteTransaction tx;
    ExecSql(QStringLiteral("UPDATE bench_tick SET n=n+1"));
    tx.commit();
}

// Fills the open, empty store with the items CIKK-1 ... CIKK-<items>;
// returns the holder's key.
inline int fill(int items = 50)
{
    WriteTransaction tx;
    addTick();
    for (int i = 1; i <= items; ++i)
        RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, keszlet, kiadva, fogyo, vangysz, "
                              "torolve) VALUES (?, ?, 'db', 1000000000, 0, False, 'N', False)"),
               {QStringLiteral("CIKK-%1").arg(i), QStringLiteral("Mérőeszköz %1").arg(i)});
    const int holder = SqlDialect::insertReturningKey(
                           QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, torolve, csoport) "
                                          "VALUES ('Teszt Elek', False, 'N')"),
                           {}, QStringLiteral("dolgozo"), Database::connection())
                           .toInt();
    tx.commit();
    return holder;
}

// An unposted issue to the holder of one piece of each of the given items
// (their numbers, 1 ... the items fill() made).
inline int createIssueOf(int holder, const QList<int>& items)
{
    WriteTransaction tx;
    const int doc = SqlDialect::insertReturningKey(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, "
                                                                  "konyvelve) VALUES (1, 'K', ?, ?, False)"),
                                                   {holder, DateValue(QDate::currentDate())}, QStringLiteral("mozgas"),
                                                   Database::connection())
                        .toInt();
    for (int i = 0; i < items.size(); ++i)
        RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db) VALUES (?, ?, ?, 1)"),
               {doc, i + 1, QStringLiteral("CIKK-%1").arg(items.at(i))});
    tx.commit();
    return doc;
}

// An unposted issue to the holder of one piece of each of the first n items.
inline int createIssue(int holder, int lines)
{
    WriteTransaction tx;
    const int doc = SqlDialect::insertReturningKey(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, "
                                                                  "konyvelve) VALUES (1, 'K', ?, ?, False)"),
                                                   {holder, DateValue(QDate::currentDate())}, QStringLiteral("mozgas"),
                                                   Database::connection())
                        .toInt();
    for (int i = 1; i <= lines; ++i)
        RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db) VALUES (?, ?, ?, 1)"),
               {doc, i, QStringLiteral("CIKK-%1").arg(i)});
    tx.commit();
    return doc;
}

}
