#pragma once

#include "store/QueryModel.h"

#include <QString>
#include <QStringList>

// The statements behind the item picker and the worker picker, kept as
// lines so that their WHERE and ORDER BY lines can be rewritten.

// The condition every version of the item picker's list keeps.
QString ItemPickerBaseCondition(int holder, bool holdings);
// The general form (the undeleted items) or the holdings form (what one
// holder has; keszlet is the holder's quantity, klt_regi the store stock),
// ordered by the search column.
QStringList ItemPickerStatement(int holder, bool holdings, const QString& searchColumn);
// The WHERE condition of filter mode: the base condition and, for a
// non-empty text, items whose number or name contains it, case ignored.
// searchIndex: the general form finds them through the folder's search
// index (Schema::searchIndexSql), the same items.
QString ItemPickerFilterCondition(int holder, bool holdings, const QString& text, bool searchIndex = false);
// Whether the open folder has the item search index (a folder made before
// it has none until the maintenance tool's rebuild; a server never uses it).
bool ItemSearchIndexPresent();
// The rows (cikkszam.rowid) of the items whose number or name contains the
// text, case ignored, from the folder's search index; empty for no text.
QString ItemSearchKeysSql(const QString& text);
// The general form read a window at a time: its keys and the condition
// every order's index is led by; in filter mode with the search index,
// the filter's rows come from the index alone.
QueryModel::KeyOrder ItemPickerKeyOrder(const QString& filterText = QString(), bool searchIndex = false);
// The ORDER BY expression of a search column: qualified where the
// holdings form joins two tables, Hungarian order for text.
QString ItemPickerOrder(bool holdings, const QString& searchColumn);

// The worker picker's statement at opening (kind "I" groups, "N" workers).
QStringList WorkerPickerStatement(bool groups, const QString& searchColumn);
// Search mode's statement when the mode is chosen again.
QStringList WorkerPickerSearchStatement(bool groups, const QString& searchColumn);
// Filter mode: rows whose name, identifier or cost centre contains the text.
QStringList WorkerPickerFilterStatement(bool groups, const QString& text, const QString& searchColumn);
QString WorkerPickerOrder(const QString& searchColumn);

// "%TEXT%" quoted with its ESCAPE clause, the text in capitals; "%" and
// "_" in it match themselves, control characters are dropped.
QString ContainsPattern(const QString& text);
