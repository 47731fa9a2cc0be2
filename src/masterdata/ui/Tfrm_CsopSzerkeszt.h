#pragma once

#include "masterdata/ui/HolderEditDialog.h"

// The group editor ("Csoport adatai").
class Tfrm_CsopSzerkeszt : public HolderEditDialog
{
    Q_OBJECT
public:
    // key -1 edits a new group.
    explicit Tfrm_CsopSzerkeszt(int key, QWidget* parent = nullptr);
};

// Opens the group editor; the group's number on OK, -1 otherwise.
int EditCsoport(int csoport);
