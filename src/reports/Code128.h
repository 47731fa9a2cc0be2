#pragma once

#include <QList>
#include <QString>

// Code 128 as the label sheets print it: code set A (capitals, digits,
// punctuation, control characters) with its check character. A character of
// set B only (small letters, `{|}~`) is preceded by a shift for that one
// character, and a letter beyond ASCII takes its Windows-1250 code behind
// FNC4, so nothing is ever drawn as a different character.
namespace Code128 {

// The quiet zone a scanner needs on either side of the symbol, in modules.
constexpr int kQuietModules = 10;

// Symbol values: start A, the data, the check character, stop.
QList<int> symbols(const QString& text);
// Bars and spaces one module each: '1' a bar, '0' a space; empty text
// gives an empty pattern.
QString modules(const QString& text);
// Widths of the six elements (seven for the stop) of a symbol value.
QString pattern(int symbol);

}
