#pragma once

#include <QString>
#include <QStringList>

// Serial-numbered pieces (table gysz): the statements of the picker, the
// finder and the history windows, and the searches behind the main
// window's serial-number actions. Serial numbers are kept and searched in
// the form NormalizeKeyText gives them.

// The pieces of one item that one holder (-1: the store) has, unscrapped;
// parameters :pcikkszam and :pdolgozo.
QStringList SerialPickerStatement();
// The unscrapped pieces of an item with supplier and holder names: of one
// holder (:pdolgozo) or, for all, of every holder; parameter :pcikkszam.
QStringList SerialFinderStatement(bool oneHolder);
// Every document line that moved one piece, oldest document first;
// parameters :pgysz and :pcikkszam.
QStringList SerialHistoryStatement();

// Whether the item is tracked piece by piece (vangysz "I").
bool ItemHasSerialTracking(const QString& cikkszam);
// The distinct serial numbers in the item's document lines.
QStringList SerialNumbersInLines(const QString& cikkszam);
// The item of the first document line that names the serial number (the
// typed text normalised first); empty when none does.
QString FindItemOfSerial(const QString& typed);
