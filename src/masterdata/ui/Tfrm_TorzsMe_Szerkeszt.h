#pragma once

#include "store/ui/RecordEditDialog.h"

// The editor of one row of table mert.
class Tfrm_TorzsMe_Szerkeszt : public RecordEditDialog
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsMe_Szerkeszt(const QVariantMap& values, QWidget* parent = nullptr);
    static QList<RecordEditDialog::Field> fields();
};
