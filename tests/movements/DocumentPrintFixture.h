/*
 * Inserts workers, items, accessories and complete documents with fixed filler values, so that a
 * test states only what it wants to see. Workers and items come first, since a document line
 * refers to them by key or code.
 */
#pragma once

#include "store/SqlHelpers.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Rows for document tests, written straight into the tables.
namespace DocumentFixture {

// Returns the highest key, which is the new row as long as keys grow and nobody else inserts in
// between. The first three letters in capitals become dolgozo_azon: "Teszt Elek" gives "TES".
inline int addWorker(const QString& name, const QVariant& emil = QVariant())
{
    RunSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, torolve, csoport, emil) "
                          "VALUES (?, ?, False, 'N', ?)"),
           {name, name.left(3).toUpper(), emil});
    return QueryInt(QStringLiteral("SELECT max(dolgozo) FROM dolgozo"));
}

inline void addItem(const QString& cikkszam, const QString& name, const QString& mert = QStringLiteral("db"))
{
    RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, keszlet, torolve) VALUES (?, ?, ?, 10, False)"),
           {cikkszam, name, mert});
}

inline void addAccessory(const QString& cikkszam, int sor, const QString& name, double db)
{
    RunSql(QStringLiteral("INSERT INTO tartozek (cikkszam, sor, tartozek_nev, mert, db, ar) VALUES (?, ?, ?, 'db', ?, 100)"),
           {cikkszam, sor, name, db});
}

// Only the code is required, so a bare QString converts to a line of one piece without serial
// number or remark.
struct Line {
    Line(const QString& c, int d = 1, const QString& g = QString(), const QString& m = QString())
        : cikkszam(c), db(d), gysz(g), megjegyzes(m)
    {
    }
    QString cikkszam;
    int db = 1;
    QString gysz;
    QString megjegyzes;
};

// A dolgozo2 of 0 is stored as NULL. The document is marked posted at once, yet stock and holdings
// stay as they were.
inline int addDocument(const QString& prntip, int mozgaz, int dolgozo, const QList<Line>& lines, int dolgozo2 = 0,
                       const QDate& datum = QDate(2024, 3, 15))
{
    RunSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve, dolgozo2, besz_nev, besz_cim, "
                          "besz_biz) VALUES (?, ?, ?, ?, True, ?, 'Szerszámház Bt.', '1111 Budapest, Gyár u. 2.', "
                          "'SZ-2024/118')"),
           {mozgaz, prntip, dolgozo, DateValue(datum), dolgozo2 ? QVariant(dolgozo2) : QVariant()});
    const int mozgas = QueryInt(QStringLiteral("SELECT max(mozgas) FROM mozgas"));
    int sor = 0;
    // Lines are numbered from 1 in list order; an empty list leaves a document without lines.
    for (const Line& l : lines)
        RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, okok, megjegyzes, gysz) "
                              "VALUES (?, ?, ?, ?, 1, ?, ?)"),
               {mozgas, ++sor, l.cikkszam, l.db, l.megjegyzes, l.gysz});
    return mozgas;
}

}
