/*
 * Computes the next document and line numbers as MAX plus one; with no rows yet, the 0 passed to
 * QueryInt stands in, so numbering starts at 1.
 */
#include "movements/DocumentNumbering.h"

#include "store/SqlHelpers.h"

int NextDocumentNumber(const QString& type, QSqlDatabase db)
{
    return QueryInt(QStringLiteral("SELECT MAX(mozgaz) FROM mozgas WHERE prntip=") + SqlQuote(type)
                        + QLatin1Char(';'),
                    0, db)
        + 1;
}

int NextLineNumber(int document, QSqlDatabase db)
{
    return QueryInt(QStringLiteral("SELECT MAX(sor) FROM mozgas_sorok WHERE mozgas=") + QString::number(document)
                        + QLatin1Char(';'),
                    0, db)
        + 1;
}
