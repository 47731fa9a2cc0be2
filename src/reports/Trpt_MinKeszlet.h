#pragma once

#include "reports/ReportDefinition.h"

// "Minimumkészlet alatti cikkek": items whose stock is below their minimum,
// grouped by supplier, with the shortage.
class Trpt_MinKeszlet : public ReportDefinition
{
public:
    Trpt_MinKeszlet();
    // Narrows the list to one supplier's items; -1 keeps every supplier.
    void selectSupplier(int beszallito);
    static QString dataSql();
};

// The list with the output choice: aMinKeszlet with -1, aMinkeszlet2 with
// the supplier chosen from the supplier list.
int PrintMinKeszlet(int beszallito = -1);
