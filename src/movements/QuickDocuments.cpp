/*
 * Writes a document header with its lines and posts it within one write transaction, and works out
 * the lines that take back what a worker holds. Both posting entries meet in writeAndPost, which
 * receives the lines as a function and calls it once the transaction has begun, so a return is
 * built from the holdings read there and not from an earlier look. The key and the posting result
 * are carried out of the transaction's block in locals, and the messages are shown after it.
 */
#include "movements/QuickDocuments.h"

#include "movements/DocumentNumbering.h"
#include "movements/MovementTypes.h"
#include "movements/PostingEngine.h"
#include "base/Prompter.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QDate>
#include <QSqlQuery>

#include <functional>

namespace {

QuickOutcome writeAndPost(const QString& type, int holder, const QString& remark,
                          const std::function<QList<DocumentLine>()>& makeLines, QSqlDatabase db)
{
    QuickOutcome outcome;
    // Declared outside the block so that the messages outlive the transaction: a dialog waiting
    // for the user must not keep it open.
    PostingResult result;
    {
        WriteTransaction tx(db);
        const QList<DocumentLine> lines = makeLines();
        const int document = SqlDialect::insertReturningKey(
                                 QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve, megjegyzes) "
                                                "VALUES (?, ?, ?, ?, False, ?)"),
                                 {NextDocumentNumber(type, db), type, holder, DateValue(QDate::currentDate()), remark},
                                 QStringLiteral("mozgas"), db)
                                 .toInt();
        int sor = 1;
        // Works on a copy of each line and overwrites its mozgas and sor, so whatever the caller
        // put there is ignored. Three lines get sor 1, 2 and 3 in list order.
        for (DocumentLine l : lines) {
            l.mozgas = document;
            l.sor = sor++;
            // A reason of 0 means none and goes in as NULL, not as a key of okok.
            RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, okok, gysz, vgysz) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {l.mozgas, l.sor, l.cikkszam, l.db, l.okok == 0 ? QVariant() : QVariant(l.okok), l.gysz, l.vgysz},
                   db);
        }
        // Inside our transaction the posting is a savepoint: a refusal
        // takes back only the posting, the document stays written.
        result = PostingEngine(db).post(document);
        tx.commit();
        outcome.document = document;
        outcome.posted = result.posted;
    }
    for (const QString& message : result.shortMessages)
        ShowError(message);
    if (!result.serialFailures.isEmpty())
        ShowError(result.serialFailures.join(QStringLiteral("\r\n")));
    return outcome;
}

} // namespace

QuickOutcome PostQuickDocument(const QString& type, int holder, const QString& remark, QList<DocumentLine> lines,
                               QSqlDatabase db)
{
    // Capturing lines by reference holds because the function is called before writeAndPost
    // returns.
    return writeAndPost(type, holder, remark, [&lines] { return lines; }, db);
}

QList<DocumentLine> ReturnAllLines(int worker, int reason, QSqlDatabase db)
{
    struct Held {
        QString item;
        int quantity;
        bool serial;
    };
    QList<Held> held;
    QSqlQuery q = RunSql(QStringLiteral("SELECT dolgozo_cikkszam.cikkszam, dolgozo_cikkszam.db, cikkszam.vangysz "
                                        "FROM dolgozo_cikkszam INNER JOIN cikkszam "
                                        "ON (dolgozo_cikkszam.cikkszam=cikkszam.cikkszam) "
                                        "WHERE dolgozo_cikkszam.dolgozo=? ORDER BY dolgozo_cikkszam.cikkszam"),
                         {worker}, db);
    while (q.next())
        held.append({ValueToText(q.value(0)), ValueToInt(q.value(1)), IsFlagI(q.value(2))});

    QList<DocumentLine> lines;
    // A plain item held 5 times gives one line with db 5. A serial-tracked item with two
    // registered pieces gives two lines of 1, whatever quantity its holdings row shows, since each
    // piece needs its own gysz.
    for (const Held& h : held) {
        DocumentLine l;
        l.cikkszam = h.item;
        l.okok = reason;
        if (!h.serial) {
            l.db = h.quantity;
            lines << l;
            continue;
        }
        QSqlQuery pieces = RunSql(QStringLiteral("SELECT gysz FROM gysz WHERE (dolgozo=?) AND (cikkszam=?) ORDER BY gysz"),
                                  {worker, h.item}, db);
        while (pieces.next()) {
            l.db = 1;
            l.gysz = ValueToText(pieces.value(0));
            lines << l;
        }
    }
    return lines;
}

QuickOutcome PostReturnAll(int worker, int reason, QSqlDatabase db)
{
    return writeAndPost(MovementType::Visszavet, worker, returnAllRemark(),
                        [&] { return ReturnAllLines(worker, reason, db); }, db);
}

int HeldQuantity(int worker, const QString& item, QSqlDatabase db)
{
    return ValueToInt(QueryValue(QStringLiteral("SELECT db FROM dolgozo_cikkszam WHERE (dolgozo=?) AND (cikkszam=?)"),
                                 {worker, item}, db));
}

int DocumentHolderToJumpTo(int document, QSqlDatabase db)
{
    const int holder = ValueToInt(QueryValue(QStringLiteral("SELECT dolgozo FROM mozgas WHERE mozgas=?"), {document}, db));
    // A holder of 0 or below names nobody and becomes -1.
    return holder > 0 ? holder : -1;
}
