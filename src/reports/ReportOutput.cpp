/*
 * Gives report code an output to call at any time: the one set with SetReportOutput, or a built-in
 * fallback that notes the request on stderr and answers as if cancelled or failed. The base
 * versions of previewReport and printReport lay the whole report out with LayoutReport and pass
 * the document to the virtual preview and print.
 */
#include "reports/ReportOutput.h"

#include "reports/ReportLayout.h"

#include <cstdio>

namespace {

class SilentOutput : public ReportOutput
{
public:
    int chooseOutput() override
    {
        note(QStringLiteral("output choice"));
        return -1;
    }
    void preview(const ReportDocument& doc) override { note(QStringLiteral("preview of ") + doc.name); }
    bool print(const ReportDocument& doc, const QString&) override
    {
        note(QStringLiteral("printing of ") + doc.name);
        return false;
    }
    QStringList printerNames() override { return {}; }
    bool choosePeriod(QDate&, QDate&) override
    {
        note(QStringLiteral("period picker"));
        return false;
    }
    QString chooseFolder(const QString&, const QString&) override
    {
        note(QStringLiteral("folder picker"));
        return {};
    }

private:
    static void note(const QString& what)
    {
        std::fprintf(stderr, "Kelvora: no report output installed (%s)\n", qPrintable(what));
    }
};

SilentOutput g_silent;
// Null stands for g_silent, so SetReportOutput(nullptr) brings the fallback back; an output must
// stay alive while it is set.
ReportOutput* g_output = nullptr;

}

void ReportOutput::previewReport(const ReportDefinition& report)
{
    preview(LayoutReport(report));
}

bool ReportOutput::printReport(const ReportDefinition& report, const QString& printerName)
{
    return print(LayoutReport(report), printerName);
}

ReportOutput* CurrentReportOutput()
{
    return g_output ? g_output : &g_silent;
}

ReportOutput* SetReportOutput(ReportOutput* output)
{
    ReportOutput* previous = g_output;
    g_output = output;
    return previous;
}
