#pragma once

#include "masterdata/ImportValues.h"

#include <QString>
#include <QStringList>

// The item master refresh file: a header of column names separated by ";"
// (compared in lower case, blanks trimmed), then one item a line in the
// header's order, keyed by the column "cikkszam".

// The non-empty names of the first 50 header columns, lower case, trimmed.
QStringList ReadItemFileHeader(const QString& fileName);

// The columns of the list that are imported: fields of the item table,
// never "keszlet" or "kiadva" (stock is changed by documents only).
bool IsImportableItemColumn(const QString& name);

struct ItemImportResult {
    int refreshed = 0;
    int added = 0;
    QStringList newItems; // "number;name"
    // A fraction in a whole-number field, stored rounded:
    // "3. sor, nyilv_ar: 45000,50 helyett 45001"
    QStringList rounded;
};

// Refreshes the item master from the file, for the ticked columns: a
// known item number (letter case included) has each non-empty value
// stored by its field's type; an unknown one becomes a new item with the
// new-item defaults and the file's values. All or nothing: a value that
// cannot be stored stops the import with ImportError naming its line.
// A file without a "cikkszam" column is refused with the message of the
// refresh window. Throws ImportError or SqlError.
ItemImportResult ImportItemFile(const QString& fileName, const QStringList& tickedColumns,
                                const ImportProgress& progress = {});
