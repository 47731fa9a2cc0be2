#pragma once

#include "store/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// Holders of tools: workers (csoport "N") and groups (csoport "I"), both
// rows of table dolgozo, never removed but flagged torolve.

// Field values of a new worker or group.
QVariantMap NewHolderDefaults(bool group);

// True when the holder still holds anything: a row of dolgozo_cikkszam
// whose item exists in cikkszam.
bool HolderHasHoldings(int dolgozo);

// Flags the holder deleted unless it holds anything; then shows "A
// dolgozónál még van kiadott termék, nem törölhető." and returns false.
// Throws SqlError.
bool DeleteHolder(int dolgozo);
void RestoreHolder(int dolgozo);

// Whether the holder is a group (dolgozo.csoport "I"). Throws SqlError.
bool IsGroupHolder(int dolgozo, QSqlDatabase db = Database::connection());

// Reads an undeleted holder; empty when there is none.
QVariantMap ReadHolder(int dolgozo);
// Writes a worker or group from its editor; a new row gets its key from
// the table. Returns the key. Throws SqlError.
int StoreHolder(const QVariantMap& values, bool isNew);

// Whether the main window's workers panel shows groups, which presets the
// kind question: the services record's groupMode slot, which the main
// window fills; without a main window the answer is "workers".
bool WorkerPanelInGroupMode();

// The kind letter of csoport: "I" for groups, "N" for workers.
inline QString HolderKindLetter(bool group) { return group ? QStringLiteral("I") : QStringLiteral("N"); }
