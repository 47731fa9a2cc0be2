#pragma once

#include "export/GridHtmlPage.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;
class QueryModel;

// The export entries the windows, the reports and the main window call.

// Delimited text or worksheet of an open dataset, every field offered. A
// suggested file name is used as it stands; without one, "File001.csv" in
// the user's documents folder.
void ExportDataSetDelimited(QueryModel& dataSet, const QString& fileName = QString(), QWidget* parent = nullptr);
// The same offering the fields of a grid's columns, in the grid's order.
void ExportGridDelimited(QueryModel& query, const QTableView* grid, QWidget* parent = nullptr);
void ExportGridDelimited(QueryModel& query, const QStringList& gridFields, QWidget* parent = nullptr);
// The "Excelbe (CSV)" choice of the reports: the report's query, no name.
void ExportQueryModelDelimited(QueryModel& query);

// The HTML page of a grid showing a QueryModel: its visible columns in
// display order with their widths on screen.
void ExportGridHtml(const QTableView* grid, const QString& title, const QString& subtitle = QString(),
                    QWidget* parent = nullptr);
void ExportGridHtml(const QueryModel& model, const QList<HtmlGridColumn>& columns, int gridWidth, const QString& title,
                    const QString& subtitle = QString(), QWidget* parent = nullptr);

// The fields a grid shows, in display order; columns without a field and
// hidden columns are left out.
QStringList GridFields(const QTableView* grid);
QList<HtmlGridColumn> GridHtmlColumns(const QTableView* grid);
QString DefaultDelimitedFileName();
