/*
 * Sets up the generic ListWindow for table okok and turns its result into a plain int, with -1
 * standing for no row.
 */
#include "masterdata/ui/Tfrm_TorzsOkok.h"

#include "masterdata/ui/Tfrm_TorzsOkok_Szerkeszt.h"

Tfrm_TorzsOkok::Tfrm_TorzsOkok(bool pickMode, QWidget* parent)
    : ListWindow(listConfig(), pickMode, parent)
{
}

ListWindow::Config Tfrm_TorzsOkok::listConfig()
{
    ListWindow::Config c;
    c.objectName = QStringLiteral("frm_TorzsOkok");
    c.caption = QStringLiteral("Szerszám mozgás okok");
    c.panelCaption = QStringLiteral("Szerszám mozgás okok  ");
    c.table = QStringLiteral("okok");
    c.keyField = QStringLiteral("okok");
    c.orderField = QStringLiteral("okok_nev");
    c.columns = {{QStringLiteral("okok_nev"), QStringLiteral("okok")}};
    c.shares = {1.0};
    // With a single column there is no other order that a click on the title could choose.
    c.titleClick = ListWindow::TitleClick::FocusOnly;
    c.searchAction = false;
    c.keyIsAutoIncrement = true;
    c.makeEditor = [](const QVariantMap& values, QWidget* parent) -> RecordEditDialog* {
        return new Tfrm_TorzsOkok_Szerkeszt(values, parent);
    };
    return c;
}

int ShowOkok(int key, bool pickMode)
{
    // Key 0 is looked up like any other number; a negative one is replaced by an invalid QVariant,
    // so the list gets no row to start from.
    const QVariant chosen = Tfrm_TorzsOkok(pickMode).run(key < 0 ? QVariant() : QVariant(key));
    return chosen.isValid() ? chosen.toInt() : -1;
}
