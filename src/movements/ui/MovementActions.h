#pragma once

#include <QString>

#include <functional>

// What the main window's movement actions do once the main window has found
// the current row. Each takes what it needs from the main window; the
// main window refreshes its panel afterwards as the result says.

// The panel the main window shows (its tab order).
enum class MainPanel { Store = 0, Workers = 1, Movements = 2 };

// --- New documents and opening a document. Each returns the key of the
// document saved in the editor, or -1 when none was (cancelled picker,
// document closed before its first save). showMovements switches the main
// window to its movements tab, at the point of the dialogue where it does.

// aKiad (K), aVisszavet (V), aCsere (C): kind question, worker picker, the
// issue and return window.
int NewHolderDocument(const QString& type, const std::function<void()>& showMovements);
// aAtad: giver ("Átadó") and receiver ("Átvevő"), then the window.
int NewTransferDocument(const std::function<void()>& showMovements);
// aBevet (B), aSelejt (S): the receipt or scrapping right, then the store
// document editor.
int NewStoreDocument(const QString& type, const std::function<void()>& showMovements);
// aSzerkeszt on the movements panel: the document in the editor of its
// type; its key, or -1 when the type has no editor.
int OpenDocument(int document);

// --- Quick actions. Each does nothing on another panel, and returns true
// when a document was written (the panel is to be refreshed).

// The holding the workers panel has selected; empty item when none.
struct HoldingRow {
    int dolgozo = -1;
    QString cikkszam;
    int db = 0;
    bool vangysz = false;
};

// aEgyKiad ("Kiadok"): one piece of the item to a worker or group.
bool GiveOne(MainPanel shown, const QString& item);
// aEztVissza ("Ezt visszaveszem").
bool TakeBackThis(MainPanel shown, const HoldingRow& holding);
// aEztCsere ("Ezt kicserélem").
bool ExchangeThis(MainPanel shown, const HoldingRow& holding);
// aOsszesVissza ("Összes visszavét"); hasHolding: the holdings list has a row.
bool TakeBackAll(MainPanel shown, int worker, bool hasHolding);
// aKonyvel: posts the selected document of the list.
bool PostSelectedDocument(MainPanel shown, int document);
// aUgrikDolgozo: the holder to show on the workers panel, or -1.
int HolderOfDocument(MainPanel shown, int document);
