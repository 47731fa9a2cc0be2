#pragma once

#include "masterdata/ui/SerialBrowser.h"

// The serial-number finder ("Gyártási szám kereső"): the unscrapped pieces
// of an item, of one holder or of all.
class Tfrm_GySzKeres : public SerialBrowser
{
    Q_OBJECT
public:
    // holder -1 lists every piece of the item, with its holder.
    Tfrm_GySzKeres(const QString& cikkszam, int holder, QWidget* parent = nullptr);
};

void ShowGySzKeres(const QString& cikkszam, int holder);
