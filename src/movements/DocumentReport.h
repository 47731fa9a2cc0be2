#pragma once

#include "reports/ReportDefinition.h"

class ReportBand;

// What the printed documents share: the dataset of one document
// (parameter :pmozgas), the document number as "K00012" (field
// mozgazstr), the number and type name at the top of the page header, and
// detail rows printed only where the document has a line.
class DocumentReport : public ReportDefinition
{
public:
    void setDocument(int mozgas);

protected:
    // numberElement names the number field for the language file.
    DocumentReport(const QString& name, const QString& sql, const QString& numberElement);

    // Closes the column titles at top with a rule across the page; the
    // page header ends under it.
    void closeColumnTitles(double top);
};
