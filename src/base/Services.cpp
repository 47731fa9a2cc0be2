#include "base/Services.h"

Services& services()
{
    static Services record;
    return record;
}

QStringList MissingServices()
{
    const Services& s = services();
    QStringList missing;
    if (!s.archiveListedDatabase)
        missing << QStringLiteral("archiveListedDatabase");
    if (!s.selectItem)
        missing << QStringLiteral("selectItem");
    if (!s.selectHolderKind)
        missing << QStringLiteral("selectHolderKind");
    if (!s.selectHolder)
        missing << QStringLiteral("selectHolder");
    if (!s.exportGridDelimited)
        missing << QStringLiteral("exportGridDelimited");
    if (!s.exportGridHtml)
        missing << QStringLiteral("exportGridHtml");
    if (!s.itemStockChanged)
        missing << QStringLiteral("itemStockChanged");
    return missing;
}
