/*
 * Answers the requests of the report code with dialogs and the installed printers, each call
 * returning the user's choice or the outcome directly. The object keeps no state between calls,
 * and InstallWidgetReportOutput has to register it before a report asks for output.
 */
#include "reports/ui/WidgetReportOutput.h"

#include "reports/ReportRenderer.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "reports/ui/Tfrm_Idoszak.h"
#include "reports/ui/Tfrm_NyomValaszt.h"
#include "base/Prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>

int WidgetReportOutput::chooseOutput()
{
    return Tfrm_NyomValaszt::execute();
}

void WidgetReportOutput::preview(const ReportDocument& doc)
{
    ReportPreviewWindow window(doc, QApplication::activeWindow());
    window.exec();
}

bool WidgetReportOutput::print(const ReportDocument& doc, const QString& printerName)
{
    // An empty name stands for the system's default printer, so only then is a missing default an
    // error.
    if (printerName.isEmpty() && QPrinterInfo::defaultPrinterName().isEmpty()) {
        ShowError(QStringLiteral("Nincs alapértelmezett nyomtató beállítva."));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    // Full page puts the origin at the corner of the paper, not of the printable area, so
    // positions in the document count from the paper's edge.
    printer.setFullPage(true);
    // A PDF printer names its file after the job: the document's identifier.
    printer.setDocName(doc.title.isEmpty() ? doc.name : doc.title);
    if (!ReportRenderer::paintDocument(doc, printer)) {
        ShowError(QStringLiteral("A nyomtatás nem sikerült: ") + printer.printerName());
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
    // Only the address is handed over; being static, the object lives until the program ends.
    static WidgetReportOutput output;
    SetReportOutput(&output);
}
