#pragma once

#include "store/ui/RecordEditDialog.h"

// The editor of one row of table okok.
class Tfrm_TorzsOkok_Szerkeszt : public RecordEditDialog
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsOkok_Szerkeszt(const QVariantMap& values, QWidget* parent = nullptr);
    static QList<RecordEditDialog::Field> fields();
};
