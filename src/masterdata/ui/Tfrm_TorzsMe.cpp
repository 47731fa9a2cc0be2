/*
 * Sets up the generic ListWindow for table mert and wraps one run of it in a function that takes
 * and returns plain text.
 */
#include "masterdata/ui/Tfrm_TorzsMe.h"

#include "masterdata/ui/Tfrm_TorzsMe_Szerkeszt.h"

Tfrm_TorzsMe::Tfrm_TorzsMe(bool pickMode, QWidget* parent)
    : ListWindow(listConfig(), pickMode, parent)
{
}

ListWindow::Config Tfrm_TorzsMe::listConfig()
{
    ListWindow::Config c;
    c.objectName = QStringLiteral("frm_TorzsMe");
    c.caption = QStringLiteral("Mértékegységek");
    c.panelCaption = QStringLiteral("Mértékegységek  ");
    c.table = QStringLiteral("mert");
    c.keyField = QStringLiteral("mert");
    c.orderField = QStringLiteral("mert");
    c.columns = {{QStringLiteral("mert"), QStringLiteral("mértékegység")}};
    c.shares = {1.0};
    c.titleClick = ListWindow::TitleClick::FocusOnly;
    c.searchAction = false;
    // The key is the text typed in the editor, so a new row gets no number from the database.
    c.keyIsAutoIncrement = false;
    c.makeEditor = [](const QVariantMap& values, QWidget* parent) -> RecordEditDialog* {
        return new Tfrm_TorzsMe_Szerkeszt(values, parent);
    };
    return c;
}

QString ShowMertekegysegek(const QString& key, bool pickMode)
{
    // An empty key goes in as an invalid QVariant, which names no row; an invalid result comes
    // back as empty text.
    const QVariant chosen = Tfrm_TorzsMe(pickMode).run(key.isEmpty() ? QVariant() : QVariant(key));
    return chosen.isValid() ? chosen.toString() : QString();
}
