#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class MaintenanceProgress;

// Drops and builds again every index of the tables in the schema's index
// plan, in the plan's order, from the one schema description; then checks
// the whole file and compacts it. A table whose indexes cannot be built is
// reported and keeps the ones it had; the others are still done.
namespace IndexRebuild {

constexpr int kProgressMaximum = 21;
// The bars of the check and the compacting, which follow the rebuild's.
constexpr int kPhaseMaximum = 100;

struct Result {
    QStringList failedTables;
    // The engine's findings when the file is damaged; empty when it is sound.
    QString damage;
};

// Every message goes through the prompter, except the closing one, which
// the caller shows with the name of its archive.
Result run(QSqlDatabase db, MaintenanceProgress& progress);

inline QString doneMessage() { return QStringLiteral("Indexek újraépítése kész."); }

}
