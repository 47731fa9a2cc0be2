#pragma once

#include <QString>

class ReportDefinition;

// Closes a report's datasets on every way out of a run.
class ReportCloser
{
public:
    explicit ReportCloser(ReportDefinition& report) : m_report(report) {}
    ~ReportCloser();
    ReportCloser(const ReportCloser&) = delete;
    ReportCloser& operator=(const ReportCloser&) = delete;

private:
    ReportDefinition& m_report;
};

// Names the report's elements and applies the language file (or writes it
// out) before the report is opened; every run of a report calls it.
void ApplyReportLanguage(ReportDefinition& report);

// The common run of a report, its dataset's parameters already set:
// 1. the language file is applied;
// 2. the dataset and the owner table are opened;
// 3. the output choice: 0 preview, 1 the default printer, 2 the dataset to
//    the delimited export with "File001.csv" in the documents folder
//    offered, -1 nothing;
// 4. the report is closed, whatever happened. A database error is shown
//    and ends the run. Returns the choice (-1 also after an error).
int RunReport(ReportDefinition& report);

// The same without the choice: the preview, or with print the default
// printer. Returns false after a database error.
bool ShowReport(ReportDefinition& report, bool print);

// The file the delimited export is offered for a report.
QString SuggestedReportCsvFile();
