#pragma once

#include "reports/ReportDefinition.h"
#include "reports/ReportFrame.h"

#include <QStringList>

// The store count sheet ("Leltárfelvételi lap"): every item not deleted,
// or only those in stock, with a dotted place for the counted stock and
// the "Felvette" and "Ellenőrizte" signatures at the foot of each page.
class Trpt_Leltar : public ReportDefinition
{
public:
    explicit Trpt_Leltar(bool onlyInStock);
    static QStringList statement(bool onlyInStock);
};

void PrintLeltar(bool onlyInStock);

// The heading of the count sheets on the page header: the title "Leltárfelvételi
// lap", the moment of printing and the owner's block in the given form.
// Returns where what follows may start.
double AddCountSheetHeading(ReportDefinition& report, OwnerAddressForm ownerForm);

// The signature places of the count sheets, above the common footer.
// Returns the height they take.
double AddCountSheetSignatures(ReportDefinition& report);
