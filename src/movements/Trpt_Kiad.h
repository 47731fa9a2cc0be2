#pragma once

#include "movements/DocumentReport.h"

// The issue document, printed for types K, V, C and A: the document and its
// holder, the owner block, one entry per document line with the item's
// accessories under it, and the two signature places at the foot of every
// page.
class Trpt_Kiad : public DocumentReport
{
public:
    Trpt_Kiad();

    // Opens the data; for an "Átadás" (A) the holder is the giver ("átadó")
    // and the receiver is printed beside it, otherwise the receiver's place
    // stays blank.
    void open() override;

    static QString dataSql();
    static QString accessorySql();
};
