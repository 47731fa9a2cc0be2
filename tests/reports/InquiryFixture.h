/*
 * These inline helpers insert test rows with fixed defaults through RunSql, so a test can set up
 * stock, holders, serial numbers, documents and card entries without the program's own booking
 * code. addHolder and addDocument return the key of the new row, which the other helpers then take
 * as dolgozo or mozgas. No helper adjusts a second table's totals: a document or a holding leaves
 * keszlet as addItem set it, and a card row appears only through addCard.
 */
#pragma once

#include "store/SqlHelpers.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Rows for the inquiry tests, written straight into the tables.
namespace InquiryFixture {

inline void addItem(const QString& cikkszam, const QString& name, int keszlet = 10, bool serials = false)
{
    // serials only sets vangysz to 'I' or 'N'; the single pieces need a call of addSerial each.
    RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, keszlet, nyilv_ar, torolve, vangysz) "
                          "VALUES (?, ?, 'db', ?, 1500, False, ?)"),
           {cikkszam, name, keszlet, serials ? QStringLiteral("I") : QStringLiteral("N")});
}

inline int addHolder(const QString& name, bool group = false, const QString& ktgh = QString(),
                     const QString& felelos = QString())
{
    RunSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, torolve, csoport, ktgh, felelos, uzem, muszak, "
                          "beosztas) VALUES (?, ?, False, ?, ?, ?, 1, 1, 1)"),
           {name, QStringLiteral("AZ-") + name.left(3).toUpper(), group ? QStringLiteral("I") : QStringLiteral("N"), ktgh,
            felelos});
    // The new key is read back as the highest one, so keys must ascend and nothing else may insert
    // in between.
    return QueryInt(QStringLiteral("SELECT max(dolgozo) FROM dolgozo"));
}

inline void addHolding(int dolgozo, const QString& cikkszam, int db, const QString& note = QString())
{
    RunSql(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db, gysz) VALUES (?, ?, ?, ?)"),
           {dolgozo, cikkszam, db, note});
}

inline void addSerial(const QString& gysz, const QString& cikkszam, int dolgozo)
{
    RunSql(QStringLiteral("INSERT INTO gysz (gysz, cikkszam, dolgozo, kiadva, torolve) VALUES (?, ?, ?, 'I', 'N')"),
           {gysz, cikkszam, dolgozo});
}

// A document of one line; returns its internal number.
inline int addDocument(const QString& prntip, int mozgaz, int dolgozo, const QString& cikkszam, int db, bool booked,
                       const QDate& datum = QDate(2024, 3, 15))
{
    RunSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve) VALUES (?, ?, ?, ?, ?)"),
           {mozgaz, prntip, dolgozo, DateValue(datum), booked});
    const int mozgas = QueryInt(QStringLiteral("SELECT max(mozgas) FROM mozgas"));
    RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, okok, megjegyzes) VALUES (?, 1, ?, ?, 1, ?)"),
           {mozgas, cikkszam, db, QStringLiteral("sor megjegyzés ") + QString::number(mozgaz)});
    return mozgas;
}

inline void addCard(const QString& cikkszam, const QString& prntip, int mozgas, double nyito, double db,
                    const QDate& datum = QDate(2024, 3, 15), double kiadva = 0)
{
    // mozgas is bound twice, so mozgaz equals it. zaro is worked out here: nyito 14 and db -4
    // store 10.
    RunSql(QStringLiteral("INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, ugyfel_nev, nyito, db, zaro, "
                          "kiadva, torol, ar, datum) VALUES (?, ?, 1, ?, ?, 'Ügyfél Kft.', ?, ?, ?, ?, 'N', 0, ?)"),
           {cikkszam, mozgas, mozgas, prntip, nyito, db, nyito + db, kiadva, DateValue(datum)});
}

inline int count(const QString& sql, const QVariantList& params = {})
{
    return QueryValue(sql, params).toInt();
}

}
