#pragma once

#include <QString>

#include <functional>

class QueryModel;

// "Excelbe (CSV)" of the output choice: the report's dataset handed to the
// delimited export dialog (ExportDataSetDelimited), which the export side
// registers here at start. suggestedFile is the full path offered.
using ReportCsvExporter = std::function<void(QueryModel& dataset, const QString& suggestedFile)>;

void SetReportCsvExporter(ReportCsvExporter exporter);
// False when no exporter is registered.
bool ExportReportDataset(QueryModel& dataset, const QString& suggestedFile);
