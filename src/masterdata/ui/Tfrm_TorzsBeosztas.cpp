/*
 * Supplies the generic ListWindow with the settings for table beosztas: its key, order, one
 * full-width column and editor. ShowBeosztasok runs the list and turns the result into a plain
 * key.
 */
#include "masterdata/ui/Tfrm_TorzsBeosztas.h"

#include "masterdata/ui/Tfrm_TorzsBeosztas_Szerkeszt.h"

Tfrm_TorzsBeosztas::Tfrm_TorzsBeosztas(bool pickMode, QWidget* parent)
    : ListWindow(listConfig(), pickMode, parent)
{
}

ListWindow::Config Tfrm_TorzsBeosztas::listConfig()
{
    ListWindow::Config c;
    c.objectName = QStringLiteral("frm_TorzsBeosztas");
    c.caption = QStringLiteral("Beosztások");
    c.panelCaption = QStringLiteral("Beosztások  ");
    c.table = QStringLiteral("beosztas");
    c.keyField = QStringLiteral("beosztas");
    c.orderField = QStringLiteral("beosztas_nev");
    c.columns = {{QStringLiteral("beosztas_nev"), QStringLiteral("beosztás")}};
    c.shares = {1.0};
    c.titleClick = ListWindow::TitleClick::FocusOnly;
    c.searchAction = false;
    c.keyIsAutoIncrement = true;
    c.makeEditor = [](const QVariantMap& values, QWidget* parent) -> RecordEditDialog* {
        return new Tfrm_TorzsBeosztas_Szerkeszt(values, parent);
    };
    return c;
}

int ShowBeosztasok(int key, bool pickMode)
{
    // A negative key means no starting row and is passed as an invalid QVariant. The same
    // convention applies on the way back: no choice gives -1.
    const QVariant chosen = Tfrm_TorzsBeosztas(pickMode).run(key < 0 ? QVariant() : QVariant(key));
    return chosen.isValid() ? chosen.toInt() : -1;
}
