#include "app/ui/ServiceHooks.h"

#include "base/Services.h"
#include "export/ExportHooks.h"
#include "periphery/ui/ArchiveDatabase.h"
#include "export/ui/ExportEntries.h"
#include "platform/MailHandOff.h"
#include "reports/ReportCsvExport.h"
#include "base/Prompter.h"
#include "base/ui/LockWaitWindow.h"

void InstallServiceHooks()
{
    services().archiveListedDatabase = [](QWidget* parent, const QString& folder) {
        return ArchiveListedDatabase(parent, folder);
    };
    services().waitForOtherSeat = [](int waitedMs) { return LockWaitWindow::wait(waitedMs); };
    SetReportCsvExporter([](QueryModel& dataset, const QString& suggestedFile) {
        ExportDataSetDelimited(dataset, suggestedFile);
    });
    ExportHooks::setHtmlMail([](const QString& subject, const QString& body, const QString& attachment) {
        if (SendMapiMail(subject, body, attachment, QString(), QString(), QString(), QString()) != 0)
            ShowError(QStringLiteral("A levelezőprogram nem érhető el."));
    });
}
