#include "app/DetailedSearch.h"

#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

namespace DetailedSearch {

QStringList statementLines(Method method, const QString& text)
{
    QStringList lines{QStringLiteral("SELECT * FROM cikkszam")};
    switch (method) {
    case Method::Anywhere:
        lines << QStringLiteral("WHERE (UPPER(cikkszam_nev) LIKE ") + SqlLikeContains(text)
                     + QStringLiteral(") and (torolve = False)");
        break;
    // Names that begin with, or equal, the text whatever its case: the
    // text is compared as it stands, so "%" or "_" in it are plain letters.
    case Method::Beginning:
        lines << QStringLiteral("WHERE (torolve=False) AND (")
                + SqlDialect::findText(QStringLiteral("UPPER(cikkszam_nev)"), QStringLiteral("UPPER(:pszoveg)"),
                                       Database::connection())
                + QStringLiteral("=1)");
        break;
    case Method::Whole:
        lines << QStringLiteral("WHERE (torolve=False) AND (UPPER(cikkszam_nev)=UPPER(:pszoveg))");
        break;
    }
    lines << QStringLiteral("ORDER BY 1;");
    return lines;
}

}
