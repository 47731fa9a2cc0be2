#pragma once

#include "export/ExportProgress.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QueryModel;

// A column of the grid being saved: the model column and its width on
// screen in pixels.
struct HtmlGridColumn {
    int column = 0;
    int width = 0;
};

// The page a grid is saved as: a title, a subtitle, a bordered table of the
// grid's columns (those without a field left out) and every row of its
// dataset as the grid shows it, the row count and a time stamp.
namespace GridHtmlPage {

// The page's lines. Column widths become shares of the grid's width in
// whole percents, halves rounded to even.
QStringList build(const QueryModel& model, const QList<HtmlGridColumn>& columns, int gridWidth, const QString& title,
                  const QString& subtitle, const QDateTime& now, const ExportProgress& progress = {});

// Every column of the model with the width its grid column asks for.
QList<HtmlGridColumn> modelColumns(const QueryModel& model);

// Writes the lines in the 1250 code page the page declares, CR LF after
// each; a missing folder is made first. Throws ExportError.
void write(const QString& fileName, const QStringList& lines);

// The width share of a column in whole percents (halves to even).
int widthShare(int width, int gridWidth);

// The folder pages are saved in ("Export"/"Html"; an empty value means the
// Html folder of the root), and the suggested file for a title in it.
QString htmlFolder();
void setHtmlFolder(const QString& folder);
QString suggestedFileName(const QString& title);

}
