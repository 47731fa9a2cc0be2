#pragma once

#include "movements/DocumentReport.h"

// The store document, printed for types B and S: the document, the owner
// block, for a receipt (B) the supplier's data, one row per document line,
// and at the foot of the last page the count of lines and two signature
// places.
class Trpt_Mozgas : public DocumentReport
{
public:
    Trpt_Mozgas();

    // The supplier's labels and fields show for type B only.
    void setType(const QString& prntip);

    static QString dataSql();
};
