/*
 * Turns a grid's dataset into a small HTML page, held as a list of lines, and saves that list to
 * disk. The builder first settles which columns appear, with their captions, percent widths and
 * alignment, and then uses that one set for the heading row and the data rows alike, so the two
 * keep the same cells. Writing is a separate step that takes finished lines and needs no grid. The
 * folder functions remember where pages go, in the ini file and the session record, and propose a
 * file name there.
 */
#include "export/GridHtmlPage.h"
#include "platform/FileErrorText.h"

#include "export/ExportError.h"
#include "export/ExportFields.h"
#include "base/AppPaths.h"
#include "base/TBeall.h"
#include "base/IniFile.h"
#include "store/QueryModel.h"
#include "base/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace GridHtmlPage {

namespace {

const QString kProgramTitle = QStringLiteral("Kelvora");
const QString kProgramVersion = QStringLiteral("1.0.0.1");

// Item names and other stored texts may hold "<" or "&"; a browser would
// take them for markup and show something else than the list did.
QString escaped(const QString& text)
{
    // Most texts need no change and are returned as they are. Once one of the three characters is
    // present, toHtmlEscaped also turns double quotes into entities; a text with quotes alone
    // keeps them, which is harmless between tags.
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('>')) && !text.contains(QLatin1Char('&')))
        return text;
    return text.toHtmlEscaped();
}

// The paragraph tag is put before the cell text and is not closed, as HTML allows. Left needs no
// tag, because it is how a browser sets a cell anyway.
QString alignmentPrefix(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("<p align=\"right\">");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("<p align=\"center\">");
    return {};
}

} // namespace

// With a grid of 1000 pixels, a column of 125 gives 12.5 and so 12, and one of 375 gives 37.5 and
// so 38. Each share is rounded by itself, so the shares need not add up to 100: three equal
// columns give 33 each.
int widthShare(int width, int gridWidth)
{
    // Keeps the division below from running with a zero width; each column then gets a share of 0.
    if (gridWidth <= 0)
        return 0;
    // The default rounding mode rounds halves to even.
    return int(std::nearbyint(double(width) / gridWidth * 100.0));
}

QList<HtmlGridColumn> modelColumns(const QueryModel& model)
{
    QList<HtmlGridColumn> cols;
    // A model without grid columns has no widths to offer, so its columns get 0, and build then
    // writes them with a 0% share.
    for (int c = 0; c < model.columnCount(); ++c)
        cols << HtmlGridColumn{c, model.columns().isEmpty() ? 0 : model.columns().at(c).width};
    return cols;
}

QStringList build(const QueryModel& model, const QList<HtmlGridColumn>& columns, int gridWidth, const QString& title,
                  const QString& subtitle, const QDateTime& now, const ExportProgress& progress)
{
    struct Cell {
        int column;
        QString width;
        QString prefix;
        QString caption;
    };
    QList<Cell> cells;
    for (const HtmlGridColumn& gc : columns) {
        QString field;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString caption;
        // Without grid columns the number in gc.column is a field number, and the field's name
        // doubles as the caption. With them it is an index into the grid columns, which is checked
        // here.
        if (model.columns().isEmpty()) {
            field = model.fieldName(gc.column);
            caption = field;
            alignment = ExportFields::alignment(model, gc.column);
        } else if (gc.column >= 0 && gc.column < model.columns().size()) {
            const GridColumn& c = model.columns().at(gc.column);
            field = c.field;
            caption = c.title;
            alignment = c.alignment;
        }
        // Catches both a grid column bound to no field and an index out of range, for which field
        // was never filled.
        if (field.isEmpty())
            continue;
        // Width, alignment tag and escaped caption are the same for the whole column, so they are
        // worked out here once and not for each row.
        cells << Cell{gc.column, QString::number(widthShare(gc.width, gridWidth)), alignmentPrefix(alignment),
                      escaped(caption)};
    }

    const QString t = escaped(title);
    QStringList lines;
    lines << QStringLiteral("<html>") << QString() << QStringLiteral("<head>")
          << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">")
          << QStringLiteral("<title>") + t + QStringLiteral("</title>")
          << QStringLiteral("<meta name=\"GENERATOR\" content=\"Varnelt Bt. Grid2Html\">")
          << QStringLiteral("</head>") << QString() << QStringLiteral("<body>")
          << QStringLiteral("<p><strong><font face=\"Verdana\" size=\"2\">") + t
                 + QStringLiteral("</font></strong></p>")
          << QStringLiteral("<p><strong><font face=\"Verdana\" size=\"1\">") + escaped(subtitle)
                 + QStringLiteral("</font></strong></p>")
          << QStringLiteral("<div align=\"center\"><center>") << QString()
          << QStringLiteral("<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">");

    lines << QStringLiteral("  <tr>");
    for (const Cell& c : std::as_const(cells))
        lines << QStringLiteral("    <td width=\"") + c.width
                     + QStringLiteral("%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>") + c.prefix
                     + c.caption + QStringLiteral("</strong></font></td>");
    lines << QStringLiteral("  </tr>");

    const int rows = model.rowCount();
    int written = 0;
    for (int row = 0; row < rows; ++row) {
        lines << QStringLiteral("  <tr>");
        for (const Cell& c : std::as_const(cells))
            lines << QStringLiteral("    <td width=\"") + c.width
                         + QStringLiteral("%\"><font face=\"Verdana\" size=\"1\">") + c.prefix
                         + escaped(model.displayText(row, c.column)) + QStringLiteral("</font></td>");
        lines << QStringLiteral("  </tr>");
        ++written;
        // The row is already on the page when progress is asked. A false after row 3 of 10
        // therefore leaves three rows, and the code below still closes the table and gives 3 as
        // the row count.
        if (progress && !progress(row + 1, rows))
            break;
    }

    lines << QStringLiteral("</table>") << QStringLiteral("</center></div>") << QString()
          << QStringLiteral("<p><font face=\"Verdana\" size=\"1\">Összesen ") + QString::number(written)
                 + QStringLiteral(" sor.</font></p>")
          << QString()
          << QStringLiteral("<p><font face=\"Verdana\" size=\"1\">")
                 + now.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")) + QStringLiteral("</font></p>")
          << QString()
          << QStringLiteral("<p><font face=\"Courier New\" size=\"1\">") + kProgramTitle + QLatin1Char(' ')
                 + kProgramVersion + QStringLiteral("</font></p>")
          << QString() << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

// The whole text is encoded before the file is opened, so an existing file is emptied only when
// its new content is ready. A folder that could not be made shows up as a failed open.
void write(const QString& fileName, const QStringList& lines)
{
    const QFileInfo info(fileName);
    QDir().mkpath(info.absolutePath());
    std::string out;
    for (const QString& line : lines) {
        ExportFields::appendCp1250(out, line);
        out.append("\r\n");
    }
    QFile file(fileName);
    // A short write counts as a failure just like a refused open, and both end in the same error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(out.data(), qint64(out.size())) != qint64(out.size()))
        throw ExportError(QStringLiteral("%1: %2").arg(fileName, FileErrorText(file)));
}

QString htmlFolder()
{
    const QString folder = AppPaths::ini().readString(QStringLiteral("Export"), QStringLiteral("Html"));
    // A value of nothing but spaces counts as empty too; any other value is returned as stored,
    // untrimmed.
    return folder.trimmed().isEmpty() ? AppPaths::rootSubfolder(QStringLiteral("Html")) : folder;
}

void setHtmlFolder(const QString& folder)
{
    // The session record too: the main window writes it back at exit, and
    // must not put the start-up folder back over this one.
    Beall().htmlPath = QDir::toNativeSeparators(folder);
    AppPaths::ini().writeString(QStringLiteral("Export"), QStringLiteral("Html"), Beall().htmlPath);
}

QString suggestedFileName(const QString& title)
{
    // The extension is joined on before SafeFileName, so that function sees the complete file
    // name.
    return QDir::toNativeSeparators(QDir(htmlFolder()).filePath(SafeFileName(title + QStringLiteral(".htm"))));
}

}
