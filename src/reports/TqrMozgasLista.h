#pragma once

#include "reports/ReportDefinition.h"

#include <QDate>

// "Készletmozgások időszakra": the lines of the documents of one type in a
// period, booked or not, one group per document with the supplier's data.
class TqrMozgasLista : public ReportDefinition
{
public:
    TqrMozgasLista();
    // Type code and both days (inclusive).
    void select(const QString& prntip, const QDate& first, const QDate& last);
    static QString dataSql();

protected:
    // The same list with another statement and report code; the group
    // header is left to the derived list.
    TqrMozgasLista(const QString& name, const QString& sql);
    ReportBand& documentHeader() { return groups.first().header; }
};

// The period picker on the last month, then the list of the type with the
// output choice (aNyomMozgasListaB with "B", aNyomMozgasListaS with "S").
void PrintMozgasLista(const QString& prntip);
