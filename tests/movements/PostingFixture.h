#pragma once

// A small store for posting tests, and documents written in one line:
//   "K W1 N1:3 S1:1:SN1"        issue to W1 of 3 N1 and the piece SN1 of S1
//   "A W1>W2 N1:2"              transfer from W1 to W2
//   "C W1 S1:1:SN2:SN1"         exchange: SN2 goes out, SN1 comes back
//   "B - C1:10"                 receipt (no holder)
// Items: C1, C2 consumables; N1, N2, N3 plain; S1, S2 tracked by serial
// number. Holders are created by name on first use.

#include "movements/PostingEngine.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

class PostingFixture
{
public:
    explicit PostingFixture(QSqlDatabase db = Database::connection())
        : m_db(db)
    {
    }

    void createItems()
    {
        struct Item {
            const char* code;
            bool consumable;
            bool serial;
        };
        for (const Item& i : {Item{"C1", true, false}, Item{"C2", true, false}, Item{"N1", false, false},
                              Item{"N2", false, false}, Item{"N3", false, false}, Item{"S1", false, true},
                              Item{"S2", false, true}}) {
            RunSql("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, keszlet, kiadva, fogyo, vangysz, torolve) "
                   "VALUES (?, ?, 'db', 0, 0, ?, ?, False)",
                   {i.code, QString("Név ") + i.code, i.consumable, i.serial ? "I" : "N"}, m_db);
        }
    }

    int holder(const QString& name)
    {
        if (name.isEmpty() || name == "-")
            return 0;
        if (!m_holders.contains(name)) {
            QSqlQuery q = RunSql("INSERT INTO dolgozo (dolgozo_nev, torolve, csoport) VALUES (?, False, 'N')", {name},
                                 m_db);
            m_holders.insert(name, q.lastInsertId().toInt());
        }
        return m_holders.value(name);
    }
    QString holderName(int key) const
    {
        if (key == -1)
            return "store";
        return m_holders.key(key, QString::number(key));
    }

    // Writes the document, unposted, and returns its key.
    int document(const QString& docText, const QDate& date = QDate(2001, 1, 1))
    {
        const QStringList t = docText.split(' ', Qt::SkipEmptyParts);
        const QString type = t.value(0);
        const QStringList holders = t.value(1).split('>');
        const int holder1 = holder(holders.value(0)), holder2 = holder(holders.value(1));
        WriteTransaction tx(m_db);
        const int number = QueryInt("SELECT MAX(mozgaz) FROM mozgas WHERE prntip=" + SqlQuote(type), 0, m_db) + 1;
        QSqlQuery q = RunSql("INSERT INTO mozgas (mozgaz, prntip, dolgozo, dolgozo2, datum, konyvelve, besz_nev, "
                             "beszallito) VALUES (?, ?, ?, ?, ?, False, ?, ?)",
                             {number, type, holder1, holder2, DateValue(date),
                              type == "B" ? "Szállító" : "", type == "B" ? 7 : 0},
                             m_db);
        const int doc = q.lastInsertId().toInt();
        for (int i = 2; i < t.size(); ++i) {
            const QStringList f = t.at(i).split(':');
            RunSql("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, gysz, vgysz) VALUES (?, ?, ?, ?, ?, ?)",
                   {doc, i - 1, f.value(0), f.value(1).toInt(), f.value(2), f.value(3)}, m_db);
        }
        tx.commit();
        return doc;
    }

    // Writes and posts; fails the test unless it is posted cleanly.
    int posted(const QString& docText)
    {
        const int doc = document(docText);
        const PostingResult r = PostingEngine(m_db).post(doc);
        if (!r.posted || !r.serialFailures.isEmpty())
            QTest::qFail(qPrintable("setup posting refused: " + docText + " " + r.shortMessages.join('|')
                                    + r.serialFailures.join('|')),
                         __FILE__, __LINE__);
        return doc;
    }

    // Setup commands separated by ";": a document to post, or
    // "H W1 N1 0" for a holdings row written directly.
    void setup(const QString& commands)
    {
        for (const QString& c : commands.split(';', Qt::SkipEmptyParts)) {
            const QStringList t = c.split(' ', Qt::SkipEmptyParts);
            if (t.value(0) == "H")
                RunSql("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (?, ?, ?)",
                       {holder(t.value(1)), t.value(2), t.value(3).toInt()}, m_db);
            else
                posted(c.trimmed());
        }
    }

    // Every row the posting may touch, as text, in a fixed order.
    QStringList snapshot()
    {
        QStringList out;
        for (const char* sql :
             {"SELECT * FROM cikkszam ORDER BY cikkszam", "SELECT * FROM dolgozo_cikkszam ORDER BY dolgozo_cikkszam",
              "SELECT * FROM gysz ORDER BY gysz", "SELECT * FROM cikkkarton ORDER BY cikkkarton",
              "SELECT * FROM mozgas ORDER BY mozgas", "SELECT * FROM mozgas_sorok ORDER BY mozgas, sor"}) {
            QSqlQuery q = RunSql(sql, {}, m_db);
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << ValueToText(q.value(i), "∅");
                out << QString(sql).section(' ', 3, 3) + ": " + row.join('|');
            }
        }
        return out;
    }

    // The books' invariants, checked against the posted documents; an empty
    // list when they hold.
    QStringList invariantViolations()
    {
        QStringList bad;
        QMap<QString, QMap<QString, int>> moved; // item -> type -> posted quantity
        QSqlQuery q = RunSql("SELECT s.cikkszam, m.prntip, SUM(s.db) FROM mozgas_sorok s JOIN mozgas m "
                             "ON m.mozgas=s.mozgas WHERE m.konyvelve=True GROUP BY s.cikkszam, m.prntip",
                             {}, m_db);
        while (q.next())
            moved[q.value(0).toString()][q.value(1).toString()] = q.value(2).toInt();
        q = RunSql("SELECT cikkszam, keszlet, kiadva, fogyo, "
                   "(SELECT COALESCE(SUM(db),0) FROM dolgozo_cikkszam h WHERE h.cikkszam=c.cikkszam) FROM cikkszam c",
                   {}, m_db);
        while (q.next()) {
            const QString item = q.value(0).toString();
            const int stock = q.value(1).toInt(), out = q.value(2).toInt(), held = q.value(4).toInt();
            const auto& m = moved[item];
            if (ValueToBool(q.value(3))) {
                const int expected = m.value("B") - m.value("S") - m.value("K") + m.value("V");
                if (stock != expected)
                    bad << QString("%1: keszlet %2, receipts-scraps-issues+returns %3").arg(item).arg(stock).arg(expected);
            } else {
                if (out != held)
                    bad << QString("%1: kiadva %2, holdings %3").arg(item).arg(out).arg(held);
                if (stock + out != m.value("B") - m.value("S"))
                    bad << QString("%1: keszlet+kiadva %2, receipts-scraps %3")
                               .arg(item)
                               .arg(stock + out)
                               .arg(m.value("B") - m.value("S"));
            }
            // The card is a chain: every row opens with the stock the row
            // before closed with, the last closes with today's stock and
            // shows today's quantity out.
            QSqlQuery card = RunSql("SELECT nyito, zaro, kiadva FROM cikkkarton WHERE cikkszam=? ORDER BY cikkkarton",
                                    {item}, m_db);
            double last = 0, lastOut = 0;
            while (card.next()) {
                if (card.value(0).toDouble() != last)
                    bad << QString("%1: card nyito %2 after zaro %3").arg(item).arg(card.value(0).toDouble()).arg(last);
                last = card.value(1).toDouble();
                lastOut = card.value(2).toDouble();
            }
            if (last != stock || lastOut != held)
                bad << QString("%1: card ends at %2/%3, item at %4/%5").arg(item).arg(last).arg(lastOut).arg(stock).arg(held);
        }
        // Every piece of a tracked item lies where the holdings say: each
        // holder holds exactly as many as the pieces that name him, and a
        // piece is marked issued exactly when a holder has it.
        QSqlQuery pieces = RunSql(
            "SELECT c.cikkszam, h.dolgozo, h.db, (SELECT count(*) FROM gysz g WHERE g.cikkszam=c.cikkszam "
            "AND g.dolgozo=h.dolgozo AND g.torolve='N') FROM cikkszam c JOIN (SELECT dolgozo, cikkszam, db "
            "FROM dolgozo_cikkszam UNION ALL SELECT dolgozo, cikkszam, 0 FROM gysz WHERE dolgozo<>-1 "
            "AND torolve='N' AND NOT EXISTS (SELECT 1 FROM dolgozo_cikkszam x WHERE x.dolgozo=gysz.dolgozo "
            "AND x.cikkszam=gysz.cikkszam)) h ON h.cikkszam=c.cikkszam WHERE c.vangysz='I'",
            {}, m_db);
        while (pieces.next()) {
            if (pieces.value(2).toInt() != pieces.value(3).toInt())
                bad << QString("%1: %2 holds %3, pieces there %4")
                           .arg(pieces.value(0).toString(), holderName(pieces.value(1).toInt()))
                           .arg(pieces.value(2).toInt())
                           .arg(pieces.value(3).toInt());
        }
        if (const int n = QueryInt("SELECT count(*) FROM gysz WHERE (dolgozo=-1) <> (kiadva='N')", 0, m_db))
            bad << QString("%1 pieces whose issued mark disagrees with their holder").arg(n);
        if (const int n = QueryInt("SELECT count(*) FROM dolgozo_cikkszam WHERE db<=0", 0, m_db))
            bad << QString("%1 holdings rows at or below zero").arg(n);
        const int cardRows = QueryInt("SELECT count(*) FROM cikkkarton", 0, m_db);
        const int postedLines = QueryInt("SELECT COALESCE(SUM(CASE m.prntip WHEN 'A' THEN 2 ELSE 1 END),0) FROM mozgas_sorok s "
                                         "JOIN mozgas m ON m.mozgas=s.mozgas WHERE m.konyvelve=True AND "
                                         "m.prntip IN ('K','V','C','A','B','S')",
                                         0, m_db);
        if (cardRows != postedLines)
            bad << QString("%1 card rows for %2 posted line movements").arg(cardRows).arg(postedLines);
        return bad;
    }

    QSqlDatabase m_db;
    QHash<QString, int> m_holders;
};
