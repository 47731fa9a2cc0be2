#pragma once

#include <QSqlDatabase>
#include <QString>

// Rewrites the item table with its memo fields: every row is copied out into
// a scratch table, the table is made again from its own definition with its
// indexes and the rows are copied back, all in one transaction. Pages the
// memos had spread over are written afresh; a row that cannot be read fails
// the whole run and leaves the table as it was.
namespace BlobRepair {

// Throws SqlError with the engine's message.
void run(QSqlDatabase db);

inline QString doneMessage() { return QStringLiteral("BLOB mezők újraépítése kész."); }

}
