#pragma once

#include "reports/ReportDefinition.h"

struct LabelSettings;

// The DYMO labels where DYMO's printlabel program does not exist: our own
// label drawn on the printer's default page, one page per label (an item
// with 3 labels gives 3 pages). The ticked fields are printed from top to
// bottom: the item number as a barcode with the number under it, then the
// name, category, unit, price and company name, each on a line of its own
// in a type size that lets every line fit. Reads the label table filled
// with LabelSheet::fillLabelTable(1, owner, true): the items of the label
// printer selection.
class DymoLabelReport : public ReportDefinition
{
public:
    // pageMm: the label's width and height as the printer's default page
    // gives them; a label wider than high prints across its length.
    DymoLabelReport(const LabelSettings& settings, const QSizeF& pageMm);
};
