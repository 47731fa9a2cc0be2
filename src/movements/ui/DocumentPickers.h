#pragma once

#include <QString>

#include <functional>

// The pickers of the master data that the document windows and the main
// window's movement actions open. They are reached through this one table
// so that a test can answer them without windows.

struct PickedItem {
    QString cikkszam; // empty: nothing chosen
    int keszlet = 0;  // the store stock
    bool vangysz = false;
};

struct PickedSupplier {
    int key = -1; // -1: nothing chosen
    QString name;
    QString address;
};

struct DocumentPickers {
    // "Dolgozó / Csoport": 0 workers, 1 groups, -1 cancelled.
    std::function<int()> holderKind;
    // The worker picker of a kind (0 workers, 1 groups) titled caption,
    // positioned on current; the chosen holder or -1.
    std::function<int(int current, int kind, const QString& caption)> holder;
    // The general item picker; offerNewItem offers "Új cikkszám".
    std::function<PickedItem(const QString& preselect, bool offerNewItem)> item;
    // The holdings form: what the holder has.
    std::function<PickedItem(const QString& preselect, int holder)> holding;
    // The serial-number picker: pieces of the item held by the holder (-1
    // the store); empty text when none was chosen.
    std::function<QString(const QString& item, int holder, const QString& caption)> serial;
    // The supplier list in pick mode.
    std::function<PickedSupplier(int current)> supplier;
};

// The pickers in use: the master-data windows unless replaced.
DocumentPickers& Pickers();
// Replaces the pickers and returns the previous set (tests).
DocumentPickers SetPickers(const DocumentPickers& pickers);
// The master-data windows.
DocumentPickers DefaultPickers();
