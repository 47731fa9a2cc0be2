/*
 * Builds the group editor by declaring its fields to HolderEditDialog one by one and closing the
 * list with finish(). EditCsoport() then hands over to the base's run(), whose result it returns
 * unchanged.
 */
#include "masterdata/ui/Tfrm_CsopSzerkeszt.h"

#include "base/Prompter.h"

#include <QLineEdit>

Tfrm_CsopSzerkeszt::Tfrm_CsopSzerkeszt(int key, QWidget* parent)
    : HolderEditDialog(QStringLiteral("frm_CsopSzerkeszt"), QStringLiteral("Csoport adatai"), key, true, parent)
{
    addText(QStringLiteral("dolgozo_nev"), QStringLiteral("név"));
    addText(QStringLiteral("dolgozo_azon"), QStringLiteral("azonosító"), true);
    addText(QStringLiteral("ktgh"), QStringLiteral("költséghely"), true);
    addCode(QStringLiteral("uzem"), QStringLiteral("üzem"), [](int k) { return SelectUzem(k); });
    addText(QStringLiteral("telefon"), QStringLiteral("telefon"));
    QLineEdit* felelos = addText(QStringLiteral("felelos"), QStringLiteral("felelős"));
    addText(QStringLiteral("emil"), QStringLiteral("e-mail"));
    // Names the felelős box as the target for üzem, although telefon is the field added right
    // after it.
    setFocusAfter(QStringLiteral("uzem"), felelos);
    finish();
}

int EditCsoport(int csoport)
{
    Tfrm_CsopSzerkeszt dlg(csoport);
    return dlg.run();
}
