#pragma once

#include "reports/ReportDocument.h"

#include <QDate>
#include <QString>
#include <QStringList>

class ReportDefinition;

// Where reports go and what the user is asked on the way: the output
// choice, the preview window, the printers, the period picker and the
// folder picker. The program installs the windowed output at start; tests
// install one that records, so report code runs without windows.
class ReportOutput
{
public:
    virtual ~ReportOutput() = default;

    // Tfrm_NyomValaszt: 0 preview, 1 print, 2 "Excelbe (CSV)", -1 cancel.
    virtual int chooseOutput() = 0;
    // The preview window, modal; it can print and save a PDF itself.
    virtual void preview(const ReportDocument& doc) = 0;
    // Prints on the named printer, the default one when the name is empty.
    virtual bool print(const ReportDocument& doc, const QString& printerName) = 0;
    virtual QStringList printerNames() = 0;
    // An opened report previewed or printed as it is laid out, a page at a
    // time (the windowed output); by default laid out whole first.
    virtual void previewReport(const ReportDefinition& report);
    virtual bool printReport(const ReportDefinition& report, const QString& printerName);
    // Tfrm_Idoszak: true with both days on "OK"; the days stay unchanged otherwise.
    virtual bool choosePeriod(QDate& first, QDate& last) = 0;
    // A folder chosen by the user, empty on cancel.
    virtual QString chooseFolder(const QString& caption, const QString& start) = 0;
};

// The installed output; without one nothing is shown or printed, every
// question is cancelled and a note goes to the standard error stream.
ReportOutput* CurrentReportOutput();
// Installs an output (not owned) and returns the previous one.
ReportOutput* SetReportOutput(ReportOutput* output);
