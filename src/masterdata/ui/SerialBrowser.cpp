/*
 * Gives a list window its print, preview, export and close actions and re-sorts the list when a
 * column title is clicked. The constructor wires the actions; openList then runs the query and
 * marks the first column. This class sets neither statement nor columns, so a derived class has to
 * put them in the model before openList. Printing and exporting work on the grid or model as it
 * stands, so they follow the latest sort.
 */
#include "masterdata/ui/SerialBrowser.h"

#include "export/ui/ExportEntries.h"
#include "reports/ui/PrintGrid.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>

SerialBrowser::SerialBrowser(const QString& objectName, const QString& caption, const QString& printTitle,
                             const QString& htmlTitle, QWidget* parent)
    : ListWindow(objectName, caption, parent)
    , m_printTitle(printTitle)
    , m_htmlTitle(htmlTitle)
{
    QAction* print = addListAction(QStringLiteral("aNyomtat"), QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* preview = addListAction(QStringLiteral("aNyomtatKep"), QStringLiteral("Nyomtatási kép"),
                                     QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(print, &QAction::triggered, this, [this] { printList(true); });
    connect(preview, &QAction::triggered, this, [this] { printList(false); });
    QAction* excel = addListAction(QStringLiteral("aExcelbe"), QStringLiteral("Excelbe..."),
                                     QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction* html = addListAction(QStringLiteral("aHtml"), QStringLiteral("Html export"), QKeySequence(Qt::CTRL | Qt::Key_H));
    QAction* close = addListAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    connect(excel, &QAction::triggered, this, &SerialBrowser::exportDelimited);
    connect(html, &QAction::triggered, this, &SerialBrowser::exportHtml);
    connect(close, &QAction::triggered, this, &QDialog::reject);
}

bool SerialBrowser::openList()
{
    if (!reopen(QString(), QVariant()))
        return false;
    // The mark is set once the query has succeeded; a failed open returns before it.
    HighlightColumn(grid(), 0);
    return true;
}

QString SerialBrowser::printHeading() const
{
    // Item and serial number come from the current row at the moment of the call. Item A12 with
    // serial 77 gives "A12 : 77" here and "A12: 77" in exportSubtitle.
    const int row = grid()->currentRow();
    return ValueToText(model()->value(row, QStringLiteral("cikkszam"))) + QStringLiteral(" : ")
        + ValueToText(model()->value(row, QStringLiteral("gysz")));
}

QString SerialBrowser::exportSubtitle() const
{
    const int row = grid()->currentRow();
    return ValueToText(model()->value(row, QStringLiteral("cikkszam"))) + QStringLiteral(": ")
        + ValueToText(model()->value(row, QStringLiteral("gysz")));
}

void SerialBrowser::titleClicked(int column)
{
    const QList<GridColumn>& cols = model()->columns();
    if (column < 0 || column >= cols.size())
        return;
    // The ORDER BY is changed in the model's own statement, so the order also holds for later
    // reopens. orderExpression lets a derived class sort by something other than the bare field
    // name.
    SetOrderByClause(model()->sqlLines(), orderExpression(cols.at(column).field));
    // The highlight moves only if the query ran, and no key is passed to return to the row that
    // was current.
    if (reopen(QString(), QVariant()))
        HighlightColumn(grid(), column);
}

void SerialBrowser::printList(bool print)
{
    PrintGrid(grid(), print, true, printHeading(), 8, m_printTitle);
}

void SerialBrowser::exportDelimited()
{
    ExportDataSetDelimited(*model(), QString(), this);
}

void SerialBrowser::exportHtml()
{
    ExportGridHtml(grid(), m_htmlTitle, exportSubtitle(), this);
}
