#pragma once

#include <QSqlDatabase>
#include <QString>

// The demo store's history: receipts, issues to workers and the group, a
// return, an exchange, a transfer and a scrapping, posted through the
// posting engine so that stock, holdings, serial numbers and the stock card
// agree from the first start. All or nothing.
bool PostDemoMovements(QSqlDatabase& db, QString* error);
// The starting data reaches it through the services record's demoMovements
// slot, filled at start (and by the test support).
