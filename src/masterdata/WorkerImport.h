#pragma once

#include "masterdata/ImportValues.h"

#include <QString>

// The worker exchange file: a header line the import skips, then one line
// per worker or group of ten fields each followed by ";": name,
// identifier, plant, shift, telephone, position, group flag, cost centre,
// responsible person, e-mail.

// The header line the export writes.
QString WorkerFileHeader();

// The five sample lines the interface window shows under its grid.
QStringList WorkerFileSample();

// The statement of the interface window's grid, whose delimited export is
// the worker file.
QString WorkerInterfaceSql();

struct WorkerImportResult {
    int updated = 0;
    int added = 0;
};

// Loads a worker file: a line whose identifier is known (deleted rows
// included, letter case ignored) updates that row, leaving its identifier
// and deleted flag; another line adds a worker. All or nothing: a value
// that cannot be stored stops the import with ImportError naming its line,
// and nothing of the file is kept. Throws ImportError or SqlError.
WorkerImportResult ImportWorkerFile(const QString& fileName, const ImportProgress& progress = {});
