/*
 * Builds a fixed history of movement documents and posts them one after another. PostDemoMovements
 * walks the table from demoDocuments, and postDocument writes each entry as an unposted header
 * with its lines, then has the posting engine post it. Later documents use stock and holdings left
 * by earlier ones, so the order matters. A failure at any step is thrown as SqlError, which ends
 * the run and becomes a false return.
 */
#include "movements/DemoMovements.h"

#include "movements/DocumentNumbering.h"
#include "movements/MovementTypes.h"
#include "movements/PostingEngine.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

#include <QDate>
#include <QList>

#include <optional>

namespace {

// Filled by position in demoDocuments, so the field order must stay. {"FURO-AKKU-18", 1,
// "AF18-0003", "AF18-0001"} hands out 0003 and takes back 0001; a line with two values leaves both
// serials empty.
struct DemoLine {
    QString item;
    int quantity = 1;
    QString serial;
    QString returned; // vgysz of an exchange
};

// Also filled by position; {} in the table leaves a field empty where the type has no use for it.
struct DemoDocument {
    QString type;
    QString holder;  // dolgozo_azon
    QString holder2; // receiver of a transfer
    QString supplier; // beszallito_nev of a receipt
    QString receiptNo;
    int daysAgo = 0;
    QString comment;
    QList<DemoLine> lines;
};

// An empty identifier means no worker and is stored as 0, while an unknown one throws, so a
// misspelt entry cannot slip in as a document without a holder.
int holderKey(QSqlDatabase& db, const QString& azon)
{
    if (azon.isEmpty())
        return 0;
    const QVariant v = QueryValue(QStringLiteral("SELECT dolgozo FROM dolgozo WHERE dolgozo_azon=?"), {azon}, db);
    if (!v.isValid())
        throw SqlError(QStringLiteral("Nincs ilyen dolgozó: ") + azon);
    return v.toInt();
}

void postDocument(QSqlDatabase& db, PostingEngine& engine, const DemoDocument& d)
{
    int supplier = 0;
    QString supplierName, supplierAddress;
    if (!d.supplier.isEmpty()) {
        // Name and address are copied into the document row beside the key, the address joined as
        // postcode, town, comma, street.
        QSqlQuery q = RunSql(QStringLiteral("SELECT beszallito, beszallito_nev, cim_irsz || ' ' || cim_varos || ', ' "
                                            "|| cim_cim FROM beszallito WHERE beszallito_nev=?"),
                             {d.supplier}, db);
        if (!q.next())
            throw SqlError(QStringLiteral("Nincs ilyen beszállító: ") + d.supplier);
        supplier = q.value(0).toInt();
        supplierName = q.value(1).toString();
        supplierAddress = q.value(2).toString();
    }
    // The row starts with konyvelve False, because posting is left to the engine below. The date
    // counts back from today: daysAgo 60 gives the day sixty days ago.
    const QVariant inserted = SqlDialect::insertReturningKey(
        QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, megjegyzes, konyvelve, besz_nev, besz_cim, "
                       "besz_biz, dolgozo2, beszallito) VALUES (?, ?, ?, ?, ?, False, ?, ?, ?, ?, ?)"),
        {NextDocumentNumber(d.type, db), d.type, holderKey(db, d.holder),
         DateValue(QDate::currentDate().addDays(-d.daysAgo)), d.comment, supplierName, supplierAddress, d.receiptNo,
         holderKey(db, d.holder2), supplier},
        QStringLiteral("mozgas"), db);
    const int document = inserted.toInt();
    // Every line of the document gets the reason set for its type in prntip.
    const QVariant reason = QueryValue(QStringLiteral("SELECT alapok FROM prntip WHERE prntip=?"), {d.type}, db);
    int sor = 0;
    for (const DemoLine& l : d.lines) {
        RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, okok, megjegyzes, gysz, vgysz) "
                              "VALUES (?, ?, ?, ?, ?, '', ?, ?)"),
               {document, ++sor, l.item, l.quantity, reason, l.serial, l.returned}, db);
    }
    // The header and all lines must be written by now, since the engine is given only the
    // document's key.
    const PostingResult r = engine.post(document);
    if (!r.posted)
        throw SqlError(r.shortMessages.join(QStringLiteral("\r\n")));
    // Serial failures are reported apart from the posted flag, so a document that was posted can
    // still fail here.
    if (!r.serialFailures.isEmpty())
        throw SqlError(r.serialFailures.join(QStringLiteral("\r\n")));
}

QList<DemoDocument> demoDocuments()
{
    using namespace MovementType;
    // Oldest first, and each document needs those before it. AF18-0001 is received 60 days ago,
    // issued to T-1001 at 50, swapped for AF18-0003 at 20 and scrapped at 5. Of 5 KALAPACS-500, 1
    // goes to T-1002 and 2 to CS-01, which later passes one on to T-1004. When changing a quantity
    // or serial, follow it through the later entries.
    return {
        {Bevetel, {}, {}, QStringLiteral("Szerszám-Ker Kft."), QStringLiteral("SZK-2024/0311"), 60,
         QStringLiteral("Nyitókészlet"),
         {{"FUR-HSS-8", 100}, {"FUR-HSS-10", 80}, {"CSAVARH-KLT", 6}, {"VILLAS-13", 8}, {"KALAPACS-500", 5},
          {"FURO-AKKU-18", 1, "AF18-0001"}, {"FURO-AKKU-18", 1, "AF18-0002"}, {"FURO-AKKU-18", 1, "AF18-0003"},
          {"SAROKCSISZ-125", 1, "SC125-0001"}, {"SAROKCSISZ-125", 1, "SC125-0002"}}},
        {Bevetel, {}, {}, QStringLiteral("Mérőműszer Zrt."), QStringLiteral("MM-55821"), 58, {},
         {{"TOLOMERO-150", 1, "TM150-1001"}, {"TOLOMERO-150", 1, "TM150-1002"}, {"TOLOMERO-150", 1, "TM150-1003"},
          {"MIKROMETER-25", 1, "MM25-2001"}, {"MIKROMETER-25", 1, "MM25-2002"}}},
        {Bevetel, {}, {}, QStringLiteral("Védőruha Bt."), QStringLiteral("VR-118"), 55, {},
         {{"KESZTYU-M", 120}, {"MUNKARUHA-KAB", 10}, {"BAKANCS-42", 8}}},
        {Kiadas, "T-1001", {}, {}, {}, 50, {},
         {{"CSAVARH-KLT", 1}, {"VILLAS-13", 2}, {"FUR-HSS-8", 10}, {"FURO-AKKU-18", 1, "AF18-0001"},
          {"KESZTYU-M", 4}, {"MUNKARUHA-KAB", 1}, {"BAKANCS-42", 1}}},
        {Kiadas, "T-1002", {}, {}, {}, 49, {},
         {{"TOLOMERO-150", 1, "TM150-1001"}, {"KALAPACS-500", 1}, {"KESZTYU-M", 2}, {"MUNKARUHA-KAB", 1}}},
        {Kiadas, "T-1003", {}, {}, {}, 45, {},
         {{"SAROKCSISZ-125", 1, "SC125-0001"}, {"VILLAS-13", 1}, {"MIKROMETER-25", 1, "MM25-2001"}}},
        {Kiadas, "CS-01", {}, {}, {}, 40, QStringLiteral("Gépjavítás, 3. csarnok"),
         {{"FURO-AKKU-18", 1, "AF18-0002"}, {"CSAVARH-KLT", 2}, {"KALAPACS-500", 2}, {"VILLAS-13", 2},
          {"FUR-HSS-10", 20}}},
        {Visszavet, "T-1003", {}, {}, {}, 30, {}, {{"VILLAS-13", 1}, {"MIKROMETER-25", 1, "MM25-2001"}}},
        {Csere, "T-1001", {}, {}, {}, 20, QStringLiteral("Akkumulátor nem tart"),
         {{"FURO-AKKU-18", 1, "AF18-0003", "AF18-0001"}}},
        {Atadas, "CS-01", "T-1004", {}, {}, 10, {}, {{"KALAPACS-500", 1}, {"FURO-AKKU-18", 1, "AF18-0002"}}},
        {Selejt, {}, {}, {}, {}, 5, QStringLiteral("Javíthatatlan"), {{"FURO-AKKU-18", 1, "AF18-0001"}}},
    };
}

} // namespace

bool PostDemoMovements(QSqlDatabase& db, QString* error)
{
    try {
        // The new store's own transaction, when it is made (the caller
        // commits it with the rest); otherwise one of its own.
        std::optional<WriteTransaction> tx;
        // With a transaction already open, tx stays empty and nothing is undone here on failure,
        // so the caller must roll back after a false return.
        if (!SqlDialect::insideTransaction(db))
            tx.emplace(db);
        PostingEngine engine(db);
        for (const DemoDocument& d : demoDocuments())
            postDocument(db, engine, d);
        if (tx)
            tx->commit();
        return true;
    } catch (const SqlError& e) {
        // The message is optional: callers may pass null and rely on the result alone. Exceptions
        // other than SqlError pass through.
        if (error)
            *error = e.message();
        return false;
    }
}
