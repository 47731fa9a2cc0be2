#pragma once

#include "reports/ReportDefinition.h"

#include <QStringList>

// The worker history printed ("Ügyféltörténet"): the rows of the history
// window in the order it shows them.
class TqrTortenet : public ReportDefinition
{
public:
    TqrTortenet();
    // The window's statement (as sorted) and its worker.
    void setQuery(const QStringList& sqlLines, int dolgozo);
};

// Prints or previews the history without asking for the output choice.
void PrintTortenet(const QStringList& sqlLines, int dolgozo, bool print);
