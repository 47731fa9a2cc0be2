/*
 * A report's rows are passed to whichever exporter is registered, after a partly read dataset has
 * been read to its end.
 */
#include "reports/ReportCsvExport.h"

#include "base/Prompter.h"
#include "base/Services.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"

#include <cstdio>

bool ExportReportDataset(QueryModel& dataset, const QString& suggestedFile)
{
    const auto& exporter = services().reportCsvExporter;
    if (!exporter) {
        std::fprintf(stderr, "Kelvora: no delimited export registered\n");
        return false;
    }
    // The file takes every row, also those a window has not read yet.
    if (dataset.isReading()) {
        try {
            dataset.readAll();
        } catch (const SqlError& e) {
            ShowError(e.message());
            return false;
        }
    }
    exporter(dataset, suggestedFile);
    // True says that the exporter was called; what it did with the rows is not reported back.
    return true;
}
