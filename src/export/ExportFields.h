#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>

class QueryModel;

// How the exports see a dataset's fields: the label a list shows for a
// field, its alignment, whether it is a large object, and its text.
namespace ExportFields {

// The title of the grid column showing the field, else the field's name.
QString displayLabel(const QueryModel& model, int field);
// The alignment of the grid column showing the field; without one, numbers
// to the right and everything else to the left.
Qt::Alignment alignment(const QueryModel& model, int field);
// Memo and binary fields (declared BLOB in the store).
bool isLargeObject(const QueryModel& model, int field);
bool isNumeric(const QueryModel& model, int field);

// The value as the dataset shows it without a display format (Hungarian
// numbers and dates), appended in the 1250 code page.
void appendValueText(std::string& out, const QVariant& value);
// Text in the 1250 code page; a character the code page lacks becomes "?".
void appendCp1250(std::string& out, QStringView text);
std::string toCp1250(QStringView text);

// The fields of names (compared without case) that the dataset has, as
// field numbers in the dataset's order.
QList<int> fieldsInDataSetOrder(const QueryModel& model, const QStringList& names);

// A worksheet is written for a name ending in ".xls", in any letter case.
bool isWorksheetFileName(const QString& fileName);

}
