/*
 * Turns the visible header sections of a table view into a column list and hands it, with the
 * view's own QueryModel, to a report that is printed or previewed; a null view or another kind of
 * model gives an empty list and no report.
 */
#include "reports/ui/PrintGrid.h"

#include "reports/ReportRun.h"
#include "store/QueryModel.h"

#include <QHeaderView>
#include <QTableView>

QList<GridPrintColumn> GridPrintColumns(const QTableView* grid)
{
    QList<GridPrintColumn> out;
    const auto* model = grid ? qobject_cast<const QueryModel*>(grid->model()) : nullptr;
    if (!model)
        return out;
    const QHeaderView* header = grid->horizontalHeader();
    // Walks the display positions and maps each to its logical section, so columns the user has
    // dragged come out in the order seen.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || header->isSectionHidden(logical))
            continue;
        GridPrintColumn c;
        if (!model->columns().isEmpty()) {
            const GridColumn& g = model->columns().at(logical);
            c.field = g.field;
            c.title = g.title;
            c.format = g.format;
            c.alignment = g.alignment;
        } else {
            c.field = model->fieldName(logical);
            c.title = c.field;
        }
        if (c.field.isEmpty())
            continue;
        // Screen pixels: PrintGrid passes grid->width() beside them, so both must stay in the same
        // unit.
        c.width = header->sectionSize(logical);
        out << c;
    }
    return out;
}

void PrintGrid(const QTableView* grid, bool print, bool landscape, const QString& subtitle, int fontSize,
               const QString& title)
{
    auto* model = grid ? qobject_cast<QueryModel*>(grid->model()) : nullptr;
    if (!model)
        return;
    TqrGridPrint report(*model, GridPrintColumns(grid), grid->width(), landscape, title, subtitle, fontSize);
    ShowReport(report, print);
}
