#pragma once

#include "store/ui/ListWindow.h"

// The movement types (table prntip): browse them, change a type's default
// reason, or pick a type. Types are fixed: no row is added or deleted here.
class Tfrm_TorzsPrntip : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsPrntip(bool pickMode, QWidget* parent = nullptr);
    static ListWindow::Config listConfig();

protected:
    // Only the default reason is ever changed.
    QVariant storeRecord(bool isNew, const QVariantMap& values) override;
};

// Opens the list positioned on initialCode. In pick mode returns the code
// chosen with "Elfogad", or an empty text when the window is closed; in
// browse mode always an empty text.
QString ShowMovementTypes(const QString& initialCode, bool pickMode);
