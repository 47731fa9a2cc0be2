#pragma once

#include "store/ui/ListWindow.h"

// The list of table uzem: browse, search, new, edit and delete, or pick a row.
class Tfrm_TorzsUzem : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsUzem(bool pickMode, QWidget* parent = nullptr);
    static ListWindow::Config listConfig();
};

// Opens the list positioned on key; in pick mode returns the key chosen with
// "Elfogad", otherwise -1.
int ShowUzemek(int key, bool pickMode);
