/*
 * Reads a document's header and lines, then writes card, stock, holdings and serial numbers line
 * by line according to the document type. Each line starts with its card row, because that step
 * records the stock before the change and also loads the two item flags the later steps rely on. A
 * transfer is carried out as a full return from the first holder followed by an issue to the
 * second.
 */
#pragma once

// The posting as it was first written: every line's steps as statements of
// their own, each reading what the lines before it left. Tests post the same
// document through PostingEngine and through this, and compare what each
// wrote. Only the writing is here; the checks are PostingEngine's.

#include "movements/MovementTypes.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

// The two flags describe the item that card handled last, so the steps for one line must not be
// mixed with those of another.
class LinePosting
{
public:
    // Applies the document's lines; returns the serial numbers a receipt
    // could not register. The caller holds the transaction.
    QStringList apply(int document)
    {
        QStringList failures;
        QSqlQuery hq = RunSql("SELECT prntip, mozgaz, besz_nev, dolgozo, dolgozo2, beszallito FROM mozgas WHERE mozgas=?",
                              {document});
        // An unknown document writes nothing and returns the same empty list as a run without
        // failures.
        if (!hq.next())
            return failures;
        const QString t = ValueToText(hq.value(0));
        const int number = ValueToInt(hq.value(1));
        const QString partnerName = ValueToText(hq.value(2));
        const int holder = ValueToInt(hq.value(3)), holder2 = ValueToInt(hq.value(4)), supplier = ValueToInt(hq.value(5));
        const QString holderName = name(holder), holder2Name = name(holder2);
        struct Line {
            int sor;
            QString item;
            int q;
            QString serial, returned;
        };
        // Kept in memory because a transfer goes through the lines twice.
        QVector<Line> lines;
        QSqlQuery lq = RunSql("SELECT sor, cikkszam, db, gysz, vgysz FROM mozgas_sorok WHERE mozgas=? ORDER BY sor",
                              {document});
        while (lq.next())
            lines.append(Line{ValueToInt(lq.value(0)), ValueToText(lq.value(1)), ValueToInt(lq.value(2)),
                              ValueToText(lq.value(3)), ValueToText(lq.value(4))});
        const QString today = DateValue(QDate::currentDate());
        // Must run before stock and the holdings change. With 10 in the store and 2 held, issuing
        // 3 plain pieces gives nyito 10, zaro 7 and kiadva 5; run after stock, it would open with
        // 7.
        auto card = [&](const Line& l, const QString& type, const QString& partner) {
            // Sums over all holders, since the card shows the item's total quantity out.
            const double g = ValueToFloat(QueryValue("SELECT SUM(db) FROM dolgozo_cikkszam WHERE cikkszam=?", {l.item}));
            QSqlQuery q = RunSql("SELECT keszlet, fogyo, vangysz FROM cikkszam WHERE cikkszam=?", {l.item});
            // Without an item row the stock counts as 0 and both flags are false.
            const bool found = q.next();
            const double k = found ? ValueToFloat(q.value(0)) : 0;
            m_consumable = found && ValueToBool(q.value(1));
            m_tracked = found && IsFlagI(q.value(2));
            double closing = 0;
            if (type == "K" || type == "S")
                closing = k - l.q;
            else if (type == "V" || type == "B")
                closing = k + l.q;
            else if (type == "A" || type == "C")
                closing = k;
            // Consumables are not tracked as held, so their quantity out stays as it was read.
            double out = g;
            if (!m_consumable && type == "K")
                out = g + l.q;
            else if (!m_consumable && type == "V")
                out = g - l.q;
            RunSql("INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, ugyfel_nev, gysz, db, torol, datum, "
                   "nyito, zaro, kiadva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?)",
                   {l.item, document, l.sor, number, type, partner, l.serial, l.q, today, k, closing, out});
        };
        // Returns the lowest key if a holder has several rows for an item, and -1 if there is
        // none.
        auto key = [&](int h, const QString& item) {
            return ValueToInt(QueryValue("SELECT dolgozo_cikkszam FROM dolgozo_cikkszam WHERE (dolgozo=?) AND "
                                         "(cikkszam=?) ORDER BY dolgozo_cikkszam LIMIT 1",
                                         {h, item}),
                              -1);
        };
        // For a plain item the quantity moves between keszlet and kiadva and their sum stays the
        // same: 10 and 2 become 7 and 5 when 3 go out. A consumable changes keszlet only.
        auto stock = [&](const QString& item, int q, bool out) {
            if (m_consumable)
                RunSql("UPDATE cikkszam SET keszlet=keszlet+? WHERE cikkszam=?", {out ? -q : q, item});
            else
                RunSql("UPDATE cikkszam SET keszlet=keszlet+?,kiadva=kiadva+? WHERE cikkszam=?",
                       {out ? -q : q, out ? q : -q, item});
        };
        auto serialOut = [&](const QString& s, int h) {
            RunSql("UPDATE gysz SET dolgozo=?,kiadva='I',dat_kiadva=? WHERE gysz=?", {h, today, s});
        };
        auto serialIn = [&](const QString& s) {
            RunSql("UPDATE gysz SET dolgozo=-1,kiadva='N',dat_kiadva=NULL WHERE gysz=?", {s});
        };
        auto issue = [&](const Line& l, const QString& partner, int h) {
            card(l, "K", partner);
            stock(l.item, l.q, true);
            if (!m_consumable) {
                // Looked up anew for each line, so a second line with the same item adds to the
                // row the first one inserted.
                const int k = key(h, l.item);
                if (k != -1)
                    RunSql("UPDATE dolgozo_cikkszam SET db=db+? WHERE dolgozo_cikkszam=?", {l.q, k});
                else
                    RunSql("INSERT INTO dolgozo_cikkszam (dolgozo,cikkszam,db) VALUES (?,?,?)", {h, l.item, l.q});
            }
            if (m_tracked)
                serialOut(l.serial, h);
        };
        auto takeBack = [&](const Line& l, int h) {
            card(l, "V", holderName);
            // Only a row that exists is reduced; stock and serial number are updated either way. A
            // row reaching zero stays until cleanup.
            const int k = key(h, l.item);
            if (k != -1)
                RunSql("UPDATE dolgozo_cikkszam SET db=db-? WHERE dolgozo_cikkszam=?", {l.q, k});
            stock(l.item, l.q, false);
            if (m_tracked)
                serialIn(l.serial);
        };
        // Removes every zero row in the table, not just those of this document.
        const auto cleanup = [] { ExecSql("DELETE FROM dolgozo_cikkszam WHERE db=0"); };
        if (t == "K") {
            for (const Line& l : lines)
                issue(l, holderName, holder);
        } else if (t == "V") {
            for (const Line& l : lines)
                takeBack(l, holder);
            cleanup();
        } else if (t == "C") {
            // An exchange leaves stock and holdings alone: the card closes where it opened, and
            // only the two pieces change places.
            for (const Line& l : lines) {
                card(l, "C", holderName);
                if (m_tracked) {
                    serialOut(l.serial, holder);
                    serialIn(l.returned);
                }
            }
        } else if (t == "A") {
            // All lines come back before the first goes out, so each line has two card rows. A
            // single line of 2 with 5 in stock writes 5 to 7, then 7 to 5.
            for (const Line& l : lines)
                takeBack(l, holder);
            cleanup();
            for (const Line& l : lines)
                issue(l, holder2Name, holder2);
        } else if (t == "B") {
            for (const Line& l : lines) {
                card(l, "B", partnerName);
                if (m_tracked) {
                    // Confines a refused insert to this line, so the caller's transaction and the
                    // lines before it survive.
                    ExecSql("SAVEPOINT sor");
                    try {
                        RunSql("INSERT INTO gysz (gysz, cikkszam, dat_be, beszallito, dolgozo, kiadva, dat_kiadva, "
                               "torolve, dat_torolve) VALUES (?, ?, ?, ?, -1, 'N', null, 'N', null)",
                               {l.serial, l.item, today, supplier});
                    } catch (const SqlError&) {
                        ExecSql("ROLLBACK TO sor");
                        failures << "Hiba: " + SqlQuote(l.item) + ": " + SqlQuote(l.serial);
                    }
                    // Needed on both paths, as ROLLBACK TO undoes the changes but leaves the
                    // savepoint open.
                    ExecSql("RELEASE sor");
                }
                // The stock rises even if the serial number was refused. A receipt does not touch
                // kiadva, hence no call to stock.
                RunSql("UPDATE cikkszam SET keszlet=keszlet+? WHERE cikkszam=?", {l.q, l.item});
            }
        } else if (t == "S") {
            for (const Line& l : lines) {
                card(l, "S", partnerName);
                // The piece keeps its row and is only marked, so its number stays taken.
                if (m_tracked)
                    RunSql("UPDATE gysz SET torolve='I',dat_torolve=? WHERE gysz=?", {today, l.serial});
                RunSql("UPDATE cikkszam SET keszlet=keszlet-? WHERE cikkszam=?", {l.q, l.item});
            }
        }
        // Reached with refused serial numbers as well: the document counts as posted and the
        // caller learns of them from the returned list.
        RunSql("UPDATE mozgas SET konyvelve=True WHERE mozgas=?", {document});
        return failures;
    }

private:
    static QString name(int holder)
    {
        return ValueToText(QueryValue("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo=?", {holder}));
    }
    bool m_consumable = false;
    bool m_tracked = false;
};
