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
    if (!s.waitForOtherSeat)
        missing << QStringLiteral("waitForOtherSeat");
    return missing;
}
