#pragma once

#include "store/ui/ListWindow.h"

// The list of table mert: browse, search, new, edit and delete, or pick a row.
class Tfrm_TorzsMe : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsMe(bool pickMode, QWidget* parent = nullptr);
    static ListWindow::Config listConfig();
};

// Opens the list positioned on key; in pick mode returns the key chosen with
// "Elfogad", otherwise empty text.
QString ShowMertekegysegek(const QString& key, bool pickMode);
