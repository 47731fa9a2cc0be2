/*
 * Reads, writes and checks the lines of a stock movement document. Each change runs in its own
 * write transaction, which first makes sure that the document is not yet posted and then commits.
 * Lines are identified by document and line number, and removing one closes the gap in the
 * numbering. The check functions write nothing: they return the refusal to show, or empty text
 * when the input is accepted. For a receipt with serial numbers the order is checkReceiptSerials,
 * receiptSerialLines, insertAll.
 */
#include "movements/DocumentLines.h"

#include "base/RuleRefusal.h"
#include "movements/DocumentNumbering.h"
#include "movements/MovementTypes.h"
#include "movements/Posting.h"
#include "store/SqlHelpers.h"
#include "base/TextHelpers.h"
#include "base/ValueHelpers.h"

#include <QSet>
#include <QSqlQuery>

namespace DocumentLines {
namespace {

// 0 means that no reason was chosen and is stored as NULL, not as a reference to a reason numbered
// 0.
QVariant reasonOrNull(int okok)
{
    return okok == 0 ? QVariant() : QVariant(okok);
}

// Inside the caller's write transaction: the document must still be open.
void ensureUnposted(int document, QSqlDatabase db)
{
    // The exception leaves the caller before its commit, so a refused change writes nothing.
    if (ValueToBool(QueryValue(QStringLiteral("SELECT konyvelve FROM mozgas WHERE mozgas=?"), {document}, db)))
        throw RuleRefusal(postedMessage());
}

// Makes no check of its own; the caller has called ensureUnposted and has set the line number.
void insertRow(const DocumentLine& l, QSqlDatabase db)
{
    RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, okok, megjegyzes, gysz, vgysz) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
           {l.mozgas, l.sor, l.cikkszam, l.db, reasonOrNull(l.okok), l.megjegyzes, l.gysz, l.vgysz}, db);
}

} // namespace

// A missing line throws SqlError, so a returned line always comes from a stored row.
DocumentLine read(int document, int sor, QSqlDatabase db)
{
    QSqlQuery q = RunSql(QStringLiteral("SELECT cikkszam, db, okok, megjegyzes, gysz, vgysz FROM mozgas_sorok "
                                        "WHERE mozgas=? AND sor=?"),
                         {document, sor}, db);
    DocumentLine l;
    l.mozgas = document;
    l.sor = sor;
    if (!q.next())
        throw SqlError(QStringLiteral("A sor nem található: %1").arg(sor));
    l.cikkszam = ValueToText(q.value(0));
    l.db = ValueToInt(q.value(1));
    l.okok = ValueToInt(q.value(2));
    l.megjegyzes = ValueToText(q.value(3));
    l.gysz = ValueToText(q.value(4));
    l.vgysz = ValueToText(q.value(5));
    return l;
}

void insert(const DocumentLine& line, QSqlDatabase db)
{
    insertAll({line}, db);
}

// Stores all the lines or none. They must belong to one document, because the posted check looks
// at the first line's document only. An empty list returns before first() is called, which needs
// an element.
void insertAll(const QList<DocumentLine>& lines, QSqlDatabase db)
{
    if (lines.isEmpty())
        return;
    WriteTransaction tx(db);
    ensureUnposted(lines.first().mozgas, db);
    for (const DocumentLine& l : lines)
        insertRow(l, db);
    tx.commit();
}

// Changes quantity, reason and remark only. Item and serial numbers stay as inserted, even if the
// passed line holds others.
void update(const DocumentLine& l, QSqlDatabase db)
{
    WriteTransaction tx(db);
    ensureUnposted(l.mozgas, db);
    RunSql(QStringLiteral("UPDATE mozgas_sorok SET db=?, okok=?, megjegyzes=? WHERE mozgas=? AND sor=?"),
           {l.db, reasonOrNull(l.okok), l.megjegyzes, l.mozgas, l.sor}, db);
    tx.commit();
}

void remove(int document, int sor, QSqlDatabase db)
{
    WriteTransaction tx(db);
    ensureUnposted(document, db);
    RunSql(QStringLiteral("DELETE FROM mozgas_sorok WHERE (mozgas=?) AND (sor=?)"), {document, sor}, db);
    QList<int> rest;
    // The numbers are collected before the first update, so the query is not stepped through while
    // its rows change.
    QSqlQuery q = RunSql(QStringLiteral("SELECT sor FROM mozgas_sorok WHERE mozgas=? ORDER BY sor"), {document}, db);
    while (q.next())
        rest << q.value(0).toInt();
    // Walking upwards, each new number is at most the old one and the
    // numbers below it are taken already, so the key never collides.
    int next = 1;
    for (int old : rest) {
        if (old != next)
            RunSql(QStringLiteral("UPDATE mozgas_sorok SET sor=? WHERE (mozgas=?) AND (sor=?)"), {next, document, old},
                   db);
        ++next;
    }
    tx.commit();
}

// Looks in both serial columns, so a number taken back in an exchange counts as well. Empty text
// is no serial number and is answered before the query.
bool serialOnDocument(int document, const QString& serial, QSqlDatabase db)
{
    if (serial.isEmpty())
        return false;
    return QueryValue(QStringLiteral("SELECT sor FROM mozgas_sorok WHERE (mozgas=?) AND ((gysz=?) OR (vgysz=?))"),
                      {document, serial, serial}, db)
        .isValid();
}

// Asks the register of serial numbers, which is not tied to one document, whereas serialOnDocument
// sees just the lines of the given one.
bool serialRegistered(const QString& serial, QSqlDatabase db)
{
    return QueryValue(QStringLiteral("SELECT gysz FROM gysz WHERE gysz=?"), {serial}, db).isValid();
}

// Normalises the typed numbers, drops blank ones and stops at the first that is refused. On
// success serials holds the normalised list, which is empty if all the input was blank; on refusal
// it is unchanged.
QString checkReceiptSerials(int document, QStringList& serials, int* wrongLine, QSqlDatabase db)
{
    if (wrongLine)
        *wrongLine = -1;
    QStringList normalised;
    // Keeps the original index of each number, as dropping blanks shifts the positions. If the
    // same number is typed at index 0 and 2 with a blank between, the second is at 1 in
    // normalised, but wrongLine reports 2.
    QList<int> typedLine;
    for (int i = 0; i < serials.size(); ++i) {
        const QString n = NormalizeKeyText(serials.at(i).trimmed());
        if (!n.isEmpty()) {
            normalised << n;
            typedLine << i;
        }
    }
    QSet<QString> seen;
    for (int i = 0; i < normalised.size(); ++i) {
        const QString& s = normalised.at(i);
        QString refusal;
        // A number typed twice in one list would pass both checks and post
        // two pieces of stock behind one registered serial number.
        if (seen.contains(s) || serialOnDocument(document, s, db))
            refusal = duplicateOnDocumentMessage() + QStringLiteral(": \"") + s + QLatin1Char('"');
        else if (serialRegistered(s, db))
            refusal = QStringLiteral("Ez a gyártási szám már szerepel a rendszerben: \"") + s + QLatin1Char('"');
        if (!refusal.isEmpty()) {
            if (wrongLine)
                *wrongLine = typedLine.at(i);
            return refusal;
        }
        seen.insert(s);
    }
    serials = normalised;
    return QString();
}

QList<DocumentLine> receiptSerialLines(int document, const QString& item, int reason, const QStringList& serials,
                                       QSqlDatabase db)
{
    QList<DocumentLine> lines;
    int sor = NextLineNumber(document, db);
    for (const QString& s : serials) {
        DocumentLine l;
        l.mozgas = document;
        l.sor = sor++;
        l.cikkszam = item;
        l.db = 1;
        l.okok = reason;
        l.gysz = s;
        lines << l;
    }
    return lines;
}

// The most that a line may move. Issue and scrapping take from stock, asked for with -1 in place
// of a holder; transfer, exchange and return take from what the document's holder has. Other
// types, and a document that is not found, have no limit.
std::optional<int> quantityLimit(int document, const QString& item, QSqlDatabase db)
{
    QSqlQuery q = RunSql(QStringLiteral("SELECT prntip, dolgozo FROM mozgas WHERE mozgas=?"), {document}, db);
    QString type;
    int holder = 0;
    if (q.next()) {
        type = ValueToText(q.value(0));
        holder = ValueToInt(q.value(1), 0);
    }
    if (type == MovementType::Kiadas || type == MovementType::Selejt)
        return StockOrHolding(item, -1, db);
    if (type == MovementType::Atadas || type == MovementType::Csere || type == MovementType::Visszavet)
        return StockOrHolding(item, holder, db);
    return std::nullopt;
}

QString checkQuantity(int document, const QString& item, int quantity, QSqlDatabase db)
{
    // A line of 0 or less would post stock the wrong way round.
    if (quantity < 1)
        return belowOneMessage();
    // A missing limit skips the comparison, which is different from a limit of 0, where any
    // quantity is too much. With a limit of 4, 4 is accepted and 5 refused.
    const std::optional<int> limit = quantityLimit(document, item, db);
    if (limit && quantity > *limit)
        return tooMuchMessage();
    return QString();
}

}
