#pragma once

class QSqlDatabase;
class QString;
struct sqlite3;

// Functions and collation every connection gets: SQLite's own upper() and
// lower() fold only ASCII, so UPPER(cikkszam_nev) LIKE '%FÚR%' would miss
// "fúrószár"; the HU_CI collation orders names the Hungarian way
// (Á beside A, Ö after O) without regard to case.
namespace SqliteExtensions {
bool registerOn(QSqlDatabase& db);
// The SQLite handle under a Qt connection, null when it is not SQLite.
sqlite3* nativeHandle(const QSqlDatabase& db);
// Compares two texts as the HU_CI collation does (<0, 0, >0).
int compareHungarian(const QString& a, const QString& b);
// The same on UTF-8 bytes, the way HU_CI itself is called by SQLite.
int compareHungarianUtf8(const char* a, int aBytes, const char* b, int bBytes);
// The rule a letter at a time, without the weight table the two above read:
// what they must agree with for every pair of texts.
int compareHungarianByRule(const QString& a, const QString& b);
// Compares the start of text with prefix on the letters alone (case and
// accent marks of the same letter ignored), the order HU_CI sorts by first:
// 0 when text begins with a text that sorts equal to prefix, else <0 or >0
// as text sorts before or after every such text. Rows sorted by HU_CI are
// sorted by this too, so a binary search can find a prefix.
int compareHungarianPrefix(const QString& text, const QString& prefix);
}
