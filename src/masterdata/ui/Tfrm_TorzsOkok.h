#pragma once

#include "store/ui/ListWindow.h"

// The list of table okok: browse, search, new, edit and delete, or pick a row.
class Tfrm_TorzsOkok : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsOkok(bool pickMode, QWidget* parent = nullptr);
    static ListWindow::Config listConfig();
};

// Opens the list positioned on key; in pick mode returns the key chosen with
// "Elfogad", otherwise -1.
int ShowOkok(int key, bool pickMode);
