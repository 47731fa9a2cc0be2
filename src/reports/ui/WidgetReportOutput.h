#pragma once

#include "reports/ReportOutput.h"

// The program's report output: Tfrm_NyomValaszt, the preview window, the
// installed printers, Tfrm_Idoszak and the folder dialog.
class WidgetReportOutput : public ReportOutput
{
public:
    int chooseOutput() override;
    void preview(const ReportDocument& doc) override;
    bool print(const ReportDocument& doc, const QString& printerName) override;
    QStringList printerNames() override;
    void previewReport(const ReportDefinition& report) override;
    bool printReport(const ReportDefinition& report, const QString& printerName) override;
    bool choosePeriod(QDate& first, QDate& last) override;
    QString chooseFolder(const QString& caption, const QString& start) override;
};

// Installs one windowed output for the whole run (program start).
void InstallWidgetReportOutput();
