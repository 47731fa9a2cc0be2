#pragma once

#include "reports/ReportDefinition.h"

#include <QDate>

// The stock card printed for a period ("Cikk karton"), both days included.
class TqrCikkKarton : public ReportDefinition
{
public:
    TqrCikkKarton();
    void setSelection(const QString& cikkszam, const QDate& first, const QDate& last);
};

// One item's documents in a period, booked or not ("Egy cikk mozgásai").
class TqrCikkKarton2 : public ReportDefinition
{
public:
    TqrCikkKarton2();
    void setSelection(const QString& cikkszam, const QDate& first, const QDate& last);

private:
    QDate m_first, m_last;
};

// Each through the output choice.
void PrintCikkKarton(const QString& cikkszam, const QDate& first, const QDate& last);
void PrintCikkKarton2(const QString& cikkszam, const QDate& first, const QDate& last);
