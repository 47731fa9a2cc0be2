#pragma once

#include "reports/ReportDefinition.h"

#include <QList>
#include <QString>

class QueryModel;

// One column of a grid as the grid print sees it.
struct GridPrintColumn {
    QString field;
    QString title;
    QString format; // the grid's display format
    int width = 0;  // pixels on screen
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Where a column lands on the paper, in report units (points).
struct GridPrintPlace {
    int left = 0;
    int width = 0;
};

// A grid's rows printed column for column, without a report designed for
// them: title and subtitle, one head per column, one line per row.
class TqrGridPrint : public ReportDefinition
{
public:
    // The rows are the grid's own dataset, printed as they stand.
    TqrGridPrint(QueryModel& data, const QList<GridPrintColumn>& columns, int gridWidth, bool landscape,
                 const QString& title, const QString& subtitle, int fontSize);

    // The width across the paper the columns share, in report units.
    static int usableWidth(bool landscape) { return landscape ? 838 : 575; }
    // Each column's share of the usable width as on screen, rounded to the
    // nearest unit (halves to even), the next starting 4 units further on.
    static QList<GridPrintPlace> places(const QList<int>& columnWidths, int gridWidth, bool landscape);
};
