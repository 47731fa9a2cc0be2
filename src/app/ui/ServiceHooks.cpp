/*
 * Fills the program-wide services record with small functions that forward to windows, exporters,
 * the mail program and file opening, so a caller holding just the record reaches them without
 * including their headers. InstallServices merely assigns the slots; the work behind a slot starts
 * when somebody calls it. CheckServices comes later and asks the record which slots are still
 * empty.
 */
#include "app/ui/ServiceHooks.h"

#include "app/ui/Tfrm_Main.h"
#include "masterdata/ui/Tfrm_CikkValaszt.h"
#include "masterdata/ui/Tfrm_DolgCsop.h"
#include "masterdata/ui/Tfrm_DolgValaszt.h"
#include "store/QueryModel.h"
#include "base/Prompter.h"
#include "base/Services.h"
#include "export/ui/ExportEntries.h"
#include "movements/DemoMovements.h"
#include "periphery/ui/ArchiveDatabase.h"
#include "platform/MailHandOff.h"
#include "base/OpenTarget.h"
#include "base/ui/LockWaitWindow.h"

#include <cstdio>

void InstallServices()
{
    Services& s = services();
    s.archiveListedDatabase = [](QWidget* parent, const QString& folder) {
        return ArchiveListedDatabase(parent, folder);
    };
    s.selectItem = [](const QString& preset) { return SelectCikkszam(preset); };
    s.selectHolderKind = [] { return SelectDolgozoTipus(); };
    s.selectHolder = [](int current, int kind, const QString& caption) {
        return SelectDolgozo(current, kind, caption);
    };
    s.exportGridDelimited = [](QueryModel& query, const QTableView* grid, QWidget* parent) {
        ExportGridDelimited(query, grid, parent);
    };
    s.exportGridHtml = [](const QTableView* grid, const QString& title, const QString& subtitle,
                                   QWidget* parent) { ExportGridHtml(grid, title, subtitle, parent); };
    // The main window is looked up at the moment of the call, since the slot is filled whether or
    // not a window exists yet. Without a window or with its store query closed nothing happens.
    // The refresh comes before the search, so the item is looked for in the reloaded rows.
    s.itemStockChanged = [](const QString& cikkszam) {
        Tfrm_Main* main = MainWindow();
        if (main && main->storeQuery()->isOpen()) {
            main->RefreshPanel(-1);
            main->locateItem(cikkszam);
        }
    };
    s.archiveFileChooser = [](QWidget* parent, const QString& proposedFile) {
        return ChooseArchiveFile(parent, proposedFile);
    };
    s.waitForOtherSeat = [](int waitedMs) { return LockWaitWindow::wait(waitedMs); };
    // Same window and same result as the slot above; the text alone tells the user what is being
    // waited for.
    s.waitForServer = [](int waitedMs) { return LockWaitWindow::wait(waitedMs, LockWaitWindow::serverText()); };
    s.reportCsvExporter = [](QueryModel& dataset, const QString& suggestedFile) {
        ExportDataSetDelimited(dataset, suggestedFile);
    };
    s.openFile = [](const QString& fileName) { OpenOrTell(fileName); };
    s.mailFile = [](const QString& subject, const QString& body, const QString& attachment) {
        // Zero means the mail was handed over; every other code ends in the same message.
        if (SendMapiMail(subject, body, attachment, QString(), QString(), QString(), QString()) != 0)
            ShowError(QStringLiteral("A levelezőprogram nem érhető el."));
    };
    s.demoMovements = PostDemoMovements;
}

bool CheckServices()
{
    const QStringList missing = MissingServices();
    if (missing.isEmpty())
        return true;
    const QString names = missing.join(QStringLiteral(", "));
    // Written in both kinds of build, before the two part ways: a release build goes on starting
    // with the slots empty.
    std::fprintf(stderr, "Kelvora: services not installed: %s\n", qPrintable(names));
#ifndef NDEBUG
    ShowError(QStringLiteral("A program hiányos: nincs beállítva a(z) %1 szolgáltatás.").arg(names));
    return false;
#else
    return true;
#endif
}
