#pragma once

#include "store/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// One line of a movement document (table mozgas_sorok). A reason of 0 is
// written as null.
struct DocumentLine {
    int mozgas = -1;
    int sor = 0;
    QString cikkszam;
    int db = 1;
    int okok = 0;
    QString megjegyzes;
    QString gysz;
    QString vgysz; // the piece taken back on an exchange
};

// Line writes refuse a document that is posted by the time they run
// (another seat may have posted it while the editor was open): they throw
// RuleRefusal with "A bizonylat már könyvelve lett.".
namespace DocumentLines {

DocumentLine read(int document, int sor, QSqlDatabase db = Database::connection());
// Appends the line under its own number; throws SqlError.
void insert(const DocumentLine& line, QSqlDatabase db = Database::connection());
// Appends the lines under the numbers they carry, all or none.
void insertAll(const QList<DocumentLine>& lines, QSqlDatabase db = Database::connection());
// Writes quantity, reason and remark of the line (item and serial numbers
// stay as they were entered).
void update(const DocumentLine& line, QSqlDatabase db = Database::connection());
// Deletes the line and gives the rest 1, 2, 3 ... in their order, so the
// numbers stay without gaps; all or none.
void remove(int document, int sor, QSqlDatabase db = Database::connection());

// Whether a line of the document carries the serial number, issued (gysz)
// or taken back (vgysz).
bool serialOnDocument(int document, const QString& serial, QSqlDatabase db = Database::connection());
// Whether the serial number is registered (scrapped pieces too).
bool serialRegistered(const QString& serial, QSqlDatabase db = Database::connection());

// The serial numbers entered for a receipt line: blanks dropped, each in
// its normalised form, in the order entered. The message of the first
// number that is on the document already (or twice in the list) or is
// registered already; empty when all of them are new. wrongLine gets the
// refused number's line in the list as entered (-1 when none).
QString checkReceiptSerials(int document, QStringList& serials, int* wrongLine = nullptr,
                            QSqlDatabase db = Database::connection());

// The receipt lines of a serial-tracked item: one line of 1 per serial
// number, numbered on from the document's next line number.
QList<DocumentLine> receiptSerialLines(int document, const QString& item, int reason, const QStringList& serials,
                                       QSqlDatabase db = Database::connection());

// The most a line of the document may carry of the item: the store stock
// for issues and scrapping, what the document's holder holds for returns,
// exchanges and transfers; no limit for receipts and other types.
std::optional<int> quantityLimit(int document, const QString& item, QSqlDatabase db = Database::connection());
// Empty when the quantity may stand on the line; otherwise the message:
// "Túl nagy mennyiség" above the limit, and a quantity below 1 is refused.
QString checkQuantity(int document, const QString& item, int quantity, QSqlDatabase db = Database::connection());

inline QString tooMuchMessage() { return QStringLiteral("Túl nagy mennyiség"); }
inline QString belowOneMessage() { return QStringLiteral("A mennyiség legalább 1 legyen"); }
inline QString postedMessage() { return QStringLiteral("A bizonylat már könyvelve lett."); }
inline QString duplicateOnDocumentMessage() { return QStringLiteral("Gyártási szám duplázódás a bizonylatban"); }

}
