#pragma once

#include "store/QueryModel.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statements behind the main window's three panels, kept as lines (one
// clause per line) so that their WHERE and ORDER BY lines can be rewritten,
// and the grid columns that show them.
namespace MainQueries {

enum Panel { StorePanel = 0, WorkerPanel = 1, MovementPanel = 2 };

QStringList storeLines();    // TblCikkszam
QStringList workerLines();   // TblDolgozo (workers and groups)
QStringList holdingsLines(); // TblDolgCikkszam, parameter :pdolgozo
QStringList movementLines(); // QryMozgas

QList<GridColumn> storeColumns();    // DBGrid1
QList<GridColumn> workerColumns();   // DBGrid2
QList<GridColumn> groupColumns();    // DBGrid5
QList<GridColumn> holdingsColumns(); // DBGrid4
QList<GridColumn> movementColumns(); // DBGrid3

// The store grid's "!" column keeps its width; the others fit their contents.
constexpr int kWarningColumnWidth = 18;

// The store filters aSzur0 to aSzur5: condition of the WHERE line, caption.
// aSzur5 (devices due for inspection) reads today and the warning days.
constexpr int kStoreFilterCount = 6;
QString storeFilterCondition(int filter);
QString storeFilterCaption(int filter);

// How a panel's rows are ordered by a column: the term of the ORDER BY
// line. Text columns are ordered the Hungarian way without regard to case
// (the item number, typed in capitals, keeps the key's own order).
enum class Collation { None, Binary, Hungarian, Numeric, Date };
Collation storeCollation(const QString& field);
Collation workerCollation(const QString& field);
Collation movementCollation(const QString& field);
QString storeOrder(const QString& field);
QString workerOrder(const QString& field);
// "mozgas.mozgas DESC" for the internal number, else the field.
QString movementOrder(const QString& field);

// How the movements list, read a window at a time, orders its keys when
// sorted by the field: by the statement's ORDER BY through an index, or,
// for a field of a joined table, by the rank of the joining value.
QueryModel::KeyOrder movementKeyOrder(const QString& field);
// The store list's keys for its windows, whatever the sort column.
QueryModel::KeyOrder storeKeyOrder();

// WHERE condition of the workers statement in worker or group mode.
QString workerModeCondition(bool groups);

}
