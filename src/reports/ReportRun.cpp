/*
 * Takes a prepared report through language step, opening, output and closing. RunReport lets the
 * current output object pick the destination, while ShowReport gets it from its caller. Both
 * handle only SqlError themselves, turning it into a message and a failure value.
 */
#include "reports/ReportRun.h"

#include "base/Services.h"
#include "platform/SpecialFolder.h"
#include "reports/ReportCsvExport.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportLanguage.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "base/Prompter.h"
#include "store/SqlHelpers.h"

#include <QDir>

ReportCloser::~ReportCloser()
{
    m_report.close();
}

void ApplyReportLanguage(ReportDefinition& report)
{
    ReportLanguage::apply(report);
}

QString SuggestedReportCsvFile()
{
    const QString documents = SpecialFolder(SpecialFolderKind::Documents);
    const QString file = QStringLiteral("File001.csv");
    // Without a documents folder the bare name "File001.csv" is offered, with no directory in
    // front.
    return QDir::toNativeSeparators(documents.isEmpty() ? file : QDir(documents).filePath(file));
}

int RunReport(ReportDefinition& report)
{
    // Declared outside the try block, so the report is still open while the error message is shown
    // and is closed on return, or when another kind of exception leaves.
    ReportCloser closer(report);
    try {
        ApplyReportLanguage(report);
        // Opening comes before the choice, so a failing query ends the run without the user being
        // asked.
        report.open();
        ReportOutput* output = CurrentReportOutput();
        const int choice = output->chooseOutput();
        switch (choice) {
        case 0:
            output->previewReport(report);
            break;
        case 1:
            output->printReport(report, QString());
            break;
        case 2:
            ExportReportDataset(report.dataset(), SuggestedReportCsvFile());
            break;
        default:
            break;
        }
        return choice;
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return -1;
}

bool ShowReport(ReportDefinition& report, bool print)
{
    ReportCloser closer(report);
    try {
        ApplyReportLanguage(report);
        report.open();
        ReportOutput* output = CurrentReportOutput();
        if (print)
            output->printReport(report, QString());
        else
            output->previewReport(report);
        return true;
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return false;
}
