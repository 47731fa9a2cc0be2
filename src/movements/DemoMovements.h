#pragma once

#include <QSqlDatabase>
#include <QString>

// The demo store's history: receipts, issues to workers and the group, a
// return, an exchange, a transfer and a scrapping, posted through the
// posting engine so that stock, holdings, serial numbers and the stock card
// agree from the first start. All or nothing.
bool PostDemoMovements(QSqlDatabase& db, QString* error);

// Hands PostDemoMovements to the starting data. Called by the program at
// start (and by the test support); a static initialiser would be dropped
// with the rest of an unreferenced object file of the static library.
void RegisterDemoMovements();
