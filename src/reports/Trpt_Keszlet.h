#pragma once

#include "reports/ReportDefinition.h"

// "Raktári készletek": every item not deleted with its stock in the store,
// the quantity out with holders (the sum of the holdings), both together
// and their value at the registered price, and the total value at the end.
class Trpt_Keszlet : public ReportDefinition
{
public:
    Trpt_Keszlet();
    static QString dataSql();
};

// The stock list with the output choice (aKeszlet and the main window's
// print commands on the store panel). Returns the choice, -1 on cancel or
// error.
int PrintKeszlet();
