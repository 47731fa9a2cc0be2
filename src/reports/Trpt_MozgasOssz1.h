#pragma once

#include "reports/ReportDefinition.h"

#include <QDate>

// "Szerszám kiadás / visszavét": the lines of the booked documents of every
// type in a period, one group per document.
class Trpt_MozgasOssz1 : public ReportDefinition
{
public:
    Trpt_MozgasOssz1();
    // Both days inclusive.
    void setPeriod(const QDate& first, const QDate& last);
    static QString dataSql();
};

// Runs the report on the period with the output choice.
int PrintMozgasOssz1(const QDate& first, const QDate& last);
// aMozgOssz1: the period picker on the last month, then the report.
void StartMozgasOssz1();
