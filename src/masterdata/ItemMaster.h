#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The rules of the item master (table cikkszam) and its accessories
// (table tartozek), kept apart from the editor window so that they can be
// used and tested without one.

// Field values of a new item before the user types anything. The item
// master refresh uses the same values.
QVariantMap NewItemDefaults();

// The serial-number flag may change only while the item has no stock at
// all, in the store or out with holders (a null counts as 0).
bool SerialFlagChangeable(const QVariant& keszlet, const QVariant& kiadva);

// An item without inspection ("kellbevizsg" "N") keeps no inspection dates.
void ApplyInspectionRule(QVariantMap& values);

// Which input the editor focuses after a refused check.
enum class ItemInput { None, Cikkszam, Nev, Mert };

struct ItemCheckResult {
    bool ok = false;
    ItemInput focus = ItemInput::None;
};

// The checks before an item is saved, in their order, each refusal shown
// through the prompter: the item number and the name are required; a new
// item's number must not be in use (deleted items included); a new item
// named like another, case ignored, is saved only when the user says so;
// the unit is required. Throws SqlError when a lookup fails.
ItemCheckResult CheckItemForSave(const QVariantMap& values, bool isNew);

// Writes the item: a new one with every field given, an existing one with
// the fields the editor keeps only, so stock figures that the posting
// engine maintains are never written back from a stale copy. An empty item
// number is refused with RuleRefusal. Throws SqlError.
void StoreItem(const QVariantMap& values, bool isNew);

// Reads one item row; empty when there is none.
QVariantMap ReadItem(const QString& cikkszam);

// Flags the item deleted unless it has stock in the store or with
// holders; then shows "A cikkszámon van készlet, nem törölhető." and
// returns false. Throws SqlError.
bool DeleteItem(const QString& cikkszam);
void RestoreItem(const QString& cikkszam);

// Sets the item's warning note (asking for its text) when it has none,
// clears it otherwise. Returns true when the item changed. Throws SqlError.
bool ToggleItemWarning(const QString& cikkszam);

// --- Accessories.
// The number of the next accessory line: the highest plus one, 1 at first.
int NextAccessoryLine(const QString& cikkszam);
void StoreAccessory(const QVariantMap& values, bool isNew);
// Deletes one line and numbers the remaining ones 1, 2, 3 ... in their
// order, all in one transaction. Throws SqlError.
void DeleteAccessory(const QString& cikkszam, int sor);
void RenumberAccessories(const QString& cikkszam);

// The lists the item editor offers.
QStringList ItemCategories();
QStringList ItemShelves();
QStringList UnitList();
