#pragma once

#include "store/ui/RecordEditDialog.h"

// The editor of one row of table muszak.
class Tfrm_TorzsMuszak_Szerkeszt : public RecordEditDialog
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsMuszak_Szerkeszt(const QVariantMap& values, QWidget* parent = nullptr);
    static QList<RecordEditDialog::Field> fields();
};
