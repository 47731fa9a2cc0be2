#pragma once

#include "reports/ReportDefinition.h"

struct LabelSettings;

// The A4 label sheet: one detail band per label of the label table, in
// newspaper columns, no page header or footer. Texts and barcode sit where
// the mock-up of the A4 label window puts them.
class TqrCimkeC : public ReportDefinition
{
public:
    explicit TqrCimkeC(const LabelSettings& settings);

    // Barcode height (3.0 mm).
    static constexpr double kBarHeightMm = 3.0;
};
