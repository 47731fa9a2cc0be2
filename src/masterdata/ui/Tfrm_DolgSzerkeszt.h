#pragma once

#include "masterdata/ui/HolderEditDialog.h"

// The worker editor ("Dolgozó adatai").
class Tfrm_DolgSzerkeszt : public HolderEditDialog
{
    Q_OBJECT
public:
    // key -1 edits a new worker.
    explicit Tfrm_DolgSzerkeszt(int key, QWidget* parent = nullptr);
};

// Opens the worker editor; the worker's number on OK, -1 otherwise.
int EditDolgozo(int dolgozo);
