#pragma once

#include "reports/ReportDefinition.h"

// The login log printed: every entry by date, under the owner block, with
// the outcome as "Igen" or "Nem".
class TqrNaplo : public ReportDefinition
{
public:
    TqrNaplo();

    static QString dataSql();
    // The moment of an entry as the desk writes it: "2024.03.15 08:05:12".
    static QString shownMoment(const QString& stored);
};
