/*
 * Carries out the label printer window's print and save commands. The Zebra, DYMO batch and CSV
 * paths each take the pending items from LabelCounts and turn them into bytes, while the drawn
 * DYMO label goes through the temporary label table and a report. The functions that print do not
 * call check themselves, so the caller runs it first. None of them sets the counts back to 0
 * afterwards.
 */
#include "labels/LabelJobs.h"
#include "platform/FileErrorText.h"

#include "labels/DymoBatch.h"
#include "labels/DymoLabelReport.h"
#include "labels/LabelCounts.h"
#include "labels/LabelCsv.h"
#include "labels/LabelSettings.h"
#include "labels/LabelSheet.h"
#include "labels/ZebraJob.h"
#include "platform/RawPrinter.h"
#include "platform/ShellOpen.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LabelJobs {

Check check(const LabelSettings& settings, int labelCount, Job job)
{
    if (labelCount <= 0)
        return Check::NoLabels;
    if (settings.printer.trimmed().isEmpty())
        return Check::NoPrinter;
    const bool readsFile = job == Job::Zebra || hasDymoCommandLine();
    // isFile also turns away a folder, which a plain test for existence would let through.
    if (readsFile && (settings.file.trimmed().isEmpty() || !QFileInfo(settings.file).isFile()))
        return Check::NoFile;
    return Check::Ok;
}

QString checkMessage(Check check)
{
    switch (check) {
    case Check::NoLabels: return QStringLiteral("Nincs nyomtatható címke");
    case Check::NoPrinter: return QStringLiteral("Válassz nyomtatót!");
    case Check::NoFile: return QStringLiteral("Válassz címke file-t!");
    case Check::Ok: break;
    }
    return {};
}

int printZebra(const LabelSettings& settings, const RawSender& send, QString* error)
{
    QFile file(settings.file);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = FileErrorText(file);
        return -1;
    }
    const QByteArray templ = file.readAll();
    const QString owner = LabelCounts::ownerName();
    int jobs = 0;
    for (const LabelCounts::Item& item : LabelCounts::itemsToPrint()) {
        const QByteArray job = ZebraJob::fill(templ, item, owner);
        // The spooler's answer is not examined: a label printer that is off
        // simply prints nothing, as it always has.
        if (send)
            send(settings.printer, job);
        else
            SendRawToPrinter(settings.printer, job);
        // Counts items, not labels: two items with counts 3 and 5 return 2.
        ++jobs;
    }
    return jobs;
}

bool runDymoBatch(const LabelSettings& settings, const QString& rootFolder, QString* error)
{
    const QByteArray content =
        DymoBatch::batch(settings, LabelCounts::itemsToPrint(), LabelCounts::ownerName());
    if (!DymoBatch::write(rootFolder, content, error))
        return false;
    // Whether printlabel exists is not tested: the batch runs regardless.
    OpenWithShell(QDir(rootFolder).filePath(DymoBatch::batchFileName()), rootFolder);
    // True means the batch was written and handed to the shell, not that labels were printed.
    return true;
}

bool printDymoLabels(const LabelSettings& settings, const QSizeF& pageMm)
{
    // Must come before report.open(), which reads this table. Position 1 puts no empty labels in
    // front.
    LabelSheet::fillLabelTable(1, LabelCounts::ownerName(), true);
    DymoLabelReport report(settings, pageMm);
    // Declared after the report, so it is destroyed first, while the report still exists, even
    // when open() throws.
    ReportCloser closer(report);
    ApplyReportLanguage(report);
    report.open();
    return CurrentReportOutput()->printReport(report, settings.printer);
}

bool hasDymoCommandLine()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool saveCsv(const LabelSettings& settings, const QString& fileName, QString* error)
{
    return LabelCsv::write(fileName, LabelCsv::content(settings, LabelCounts::itemsToPrint(), LabelCounts::ownerName()),
                           error);
}

}
