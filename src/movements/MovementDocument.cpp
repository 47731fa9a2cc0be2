/*
 * Moves one row of table mozgas between the database and an editor, and posts a stored document
 * under a lock. The header is held twice: a working copy that the editor changes and a stored copy
 * that tells what the table was last known to hold. Creating, opening, saving and reloading make
 * the two equal, and cancelling copies the stored one back. Posting goes by the key alone and
 * touches neither copy, so an open document shows its posted mark only after reload().
 */
#include "movements/MovementDocument.h"

#include "movements/DocumentNumbering.h"
#include "movements/BevizsgalasCheck.h"
#include "movements/MovementTypes.h"
#include "movements/Posting.h"
#include "movements/PostingEngine.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QSqlQuery>

namespace {

// Only 0 becomes null. The -1 that holder documents carry as receiver is written as it stands.
QVariant keyOrNull(int key)
{
    return key == 0 ? QVariant() : QVariant(key);
}

QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(DateValue(d)) : QVariant();
}

} // namespace

MovementDocument MovementDocument::createNew(const QString& type, int holder, int receiver, QSqlDatabase db)
{
    MovementDocument doc(db);
    DocumentHeader& h = doc.m_header;
    h.mozgaz = NextDocumentNumber(type, db);
    h.prntip = type;
    h.datum = QDate::currentDate();
    h.konyvelve = false;
    // Holder 5 and receiver 8 give 5 and 8 for type A, but 5 and -1 for type K. Type B gets holder
    // 0 and keeps dolgozo2 at 0, which save() writes as null.
    if (MovementType::isHolderType(type)) {
        h.dolgozo = holder;
        h.dolgozo2 = type == MovementType::Atadas ? receiver : -1;
    } else {
        h.dolgozo = 0;
    }
    // Gives cancelEdits() these starting values to return to before the first save; isModified()
    // stays true through m_saved.
    doc.m_stored = h;
    return doc;
}

DocumentHeader MovementDocument::readHeader(int key, QSqlDatabase db)
{
    QSqlQuery q = RunSql(QStringLiteral("SELECT mozgas, mozgaz, prntip, dolgozo, dolgozo2, datum, megjegyzes, konyvelve, "
                                        "beszallito, besz_nev, besz_cim, besz_biz FROM mozgas WHERE mozgas=?"),
                         {key}, db);
    if (!q.next())
        throw SqlError(QStringLiteral("A bizonylat nem található: %1").arg(key));
    DocumentHeader h;
    h.mozgas = q.value(0).toInt();
    h.mozgaz = ValueToInt(q.value(1));
    h.prntip = ValueToText(q.value(2));
    h.dolgozo = ValueToInt(q.value(3));
    h.dolgozo2 = ValueToInt(q.value(4));
    h.datum = QDate::fromString(ValueToText(q.value(5)), Qt::ISODate);
    h.megjegyzes = ValueToText(q.value(6));
    h.konyvelve = ValueToBool(q.value(7));
    h.beszallito = ValueToInt(q.value(8));
    h.beszNev = ValueToText(q.value(9));
    h.beszCim = ValueToText(q.value(10));
    h.beszBiz = ValueToText(q.value(11));
    return h;
}

MovementDocument MovementDocument::open(int key, QSqlDatabase db)
{
    MovementDocument doc(db);
    doc.m_header = readHeader(key, db);
    doc.m_stored = doc.m_header;
    doc.m_saved = true;
    return doc;
}

void MovementDocument::save()
{
    const DocumentHeader& h = m_header;
    // The order is that of the INSERT's columns. The UPDATE below picks by position and skips
    // values[6], konyvelve, so a field added in the middle shifts its indexes.
    const QVariantList values{h.mozgaz,
                              h.prntip,
                              h.dolgozo,
                              keyOrNull(h.dolgozo2),
                              dateOrNull(h.datum),
                              h.megjegyzes,
                              h.konyvelve,
                              keyOrNull(h.beszallito),
                              h.beszNev,
                              h.beszCim,
                              h.beszBiz};
    if (!m_saved) {
        m_header.mozgas = SqlDialect::insertReturningKey(
                              QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, dolgozo2, datum, megjegyzes, "
                                             "konyvelve, beszallito, besz_nev, besz_cim, besz_biz) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              values, QStringLiteral("mozgas"), m_db)
                              .toInt();
        // Reached only when the insert succeeded: after a failure the next save() inserts again.
        m_saved = true;
    } else {
        // The posted mark is posting's alone: an editor never writes it back.
        RunSql(QStringLiteral("UPDATE mozgas SET mozgaz=?, prntip=?, dolgozo=?, dolgozo2=?, datum=?, megjegyzes=?, "
                              "beszallito=?, besz_nev=?, besz_cim=?, besz_biz=? WHERE mozgas=?"),
               {values[0], values[1], values[2], values[3], values[4], values[5], values[7], values[8], values[9],
                values[10], h.mozgas},
               m_db);
    }
    // Comes after the write, so a save that throws leaves the typed changes marked as modified.
    m_stored = m_header;
}

void MovementDocument::cancelEdits()
{
    m_header = m_stored;
}

void MovementDocument::reload()
{
    if (!m_saved)
        return;
    // A missing row throws before the assignment, so the header in memory survives.
    m_header = readHeader(m_header.mozgas, m_db);
    m_stored = m_header;
}

void MovementDocument::saveRemark(const QString& remark)
{
    if (!m_saved)
        return;
    RunSql(QStringLiteral("UPDATE mozgas SET megjegyzes=? WHERE mozgas=?"), {remark, m_header.mozgas}, m_db);
    // Both copies take the remark, so it does not count as an edit, while other typed changes stay
    // pending.
    m_header.megjegyzes = remark;
    m_stored.megjegyzes = remark;
}

QString MovementTypeName(const QString& type, QSqlDatabase db)
{
    return ValueToText(QueryValue(QStringLiteral("SELECT prntip_nev FROM prntip WHERE prntip=?"), {type}, db));
}

int DefaultReason(const QString& type, QSqlDatabase db)
{
    return ValueToInt(QueryValue(QStringLiteral("SELECT alapok FROM prntip WHERE prntip=?"), {type}, db));
}

bool RemarkEditableAfterPosting(QSqlDatabase db)
{
    // The settings row with the lowest az decides.
    return IsFlagI(QueryValue(QStringLiteral("SELECT megjmodosit FROM beallit ORDER BY az LIMIT 1"), {}, db));
}

bool IsDocumentPosted(int key, QSqlDatabase db)
{
    return ValueToBool(QueryValue(QStringLiteral("SELECT konyvelve FROM mozgas WHERE mozgas=?"), {key}, db));
}

PostOutcome PostIfUnposted(int key, QSqlDatabase db)
{
    // The store keeper answers the inspection question before the write
    // lock is taken: no other seat waits on an open question.
    if (!InspectionCheck::ConfirmDocument(key, db))
        return PostOutcome::Cancelled;
    // Declared outside the block so that the messages can be shown once the transaction has ended.
    PostingResult result;
    {
        WriteTransaction tx(db);
        if (IsDocumentPosted(key, db))
            return PostOutcome::AlreadyPosted;
        // The engine finds the transaction open and works in a savepoint. A refusal rolls back to
        // it, so the commit below then has no posting to keep.
        result = PostingEngine(db).post(key);
        tx.commit();
    }
    ShowPostingMessages(result);
    // Posted can still come with messages: a receipt whose serial number is already registered
    // goes through and reports that number.
    return result.posted ? PostOutcome::Posted : PostOutcome::Refused;
}
