/*
 * Picks the report for a movement document, opens it and sends it to the preview, a printer or a
 * PDF file. PrintMovementDocument reads the document's type and passes on to one of the two
 * specific functions, which set the report's parameters, then call openDocument and output.
 * openDocument gives the report its title, and output uses that title as the PDF's file name, so
 * the order is fixed. An empty path can mean a preview, a plain print, a cancelled choice, a
 * missing document or an error already shown.
 */
#include "movements/DocumentPrint.h"

#include "movements/Trpt_Kiad.h"
#include "movements/Trpt_Mozgas.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportRun.h"
#include "base/AppPaths.h"
#include "base/HuFormat.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString pdfCopyPath(const QString& folder, const QString& identifier)
{
    // Without a folder the result is the bare file name, such as K00012.pdf. That happens when a
    // PDF printer is installed but no usable folder is set.
    const QString file = identifier + QStringLiteral(".pdf");
    return QDir::toNativeSeparators(folder.isEmpty() ? file : QDir(folder).filePath(file));
}

// The opened report to the preview, the printer or its PDF copy.
QString output(ReportDefinition& report, bool print, bool toPdf)
{
    const QString identifier = report.title();
    ReportOutput* out = CurrentReportOutput();
    if (!print) {
        out->previewReport(report);
        return {};
    }
    if (!toPdf) {
        out->printReport(report, QString());
        return {};
    }
    // An installed PDF printer takes precedence over the program's own writer. The path returned
    // is then only worked out from the folder setting and the title; nothing here checks that the
    // printer puts its file there.
    const QString printer = InstalledPdfPrinter();
    if (!printer.isEmpty()) {
        out->printReport(report, printer);
        return pdfCopyPath(PdfCopyFolder(), identifier);
    }
    // The user is asked only when the setting gives no existing folder. The choice is not saved
    // here, so the next copy asks again.
    QString folder = PdfCopyFolder();
    if (folder.isEmpty())
        folder = out->chooseFolder(QStringLiteral("A PDF másolat mappája"), QString());
    if (folder.isEmpty())
        return {};
    const QString path = pdfCopyPath(folder, identifier);
    QString error;
    if (!ReportRenderer::writeReportPdf(report, path, &error)) {
        ShowError(QStringLiteral("A PDF másolat nem írható: ") + path + QStringLiteral("\r\n") + error);
        return {};
    }
    return path;
}

// Opens the report on the document; false (nothing to print) when the key
// names no document.
bool openDocument(ReportDefinition& report)
{
    ApplyReportLanguage(report);
    // Type and number come from the report's first row, so the title can be set only after
    // opening.
    report.open();
    const QueryModel& data = report.dataset();
    if (data.rowCount() == 0)
        return false;
    report.setTitle(DocumentIdentifier(data.value(0, QStringLiteral("prntip")).toString(),
                                       ValueToInt(data.value(0, QStringLiteral("mozgaz")))));
    return true;
}

}

bool IsStoreDocumentType(const QString& prntip)
{
    // The comparison is exact: a lower-case "b" would get the issue document.
    return prntip == QLatin1String("B") || prntip == QLatin1String("S");
}

QString PdfCopyFolder()
{
    const QString folder = AppPaths::ini().readString(QStringLiteral("Printers"), QStringLiteral("PdfPath")).trimmed();
    // A configured folder that no longer exists counts as not set, which leads to the folder
    // question in output.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString InstalledPdfPrinter()
{
    const QString name = AppPaths::ini().readString(QStringLiteral("Printers"), QStringLiteral("Pdf")).trimmed();
    if (name.isEmpty())
        return {};
    // Case is ignored in the search, but the name is returned as the system spells it, since that
    // is the one handed on for printing.
    for (const QString& installed : CurrentReportOutput()->printerNames())
        if (installed.compare(name, Qt::CaseInsensitive) == 0)
            return installed;
    return {};
}

QString PrintIssueDocument(int mozgas, bool print, bool toPdf)
{
    Trpt_Kiad report;
    // Declared after the report, so it is destroyed before it, on each return and also when an
    // exception leaves the block.
    ReportCloser closer(report);
    try {
        report.setDocument(mozgas);
        if (!openDocument(report))
            return {};
        return output(report, print, toPdf);
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return {};
}

QString PrintStoreDocument(bool print, const QString& prntip, int mozgas, bool toPdf)
{
    Trpt_Mozgas report;
    ReportCloser closer(report);
    try {
        report.setDocument(mozgas);
        // The type is taken from the caller and not compared with the document's own.
        report.setType(prntip);
        if (!openDocument(report))
            return {};
        return output(report, print, toPdf);
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return {};
}

QString PrintMovementDocument(int mozgas, bool print, bool toPdf)
{
    QString prntip;
    try {
        prntip = ValueToText(QueryValue(QStringLiteral("SELECT prntip FROM mozgas WHERE mozgas = ?"), {mozgas}));
    } catch (const SqlError& e) {
        ShowError(e.message());
        return {};
    }
    // Empty when the document does not exist or has no type; neither report is tried and no
    // message appears.
    if (prntip.isEmpty())
        return {};
    if (IsStoreDocumentType(prntip))
        return PrintStoreDocument(print, prntip, mozgas, toPdf);
    return PrintIssueDocument(mozgas, print, toPdf);
}
