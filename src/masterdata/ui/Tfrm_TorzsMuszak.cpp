/*
 * Sets up the generic ListWindow for table muszak and turns its result into a plain int, with -1
 * standing for no row.
 */
#include "masterdata/ui/Tfrm_TorzsMuszak.h"

#include "masterdata/ui/Tfrm_TorzsMuszak_Szerkeszt.h"

Tfrm_TorzsMuszak::Tfrm_TorzsMuszak(bool pickMode, QWidget* parent)
    : ListWindow(listConfig(), pickMode, parent)
{
}

ListWindow::Config Tfrm_TorzsMuszak::listConfig()
{
    ListWindow::Config c;
    c.objectName = QStringLiteral("frm_TorzsMuszak");
    c.caption = QStringLiteral("Műszakok");
    c.panelCaption = QStringLiteral("Műszakok  ");
    c.table = QStringLiteral("muszak");
    c.keyField = QStringLiteral("muszak");
    // The key is a generated number that no column shows, so the rows are ordered by name instead.
    c.orderField = QStringLiteral("muszak_nev");
    c.columns = {{QStringLiteral("muszak_nev"), QStringLiteral("műszak")},
                 {QStringLiteral("vezeto"), QStringLiteral("vezető")},
                 {QStringLiteral("telefon"), QStringLiteral("telefon")}};
    c.shares = {0.33, 0.33, 0.33};
    c.titleClick = ListWindow::TitleClick::ChangeOrder;
    c.searchAction = false;
    c.keyIsAutoIncrement = true;
    c.makeEditor = [](const QVariantMap& values, QWidget* parent) -> RecordEditDialog* {
        return new Tfrm_TorzsMuszak_Szerkeszt(values, parent);
    };
    return c;
}

int ShowMuszakok(int key, bool pickMode)
{
    // A negative key means no starting row, while 0 is passed on as a real key. An invalid result
    // becomes -1, so a caller has to test for that before using the number.
    const QVariant chosen = Tfrm_TorzsMuszak(pickMode).run(key < 0 ? QVariant() : QVariant(key));
    return chosen.isValid() ? chosen.toInt() : -1;
}
