#pragma once

#include <QSqlDatabase>
#include <QString>

// Rewrites the item table with its memo fields: every row is copied into a
// new table, which then takes the old one's place with its indexes, all in
// one transaction. Pages the memos had spread over are written afresh; a row
// that cannot be read fails the whole run and leaves the table as it was.
namespace BlobRepair {

// Throws SqlError with the engine's message.
void run(QSqlDatabase db);

inline QString doneMessage() { return QStringLiteral("BLOB mezők újraépítése kész."); }

}
