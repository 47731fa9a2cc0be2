#pragma once

#include "store/Database.h"

#include <QSqlDatabase>
#include <QString>

// The number a new document of this type receives: one more than the
// highest number of the type so far, 1 for the first. Nothing reserves it,
// so two documents created before either is saved share a number; nothing
// in the system relies on numbers being unique.
int NextDocumentNumber(const QString& type, QSqlDatabase db = Database::connection());

// The line number (sor) for a new line of the document: one more than the
// highest so far, 1 for the first. The editors renumber after a deletion,
// so this is also the count of lines plus 1.
int NextLineNumber(int document, QSqlDatabase db = Database::connection());
