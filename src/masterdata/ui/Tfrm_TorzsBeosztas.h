#pragma once

#include "store/ui/ListWindow.h"

// The list of table beosztas: browse, search, new, edit and delete, or pick a row.
class Tfrm_TorzsBeosztas : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsBeosztas(bool pickMode, QWidget* parent = nullptr);
    static ListWindow::Config listConfig();
};

// Opens the list positioned on key; in pick mode returns the key chosen with
// "Elfogad", otherwise -1.
int ShowBeosztasok(int key, bool pickMode);
