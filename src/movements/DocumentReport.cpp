/*
 * Sets up what document reports share: the query, a page header with number and type name, and the
 * rule for printing detail lines. A report passes its SQL to the constructor and gets its key
 * through setDocument before it is opened.
 */
#include "movements/DocumentReport.h"

#include "base/HuFormat.h"
#include "base/ValueHelpers.h"
#include "store/QueryModel.h"

DocumentReport::DocumentReport(const QString& name, const QString& sql, const QString& numberElement)
    : ReportDefinition(name)
{
    dataset().setSql(sql);
    // Type and number padded to five digits: K and 12 give "K00012".
    addCalculated(QStringLiteral("mozgazstr"), [](const QueryModel& data, int row) -> QVariant {
        return ValueToText(data.value(row, QStringLiteral("prntip")))
            + HuFormat::number(ValueToFloat(data.value(row, QStringLiteral("mozgaz"))), QStringLiteral("00000"));
    });
    pageHeader.addField(QRectF(0, 0, 90, 8), QStringLiteral("mozgazstr")).size(16).bold().named(numberElement);
    pageHeader.addField(QRectF(0, 8, 90, 6), QStringLiteral("prntip_nev")).size(12).bold()
        .named(QStringLiteral("QRDBPrntipNev"));
    // A document without lines gives one row of nulls, for its header.
    detail.canGrow = true;
    detail.printIf = [](const ReportContext& c) { return !IsNullValue(c.value(QStringLiteral("sor"))); };
}

void DocumentReport::setDocument(int mozgas)
{
    // The SQL given to the constructor has to use this parameter name.
    dataset().setParam(QStringLiteral("pmozgas"), mozgas);
}

// With top at 20 the rule is drawn at 25.5 and the header ends at 27.
void DocumentReport::closeColumnTitles(double top)
{
    pageHeader.addLine(QPointF(0, top + 5.5), QPointF(contentWidth(), top + 5.5), 0.3);
    pageHeader.height = top + 7;
}
