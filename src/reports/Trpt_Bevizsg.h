#pragma once

#include "reports/ReportDefinition.h"

#include <QStringList>

#include <QDate>

// The inspection due list ("Esedékes bevizsgálások"): the items needing
// periodic inspection by the day it is due, all of them or those due in a
// period (both days included, the period shown under the title).
class Trpt_Bevizsg : public ReportDefinition
{
public:
    Trpt_Bevizsg();
    void setPeriod(const QDate& first, const QDate& last);
    static QStringList statement(bool period);

private:
    QDate m_first, m_last;
};

// mode -1 lists every item; any other value asks for a period first, from
// today to the same day a month later (a cancel ends without output).
void PrintBevizsg(int mode);
