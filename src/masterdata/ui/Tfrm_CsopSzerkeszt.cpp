#include "masterdata/ui/Tfrm_CsopSzerkeszt.h"

#include "base/Prompter.h"
#include "store/SqlHelpers.h"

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
    setFocusAfter(QStringLiteral("uzem"), felelos);
    finish();
}

int EditCsoport(int csoport)
{
    Tfrm_CsopSzerkeszt dlg(csoport);
    try {
        if (!dlg.load())
            return -1;
    } catch (const SqlError& e) {
        ShowError(e.message());
        return -1;
    }
    return dlg.exec() == QDialog::Accepted ? dlg.key() : -1;
}
