#include "app/ui/ServiceHooks.h"

#include "export/ExportHooks.h"
#include "export/ui/ExportEntries.h"
#include "platform/MailHandOff.h"
#include "reports/ReportCsvExport.h"
#include "store/Prompter.h"

void InstallServiceHooks()
{
    SetReportCsvExporter([](QueryModel& dataset, const QString& suggestedFile) {
        ExportDataSetDelimited(dataset, suggestedFile);
    });
    ExportHooks::setHtmlMail([](const QString& subject, const QString& body, const QString& attachment) {
        if (SendMapiMail(subject, body, attachment, QString(), QString(), QString(), QString()) != 0)
            ShowError(QStringLiteral("A levelezőprogram nem érhető el."));
    });
}
