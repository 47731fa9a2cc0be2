#pragma once

class QSqlDatabase;
class QString;

// Functions and collation every connection gets: SQLite's own upper() and
// lower() fold only ASCII, so UPPER(cikkszam_nev) LIKE '%FÚR%' would miss
// "fúrószár"; the HU_CI collation orders names the Hungarian way
// (Á beside A, Ö after O) without regard to case.
namespace SqliteExtensions {
bool registerOn(QSqlDatabase& db);
// Compares two texts as the HU_CI collation does (<0, 0, >0).
int compareHungarian(const QString& a, const QString& b);
}
