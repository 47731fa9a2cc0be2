#pragma once

#include "store/ui/RecordEditDialog.h"

// The editor of one row of table beosztas.
class Tfrm_TorzsBeosztas_Szerkeszt : public RecordEditDialog
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsBeosztas_Szerkeszt(const QVariantMap& values, QWidget* parent = nullptr);
    static QList<RecordEditDialog::Field> fields();
};
