/*
 * Brings reports to the screen or to a printer through Qt dialogs. A finished document and a
 * report definition each have a preview and a print path; both print paths take their printer from
 * reportPrinter() and answer false when nothing was printed in full. A definition is laid out
 * while it prints, which is what makes progress and cancelling possible.
 */
#include "reports/ui/WidgetReportOutput.h"

#include "reports/ReportDefinition.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "reports/ui/Tfrm_Idoszak.h"
#include "reports/ui/Tfrm_NyomValaszt.h"
#include "base/Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <memory>

int WidgetReportOutput::chooseOutput()
{
    return Tfrm_NyomValaszt::execute();
}

void WidgetReportOutput::preview(const ReportDocument& doc)
{
    // exec() returns when the preview is closed, so the caller's document has to stay alive only
    // for this call.
    ReportPreviewWindow window(doc, QApplication::activeWindow());
    window.exec();
}

void WidgetReportOutput::previewReport(const ReportDefinition& report)
{
    ReportPreviewWindow window(report, QApplication::activeWindow());
    window.exec();
}

namespace {

// The printer a report goes to, or none (told) when no printer is named and
// none is the default.
std::unique_ptr<QPrinter> reportPrinter(const QString& printerName, const QString& docName)
{
    // The default printer matters only when no name is given; a named one is used even if the
    // system has no default.
    if (printerName.isEmpty() && QPrinterInfo::defaultPrinterName().isEmpty()) {
        ShowError(QStringLiteral("Nincs alapértelmezett nyomtató beállítva."));
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer->setPrinterName(printerName);
    // With the full page set, the painter's origin is the corner of the sheet, not that of the
    // printable area.
    printer->setFullPage(true);
    // A PDF printer names its file after the job: the document's identifier.
    printer->setDocName(docName);
    return printer;
}

}

bool WidgetReportOutput::print(const ReportDocument& doc, const QString& printerName)
{
    const auto printer = reportPrinter(printerName, doc.title.isEmpty() ? doc.name : doc.title);
    if (!printer)
        return false;
    if (!ReportRenderer::paintDocument(doc, *printer)) {
        ShowError(QStringLiteral("A nyomtatás nem sikerült: ") + printer->printerName());
        return false;
    }
    return true;
}

bool WidgetReportOutput::printReport(const ReportDefinition& report, const QString& printerName)
{
    const auto printer = reportPrinter(printerName, report.title().isEmpty() ? report.name() : report.title());
    if (!printer)
        return false;
    // Laid out and sent a page at a time: a report of any length, with a
    // progress bar and "Mégsem" once it takes a moment.
    ReportPager pager(report);
    QProgressDialog progress(QStringLiteral("Nyomtatás: ") + printer->docName(), QStringLiteral("Mégsem"), 0, 1000,
                             QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("frm_NyomtatasFolyik"));
    progress.setWindowTitle(QStringLiteral("Nyomtatás"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Otherwise the dialog would reset and hide itself on reaching 1000, which can happen before
    // the last page has been sent.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QElapsedTimer clock;
    clock.start();
    const bool printed = ReportRenderer::paintReport(pager, *printer, 0, 0, [&](int) {
        // Updates at most once in 40 ms, so short pages aren't slowed by redrawing. For a
        // window-modal dialog setValue() also processes events, which is how a click on "Mégsem"
        // gets noticed.
        if (clock.elapsed() >= 40) {
            clock.restart();
            const int rows = pager.rowCount();
            // Progress in thousandths: 250 of 2000 rows gives 125. The product is formed in 64
            // bits because 3,000,000 rows times 1000 would overflow an int, and a report without
            // rows stays at 0 instead of dividing by zero.
            progress.setValue(rows > 0 ? int(qint64(pager.rowsDone()) * 1000 / rows) : 0);
        }
        return !progress.wasCanceled();
    });
    // Cancelling is tested before the result of painting, so the user's own "Mégsem" drops the job
    // without an error message.
    if (progress.wasCanceled()) {
        printer->abort();
        return false;
    }
    if (!printed) {
        ShowError(QStringLiteral("A nyomtatás nem sikerült: ") + printer->printerName());
        return false;
    }
    return true;
}

QStringList WidgetReportOutput::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

bool WidgetReportOutput::choosePeriod(QDate& first, QDate& last)
{
    return Tfrm_Idoszak::execute(first, last);
}

QString WidgetReportOutput::chooseFolder(const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, start);
}

void InstallWidgetReportOutput()
{
    // Static because SetReportOutput() is given its address: the object has to exist for as long
    // as reports may be made. A second call installs the same object again.
    static WidgetReportOutput output;
    SetReportOutput(&output);
}
