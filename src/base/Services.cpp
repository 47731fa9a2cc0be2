/*
 * Holds the program's single record of service slots and lists the names of those that have no
 * function in them.
 */
#include "base/Services.h"

Services& services()
{
    // Built on the first call, so it can be used at any point of the start; all callers share and
    // change this one object.
    static Services record;
    return record;
}

QStringList MissingServices()
{
    const Services& s = services();
    QStringList missing;
    const auto check = [&missing](bool filled, const char* name) {
        if (!filled)
            missing << QString::fromLatin1(name);
    };
    // The names are kept by hand: a slot added to Services is reported only once it has its own
    // line here.
    check(bool(s.archiveListedDatabase), "archiveListedDatabase");
    check(bool(s.archiveFileChooser), "archiveFileChooser");
    check(bool(s.closeMainData), "closeMainData");
    check(bool(s.reopenMainData), "reopenMainData");
    check(bool(s.reportCsvExporter), "reportCsvExporter");
    check(bool(s.openFile), "openFile");
    check(bool(s.mailFile), "mailFile");
    check(bool(s.groupMode), "groupMode");
    check(bool(s.demoMovements), "demoMovements");
    check(bool(s.selectItem), "selectItem");
    check(bool(s.selectHolderKind), "selectHolderKind");
    check(bool(s.selectHolder), "selectHolder");
    check(bool(s.exportGridDelimited), "exportGridDelimited");
    check(bool(s.exportGridHtml), "exportGridHtml");
    check(bool(s.itemStockChanged), "itemStockChanged");
    check(bool(s.waitForOtherSeat), "waitForOtherSeat");
    check(bool(s.waitForServer), "waitForServer");
    return missing;
}
