#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

// Small text operations shared by every subsystem.

// Piece n (from 1) of text split at every character of separators; empty
// pieces count, a missing piece is empty.
QString NthField(const QString& separators, const QString& text, int n);
QString RemoveBlanks(const QString& text);
// What a search box searches for: the typed or pasted text without control
// characters (a NUL, a tab or a line break pasted with it).
QString SearchText(const QString& text);
// Deletes, while piece occurs, the first character of its first occurrence
// (strips accelerator marks such as "&" from captions).
QString RemoveSubstring(const QString& piece, const QString& text);
int CountChar(QChar ch, const QString& text);
// The canonical form of serial numbers and search keys: capitals, no
// quotes, no Hungarian accents (Ö becomes the digit 0), other letters
// beyond the 1250 code page's lower half become "#".
QString NormalizeKeyText(const QString& text);
// The characters NormalizeKeyText replaces one for one after upper-casing
// (quotes, the Hungarian accented capitals), with what each becomes; the
// SQL side of a search (SqlKeyText) folds a field by the same table.
struct KeyTextFold {
    char16_t from;
    char16_t to;
};
const QList<KeyTextFold>& KeyTextFolds();
// A name fit for exported files: separators and marks become "-", letters
// beyond ASCII "_", all lower case.
QString SafeFileName(const QString& text);
QString JoinLines(const QString& text, const QString& separator);
// Bytes for a label printer: controls become blanks, the Hungarian letters
// take their 852 codes, every other character its 1250 code.
QByteArray ToCodePage852(const QString& text);
QString KeepNumberChars(const QString& text);
double TextToFloat(const QString& text);
int TextToInt(const QString& text);
double SafeRatio(double divisor, double dividend);
QColor DarkenColor(const QColor& colour, int amount);
