/*
 * Opens the two export dialogs for a dataset or for a grid on screen. The entries turn their input
 * into what a dialog takes: field names for the delimited export, column numbers with pixel widths
 * for the HTML page. The grid overloads reduce to those taking plain lists, and GridFields builds
 * on GridHtmlColumns, so both exports follow the same column order. The dialogs live on the stack
 * and run modally, so the dataset only has to outlast the call.
 */
#include "export/ui/ExportEntries.h"

#include "export/ui/Tfrm_Grid2Html.h"
#include "base/AppPaths.h"
#include "export/ui/Tfrm_Hatarolt.h"
#include "platform/SpecialFolder.h"
#include "store/QueryModel.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableView>

namespace {
QWidget* ownerOr(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

const QueryModel* gridModel(const QTableView* grid)
{
    // The cast gives null for a model of another class, also for a proxy laid over a QueryModel;
    // the callers then export nothing or return an empty list.
    return grid ? qobject_cast<const QueryModel*>(grid->model()) : nullptr;
}
} // namespace

QString DefaultDelimitedFileName()
{
    return QDir::toNativeSeparators(QDir(AppPaths::documentsFolder()).filePath(QStringLiteral("File001.csv")));
}

void ExportDataSetDelimited(QueryModel& dataSet, const QString& fileName, QWidget* parent)
{
    QStringList fields;
    for (int f = 0; f < dataSet.fieldCount(); ++f)
        fields << dataSet.fieldName(f);
    Tfrm_Hatarolt dlg(dataSet, fields, fileName.isEmpty() ? DefaultDelimitedFileName() : fileName, ownerOr(parent));
    dlg.exec();
}

void ExportGridDelimited(QueryModel& query, const QStringList& gridFields, QWidget* parent)
{
    Tfrm_Hatarolt dlg(query, gridFields, DefaultDelimitedFileName(), ownerOr(parent));
    dlg.exec();
}

void ExportGridDelimited(QueryModel& query, const QTableView* grid, QWidget* parent)
{
    ExportGridDelimited(query, GridFields(grid), parent);
}

void ExportQueryModelDelimited(QueryModel& query)
{
    ExportDataSetDelimited(query);
}

QStringList GridFields(const QTableView* grid)
{
    QStringList fields;
    const QueryModel* model = gridModel(grid);
    if (!model)
        return fields;
    for (const HtmlGridColumn& c : GridHtmlColumns(grid)) {
        // Without defined columns the grid's column number is the field number; with them it is an
        // index into the column list, whose entry names the field.
        const QString field =
            model->columns().isEmpty() ? model->fieldName(c.column) : model->columns().value(c.column).field;
        if (!field.isEmpty())
            fields << field;
    }
    return fields;
}

QList<HtmlGridColumn> GridHtmlColumns(const QTableView* grid)
{
    QList<HtmlGridColumn> cols;
    if (!grid || !grid->model())
        return cols;
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Dragging a column makes the two positions differ: with logical column 2 moved to the
        // front, visual 0 gives 2, and the hidden state and width are asked for 2.
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || header->isSectionHidden(logical))
            continue;
        cols << HtmlGridColumn{logical, grid->columnWidth(logical)};
    }
    return cols;
}

void ExportGridHtml(const QueryModel& model, const QList<HtmlGridColumn>& columns, int gridWidth, const QString& title,
                    const QString& subtitle, QWidget* parent)
{
    Tfrm_Grid2Html dlg(model, columns, gridWidth, title, subtitle, ownerOr(parent));
    dlg.exec();
}

void ExportGridHtml(const QTableView* grid, const QString& title, const QString& subtitle, QWidget* parent)
{
    const QueryModel* model = gridModel(grid);
    if (!model)
        return;
    ExportGridHtml(*model, GridHtmlColumns(grid), grid->width(), title, subtitle,
                   parent ? parent : grid->window());
}
