#include "reports/ReportCsvExport.h"

#include <cstdio>

namespace {
ReportCsvExporter& exporter()
{
    static ReportCsvExporter fn;
    return fn;
}
}

void SetReportCsvExporter(ReportCsvExporter fn)
{
    exporter() = std::move(fn);
}

bool ExportReportDataset(QueryModel& dataset, const QString& suggestedFile)
{
    if (!exporter()) {
        std::fprintf(stderr, "Kelvora: no delimited export registered\n");
        return false;
    }
    exporter()(dataset, suggestedFile);
    return true;
}
