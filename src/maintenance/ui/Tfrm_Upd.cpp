/*
 * Sets up a plain main window, 640 by 420, around an empty label.
 */
#include "maintenance/ui/Tfrm_Upd.h"

#include <QLabel>

Tfrm_Upd::Tfrm_Upd(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_Upd"));
    setWindowTitle(QStringLiteral("Kelvora_Upd"));
    setCentralWidget(new QLabel(this));
    resize(640, 420);
}
