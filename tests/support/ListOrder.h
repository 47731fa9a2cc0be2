#pragma once

// A whole list read in the order a windowed list gives on either engine:
// a missing value is the smallest, as a folder sorts it (the server's own
// default puts it last going up).
#include "support/TestFolder.h"

#include <QString>
#include <QStringList>

inline QString FolderNullOrder(const QString& terms, const QString& key)
{
    if (!TestFolder::onServer())
        return terms;
    QStringList out;
    for (const QString& term : terms.split(QLatin1Char(','))) {
        const QString t = term.simplified();
        if (t.section(QLatin1Char(' '), 0, 0).compare(key, Qt::CaseInsensitive) == 0)
            out << t;
        else if (t.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive))
            out << t + QStringLiteral(" NULLS LAST");
        else
            out << t + QStringLiteral(" NULLS FIRST");
    }
    return out.join(QStringLiteral(", "));
}

// The store list's ties: the row number on a folder, the item number on a
// server (whose tables have no row number).
inline QString StoreTieKey()
{
    return TestFolder::onServer() ? QStringLiteral("cikkszam.cikkszam") : QStringLiteral("cikkszam.rowid");
}
