#pragma once

#include "store/ui/RecordEditDialog.h"

class QToolButton;

// One movement type: code, name and default reason are shown read-only;
// the button beside the reason picks another one.
class Tfrm_TorzsPrntip_Szerkeszt : public RecordEditDialog
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsPrntip_Szerkeszt(const QVariantMap& values, QWidget* parent = nullptr);
    static QList<RecordEditDialog::Field> fields();

public Q_SLOTS:
    // Opens the reason picker on the current default reason and takes the
    // chosen one.
    void chooseReason();

private:
    QToolButton* m_reasonButton;
};
