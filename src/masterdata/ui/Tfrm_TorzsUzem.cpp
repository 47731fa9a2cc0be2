/*
 * Sets up the generic ListWindow for table uzem and turns its result into a plain int, with -1
 * standing for no row.
 */
#include "masterdata/ui/Tfrm_TorzsUzem.h"

#include "masterdata/ui/Tfrm_TorzsUzem_Szerkeszt.h"

Tfrm_TorzsUzem::Tfrm_TorzsUzem(bool pickMode, QWidget* parent)
    : ListWindow(listConfig(), pickMode, parent)
{
}

ListWindow::Config Tfrm_TorzsUzem::listConfig()
{
    ListWindow::Config c;
    c.objectName = QStringLiteral("frm_TorzsUzem");
    c.caption = QStringLiteral("Üzemek / telephelyek");
    c.panelCaption = QStringLiteral("Üzemek, telephelyek  ");
    c.table = QStringLiteral("uzem");
    c.keyField = QStringLiteral("uzem");
    c.orderField = QStringLiteral("uzem_nev");
    c.columns = {{QStringLiteral("uzem_nev"), QStringLiteral("üzem")},
                 {QStringLiteral("vezeto"), QStringLiteral("vezető")},
                 {QStringLiteral("telefon"), QStringLiteral("telefon")}};
    // One share for each entry of columns, in the same order: the name gets half of the width, the
    // other two a quarter each.
    c.shares = {0.5, 0.25, 0.25};
    c.titleClick = ListWindow::TitleClick::ChangeOrder;
    c.searchAction = true;
    c.keyIsAutoIncrement = true;
    c.makeEditor = [](const QVariantMap& values, QWidget* parent) -> RecordEditDialog* {
        return new Tfrm_TorzsUzem_Szerkeszt(values, parent);
    };
    return c;
}

int ShowUzemek(int key, bool pickMode)
{
    // The -1 that this function returns for no choice can be passed back in as key, since a
    // negative key simply names no starting row.
    const QVariant chosen = Tfrm_TorzsUzem(pickMode).run(key < 0 ? QVariant() : QVariant(key));
    return chosen.isValid() ? chosen.toInt() : -1;
}
