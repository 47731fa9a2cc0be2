/*
 * Builds the worker editor by declaring its fields to HolderEditDialog and closing the list with
 * finish(); EditDolgozo() returns what the base's run() gives. The üzem, műszak and beosztás
 * fields each bring their own selection function.
 */
#include "masterdata/ui/Tfrm_DolgSzerkeszt.h"

#include "base/Prompter.h"

#include <QLineEdit>
#include <QPushButton>

Tfrm_DolgSzerkeszt::Tfrm_DolgSzerkeszt(int key, QWidget* parent)
    : HolderEditDialog(QStringLiteral("frm_DolgSzerkeszt"), QStringLiteral("Dolgozó adatai"), key, false, parent)
{
    addText(QStringLiteral("dolgozo_nev"), QStringLiteral("név"));
    addText(QStringLiteral("dolgozo_azon"), QStringLiteral("azonosító"), true);
    addCode(QStringLiteral("uzem"), QStringLiteral("üzem"), [](int k) { return SelectUzem(k); });
    addCode(QStringLiteral("muszak"), QStringLiteral("műszak"), [](int k) { return SelectMuszak(k); });
    addCode(QStringLiteral("beosztas"), QStringLiteral("beosztás"), [](int k) { return SelectBeosztas(k); });
    QLineEdit* telefon = addText(QStringLiteral("telefon"), QStringLiteral("telefon"));
    addText(QStringLiteral("emil"), QStringLiteral("e-mail"));
    // Chains üzem to the műszak button, műszak to the beosztás button and beosztás to the telefon
    // box. These calls follow the adds because the target widgets must exist first.
    setFocusAfter(QStringLiteral("uzem"), codeButton(QStringLiteral("muszak")));
    setFocusAfter(QStringLiteral("muszak"), codeButton(QStringLiteral("beosztas")));
    setFocusAfter(QStringLiteral("beosztas"), telefon);
    finish();
}

int EditDolgozo(int dolgozo)
{
    Tfrm_DolgSzerkeszt dlg(dolgozo);
    return dlg.run();
}
