#pragma once

#include "reports/TqrMozgasLista.h"

// The documents of a chosen type in a period with both holders: the
// receiver ("átvevő") and the giver ("átadó") in each document's header.
class TqrKiadLista : public TqrMozgasLista
{
public:
    TqrKiadLista();
    static QString dataSql();
};

// The period picker on the last month, then the list of the type with the
// output choice. aKiadLista first picks the type from the movement types.
void PrintKiadLista(const QString& prntip);
