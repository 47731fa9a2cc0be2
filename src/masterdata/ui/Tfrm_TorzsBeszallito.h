#pragma once

#include "store/ui/ListWindow.h"

// The supplier list: browse, search, new, edit and delete, pick a supplier,
// and print or export the list.
class Tfrm_TorzsBeszallito : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsBeszallito(bool pickMode, QWidget* parent = nullptr);
    static ListWindow::Config listConfig();
    // "irsz város, cím" of a supplier row.
    static QString addressOf(const QVariantMap& row);
};

struct SupplierChoice {
    int key = -1;
    QString name;
    QString address; // cim_irsz + " " + cim_varos + ", " + cim_cim
};

// Opens the supplier list positioned on key; in pick mode returns the
// supplier chosen with "Elfogad" (key -1 otherwise).
SupplierChoice ShowBeszallitok(int key, bool pickMode);
