#include "reports/ReportCsvExport.h"

#include "base/Services.h"

#include <cstdio>

bool ExportReportDataset(QueryModel& dataset, const QString& suggestedFile)
{
    const auto& exporter = services().reportCsvExporter;
    if (!exporter) {
        std::fprintf(stderr, "Kelvora: no delimited export registered\n");
        return false;
    }
    exporter(dataset, suggestedFile);
    return true;
}
