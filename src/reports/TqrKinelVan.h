#pragma once

#include "reports/ReportDefinition.h"

// "Kinél van?" printed: the holders of one item in two newspaper columns,
// one line per holding.
class TqrKinelVan : public ReportDefinition
{
public:
    TqrKinelVan();
    void setItem(const QString& cikkszam);
};

// The report for an item, through the output choice.
void PrintKinelVan(const QString& cikkszam);
