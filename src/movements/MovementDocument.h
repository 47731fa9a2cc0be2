#pragma once

#include "store/Database.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The header of a movement document as the editors hold it (table mozgas).
// Integer keys that the table leaves empty are 0 here and written as null.
struct DocumentHeader {
    int mozgas = -1; // the key; -1 until the header is first saved
    int mozgaz = 0;  // the document number within its type
    QString prntip;
    int dolgozo = 0;   // holder; giver of a transfer
    int dolgozo2 = 0;  // receiver of a transfer; -1 on the other holder documents
    QDate datum;
    QString megjegyzes;
    bool konyvelve = false;
    int beszallito = 0; // supplier of a receipt
    QString beszNev;
    QString beszCim;
    QString beszBiz;

    bool operator==(const DocumentHeader& o) const = default;
};

// One document an editor works on: its header, whether the header has ever
// been saved (lines refer to the header's key, so they can only be added
// after that) and what the table holds, so that an editor can tell whether
// the header is being edited.
//
// Nothing is written until save(): a new document closed before its first
// save never comes into being, and its number is not used up.
class MovementDocument
{
public:
    // A new document of the type: the next number of the type, today's date,
    // unposted. Holder documents carry their holder, and the receiver for a
    // transfer (-1 for the other holder types); store documents holder 0.
    static MovementDocument createNew(const QString& type, int holder = 0, int receiver = -1,
                                      QSqlDatabase db = Database::connection());
    // An existing document; throws SqlError, also when there is no such key.
    static MovementDocument open(int key, QSqlDatabase db = Database::connection());
    static DocumentHeader readHeader(int key, QSqlDatabase db = Database::connection());

    const DocumentHeader& header() const { return m_header; }
    // The header as typed; save() writes it.
    DocumentHeader& edit() { return m_header; }

    int key() const { return m_header.mozgas; }
    QString type() const { return m_header.prntip; }
    bool isSaved() const { return m_saved; }
    bool isPosted() const { return m_stored.konyvelve; }
    // True while the header differs from the stored one, or was never saved.
    bool isModified() const { return !m_saved || m_header != m_stored; }

    // Inserts or updates the header; a new one takes the key the table
    // assigns and the document counts as saved from then on. Throws SqlError.
    void save();
    void saveIfModified()
    {
        if (isModified())
            save();
    }
    // Drops the typed changes: back to what the table holds.
    void cancelEdits();
    // Reads the header again (after posting); typed changes are lost.
    void reload();
    // Writes only the remark of the stored header (a posted document's
    // remark, where the settings allow changing it).
    void saveRemark(const QString& remark);

private:
    explicit MovementDocument(QSqlDatabase db)
        : m_db(db)
    {
    }

    QSqlDatabase m_db;
    DocumentHeader m_header;
    DocumentHeader m_stored;
    bool m_saved = false;
};

// The type's name from prntip ("Kiadás"); empty when the code has no row.
QString MovementTypeName(const QString& type, QSqlDatabase db = Database::connection());
// The type's default reason (prntip.alapok); 0 when none.
int DefaultReason(const QString& type, QSqlDatabase db = Database::connection());
// Whether the remark of a posted document may still be changed (beallit.megjmodosit).
bool RemarkEditableAfterPosting(QSqlDatabase db = Database::connection());

enum class PostOutcome {
    Posted,
    Refused,       // short stock: posting's messages were shown, nothing changed
    AlreadyPosted, // nothing done; the caller says so in its own words
    Cancelled,     // the store keeper stopped at the inspection warning
};

// Posts the document unless it is posted already. The posted mark is read
// inside the posting's own write transaction, so two seats pressing
// "Könyvel" on one document cannot post it twice. Posting's messages are
// shown after the lock is released. An issue, exchange or transfer of a
// device due for inspection is told of first (InspectionCheck). Throws
// SqlError (nothing posted).
PostOutcome PostIfUnposted(int key, QSqlDatabase db = Database::connection());

// Whether the stored document is posted (false when there is no such row).
bool IsDocumentPosted(int key, QSqlDatabase db = Database::connection());
