#pragma once

#include "movements/DocumentLines.h"
#include "store/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The one-step documents of the main window: a header and its lines
// written directly and posted at once, without an editor.

inline QString oneLineRemark() { return QStringLiteral("egy tételes bizonylat"); }
inline QString returnAllRemark() { return QStringLiteral("Összes tétel visszavét bizonylat"); }

struct QuickOutcome {
    int document = -1;   // the key of the written document; -1 when none was written
    bool posted = false; // false: posting refused it, it stays unposted in the list
};

// Writes the document (numbered per type, dated today, unposted) with the
// lines numbered 1, 2, 3 ... and posts it, in one write transaction: no other
// seat takes the stock between the checks and the update. When posting
// refuses the document it is kept unposted, as the user would have saved it
// in an editor, to be corrected and posted from the document list. The
// posting's messages are shown after the transaction. Throws SqlError;
// then nothing is written.
QuickOutcome PostQuickDocument(const QString& type, int holder, const QString& remark, QList<DocumentLine> lines,
                               QSqlDatabase db = Database::connection());

// The lines that take back everything the worker holds, in item order:
// one line with the held quantity per plain item, one line of 1 per
// registered piece of a serial-tracked item (none when no piece is
// registered to the worker).
QList<DocumentLine> ReturnAllLines(int worker, int reason, QSqlDatabase db = Database::connection());

// Takes back everything the worker holds in one posted return; the lines
// are read inside the posting's transaction.
QuickOutcome PostReturnAll(int worker, int reason, QSqlDatabase db = Database::connection());

// What the worker holds of the item (0 without a row).
int HeldQuantity(int worker, const QString& item, QSqlDatabase db = Database::connection());
// The holder of the document, when it names one (above 0); else -1.
int DocumentHolderToJumpTo(int document, QSqlDatabase db = Database::connection());
