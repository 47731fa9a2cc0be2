#pragma once

#include "store/ui/RecordEditDialog.h"

// The editor of one row of table uzem.
class Tfrm_TorzsUzem_Szerkeszt : public RecordEditDialog
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsUzem_Szerkeszt(const QVariantMap& values, QWidget* parent = nullptr);
    static QList<RecordEditDialog::Field> fields();
};
