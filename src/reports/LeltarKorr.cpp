/*
 * Books an inventory correction and reads it back for viewing. Booking touches three tables:
 * cikkkarton gets the signed change, cikkszam the new stock, and leltarkorr the quantity as typed
 * with its remark. The correction number ties the card entry to the note, and since the note has
 * no sign, reading takes the direction from the card entry.
 */
#include "reports/LeltarKorr.h"

#include "base/HuFormat.h"
#include "base/RuleRefusal.h"
#include "base/ValueHelpers.h"
#include "store/SqlHelpers.h"

int BookLeltarKorr(const LeltarKorrNote& note, int direction)
{
    // An issue of 5 becomes -5; a direction of 0 counts as a receipt.
    const int change = note.db * (direction < 0 ? -1 : 1);
    WriteTransaction tx;
    // A count never finds fewer than nothing: a correction that would take
    // the store below zero is a typing error, and it would flow into every
    // list and value. A receipt that leaves a negative stock less negative
    // is let through: it mends, it does not harm.
    if (change < 0) {
        // Read inside the transaction, so the stock checked is the stock changed below. An unknown
        // item passes here and is caught by the UPDATE.
        QSqlQuery item = RunSql(QStringLiteral("SELECT keszlet, mert FROM cikkszam WHERE cikkszam=?"), {note.cikkszam});
        if (item.next()) {
            const int stock = ValueToInt(item.value(0));
            const QString unit = ValueToText(item.value(1)).trimmed();
            item.finish();
            // With 3 in stock an issue of 5 would leave -2 and is refused; an issue of 3 leaves 0
            // and passes.
            if (stock + change < 0) {
                const QString u = unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
                throw RuleRefusal(QStringLiteral("A korrekció után negatív lenne a raktárkészlet.\r\n"
                                                 "A(z) %1 raktárkészlete %2%4, a(z) %3%4 kiadás után %5%4 lenne.")
                                      .arg(note.cikkszam, HuFormat::grouped(stock), HuFormat::grouped(-change), u,
                                           HuFormat::grouped(stock + change)));
            }
        }
    }
    // Corrections have their own number series, so a number may equal a document's; look entries
    // up with prntip = 'L' as well.
    const int number = QueryInt(QStringLiteral("SELECT MAX(mozgas) AS maxmozg FROM cikkkarton WHERE prntip = 'L';")) + 1;
    QSqlQuery last = RunSql(QStringLiteral("SELECT zaro, kiadva FROM cikkkarton WHERE cikkszam = ? "
                                           "ORDER BY cikkkarton DESC LIMIT 1"),
                            {note.cikkszam});
    // An item without card entries starts from 0. After a closing stock of 12, a change of -5
    // gives nyito 12, db -5, zaro 7; kiadva is carried over unchanged.
    double zaro = 0;
    double kiadva = 0;
    if (last.next()) {
        zaro = ValueToFloat(last.value(0));
        kiadva = ValueToFloat(last.value(1));
    }
    last.finish();
    const QString today = DateValue(QDate::currentDate());
    RunSql(QStringLiteral("INSERT INTO cikkkarton (cikkszam, mozgas, mozgaz, sor, prntip, nyito, db, zaro, torol, ar, "
                          "datum, kiadva) VALUES (?, ?, ?, 1, 'L', ?, ?, ?, 'N', 0, ?, ?)"),
           {note.cikkszam, number, number, zaro, change, zaro + change, today, kiadva});
    // An item number nobody has would leave a card entry without stock.
    if (RunSql(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet+? WHERE cikkszam=?"), {change, note.cikkszam})
            .numRowsAffected()
        < 1)
        throw SqlError(QStringLiteral("Nincs ilyen cikkszám: ") + note.cikkszam);
    // The card entry is dated today, while the note keeps the date given, or today if that is
    // invalid.
    RunSql(QStringLiteral("INSERT INTO leltarkorr (mozgas, cikkszam, datum, db, megjegyzes) VALUES (?, ?, ?, ?, ?)"),
           {number, note.cikkszam, DateValue(note.datum.isValid() ? note.datum : QDate::currentDate()), note.db,
            note.megjegyzes});
    tx.commit();
    return number;
}

bool ReadLeltarKorr(int mozgas, LeltarKorrNote& note)
{
    QSqlQuery q = RunSql(QStringLiteral("SELECT cikkszam, datum, db, megjegyzes FROM leltarkorr WHERE mozgas = ? "
                                        "ORDER BY sorszam"),
                         {mozgas});
    // Without a note the caller's record stays untouched.
    if (!q.next())
        return false;
    note.cikkszam = ValueToText(q.value(0));
    note.datum = QDate::fromString(ValueToText(q.value(1)), Qt::ISODate);
    note.db = ValueToInt(q.value(2));
    note.megjegyzes = ValueToText(q.value(3));
    note.mozgas = mozgas;
    q.finish();
    const QVariant db = QueryValue(QStringLiteral("SELECT db FROM cikkkarton WHERE prntip = 'L' AND mozgas = ?"), {mozgas});
    // An entry of 0 reads as a receipt, whichever direction it was booked with.
    note.direction = ValueToFloat(db) < 0 ? -1 : 1;
    return true;
}

QString LeltarKorrCaption(int direction)
{
    return direction < 0 ? QStringLiteral("Leltár korrekciós kiadás") : QStringLiteral("Leltár korrekciós bevét");
}
