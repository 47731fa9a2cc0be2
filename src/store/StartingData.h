#pragma once

#include <QSqlDatabase>
#include <QString>

// The rows a new data folder starts with, and the demo store of the
// first-start test database.
namespace StartingData {

// One row each in beallit, mail and tulajdonos, the movement types, a few
// reasons and the common units. With demo, also the demo master data.
// Runs inside the caller's transaction, the one that creates the tables: a
// store never exists without its starting rows.
bool insertRows(QSqlDatabase& db, QString* error, bool demo);
// The demo store's movements, posted after the store is committed.
bool insertDemoMovements(QSqlDatabase& db, QString* error);

// The demo store's master data: plants, shifts, positions, suppliers,
// categories, items, workers and a group. With demo, insert() then posts
// the demo movements through the services record's demoMovements slot.
bool insertDemoMasterData(QSqlDatabase& db, QString* error);

}
