#pragma once

#include <QString>

class QueryModel;

// "Excelbe (CSV)" of the output choice: the report's dataset handed to the
// delimited export dialog through the services record's reportCsvExporter
// slot. suggestedFile is the full path offered. False when no exporter is
// installed or the rest of a partly read dataset cannot be read.
bool ExportReportDataset(QueryModel& dataset, const QString& suggestedFile);
