#pragma once

#include "store/ui/RecordEditDialog.h"

// The editor of one row of table beszallito.
class Tfrm_TorzsBeszallito_Szerkeszt : public RecordEditDialog
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsBeszallito_Szerkeszt(const QVariantMap& values, QWidget* parent = nullptr);
    static QList<RecordEditDialog::Field> fields();
};
