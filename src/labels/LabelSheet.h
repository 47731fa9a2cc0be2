#pragma once

#include <QChar>
#include <QString>

struct LabelSettings;

// The A4 label sheet: its geometry and the label table the report reads.
namespace LabelSheet {

// Label width in mm: (210 - 2 x left margin) / columns, 0 without columns.
double labelWidth(double left, int columns);
// Labels that fit under each other: (297 - 2 x top margin) / height, 0
// without a height.
double rowsPerSheet(double top, double height);
// "47.50 x 30: 36 pcs": the width with two decimals, the height as typed,
// the whole rows (halves to even) times the columns.
QString sizeLine(double left, double top, int columns, const QString& heightText, double height,
                 QChar decimalPoint);

// A text that would reach below the label's bottom is moved up to sit just
// inside it (pixels), so that it never prints on the label under it.
int clampTextTop(int top, int textHeight, int labelHeight);

// The narrowest module a barcode may print with: two dots of a 300 dpi
// office printer. Narrower bars come out uneven and scanners misread them.
constexpr double kMinModuleMm = 2 * 25.4 / 300;
// The width of one module (mm) of the item number's barcode on a label of
// the settings: the symbol with its quiet zones fills the label from the
// barcode's left position to its right edge.
double barcodeModuleMm(const QString& code, const LabelSettings& settings);
// What the store keeper is told before the label table is printed: the
// item numbers whose barcode prints narrower than kMinModuleMm, and those
// with letters beyond ASCII, which the code carries behind FNC4 and most
// scanners give back as other characters ("ÉK-Ő-2" as "IK-U-2"). Empty
// when there is nothing to tell. Throws SqlError.
QString barcodeWarnings(const LabelSettings& settings);

// Refills the label table (temp.cimke of the shared connection): first
// start position - 1 empty labels, then for every item with a count above
// 0, by item number, that many copies of its item number, name, category,
// registered price, unit and the owner's name. The sheet does not skip
// deleted items (the counts decide); the label printer does (skipDeleted).
// Returns the number of rows. Throws SqlError.
int fillLabelTable(int startPosition, const QString& owner, bool skipDeleted = false);
// The table's rows in order, as the sheet and the label printer read them.
QString labelTableSql();

}
