#pragma once

#include "app/MainQueries.h"

#include <QString>

class QueryModel;

// The jump of a search box: the first row, in the list's order, whose value
// in the searched column begins with the typed text, case ignored. A list
// ordered by that column (as the search column always orders it) is
// searched by halving, so a keystroke costs a few comparisons whatever the
// length of the list; number and date columns, whose shown text does not
// follow their order, are read row by row.
namespace PrefixSearch {

// -1 when no row matches (letters typed into a number column never match).
int firstRow(const QueryModel& model, const QString& field, const QString& text, MainQueries::Collation order);

}
