#pragma once

#include <QString>

class QWidget;

// The master-data operations behind the main window's store and workers
// panels. Each is what one action does once the main window has found the
// current row; the main window reopens its panel afterwards as told.

// --- Store panel.
// aUj / aSzerkeszt: the item editor; the item to move to, or empty.
QString StoreNewItem();
QString StoreEditItem(const QString& cikkszam);
// aTorol, after the main window's "Valóban töröljem a sort?": true when
// the item was flagged deleted (reopen the store query on its first row).
bool StoreDeleteItem(const QString& cikkszam);
// aFigyu: true when the warning changed (RefreshPanel).
bool StoreToggleWarning(const QString& cikkszam);
// aBevizsgalva / aBevizsgalvaDatum: true when an inspection was recorded
// (RefreshPanel).
bool StoreRecordInspection(const QString& cikkszam, bool askDay);
// aGySz: the history of one serial number of the item.
void StoreSerialHistory(const QString& cikkszam);
// aGyszKeres: asks for a serial number; the item to move to, or empty.
QString StoreFindSerial();

// --- Workers panel.
// aUj / aSzerkeszt: the group editor in group mode, the worker editor
// otherwise; the key to move to, or -1.
int WorkersNewHolder(bool groupMode);
int WorkersEditHolder(int dolgozo, bool groupMode);
// aTorol, after the main window's question: true when the holder was
// flagged deleted (reopen the workers query on its first row).
bool WorkersDeleteHolder(int dolgozo);

// --- Pictures of the store and workers panels (target: ItemPictureFile or
// WorkerPictureFile of the current row).
// aUjKep: asks for a JPEG file and copies it over the target; true when a
// picture was stored (show it with ShowRecordPicture).
bool NewRecordPicture(const QString& target, QWidget* parent);
// aTorolKep: removes the picture without a question.
void RemoveRecordPicture(const QString& target);
// aMegnezKep: opens the picture with the system's program, if it exists.
void ViewRecordPicture(const QString& target);
