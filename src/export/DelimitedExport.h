#pragma once

#include "export/ExportProgress.h"

#include <QString>
#include <QStringList>

class QueryModel;

// The choices of the delimited export.
struct DelimitedOptions {
    QChar separator = QLatin1Char(';');
    QString quote;             // "\"", "'" or empty
    bool multiLine = false;    // memos written on one line, lines joined with "|"
    bool originalNames = false; // header from field names, not the shown labels
    bool noHeader = false;     // the first line is left empty
    QStringList fields;        // the ticked field names
};

struct DelimitedResult {
    int records = 0;       // data lines written
    bool stopped = false;  // stopped before the end
};

// Writes the dataset's ticked fields, in the dataset's order, as delimited
// text in the 1250 code page with CR LF line ends. Every item is followed
// by the separator, the last of a line too, and quote marks or separators
// inside a text are left as they are. The lines are built in memory and
// written at the end, also when progress stops the export part way.
// Throws ExportError when the file cannot be written.
DelimitedResult WriteDelimitedFile(const QueryModel& model, const DelimitedOptions& options, const QString& fileName,
                                   const ExportProgress& progress = {});
