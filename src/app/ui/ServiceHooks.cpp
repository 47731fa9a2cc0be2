#include "app/ui/ServiceHooks.h"

#include "app/ui/Tfrm_Main.h"
#include "masterdata/ui/Tfrm_CikkValaszt.h"
#include "masterdata/ui/Tfrm_DolgCsop.h"
#include "masterdata/ui/Tfrm_DolgValaszt.h"
#include "store/QueryModel.h"

#include "base/Services.h"
#include "export/ExportHooks.h"
#include "periphery/ui/ArchiveDatabase.h"
#include "export/ui/ExportEntries.h"
#include "platform/MailHandOff.h"
#include "reports/ReportCsvExport.h"
#include "base/Prompter.h"

void InstallServiceHooks()
{
    services().archiveListedDatabase = [](QWidget* parent, const QString& folder) {
        return ArchiveListedDatabase(parent, folder);
    };
    services().selectItem = [](const QString& preset) { return SelectCikkszam(preset); };
    services().selectHolderKind = [] { return SelectDolgozoTipus(); };
    services().selectHolder = [](int current, int kind, const QString& caption) {
        return SelectDolgozo(current, kind, caption);
    };
    services().exportGridDelimited = [](QueryModel& query, const QTableView* grid, QWidget* parent) {
        ExportGridDelimited(query, grid, parent);
    };
    services().exportGridHtml = [](const QTableView* grid, const QString& title, const QString& subtitle,
                                   QWidget* parent) { ExportGridHtml(grid, title, subtitle, parent); };
    services().itemStockChanged = [](const QString& cikkszam) {
        Tfrm_Main* main = MainWindow();
        if (main && main->storeQuery()->isOpen()) {
            main->RefreshPanel(-1);
            main->locateItem(cikkszam);
        }
    };
    SetReportCsvExporter([](QueryModel& dataset, const QString& suggestedFile) {
        ExportDataSetDelimited(dataset, suggestedFile);
    });
    ExportHooks::setHtmlMail([](const QString& subject, const QString& body, const QString& attachment) {
        if (SendMapiMail(subject, body, attachment, QString(), QString(), QString(), QString()) != 0)
            ShowError(QStringLiteral("A levelezőprogram nem érhető el."));
    });
}
