/*
 * Configures the general ListWindow for the movement types and narrows it to changing the default
 * reason. listConfig supplies the query, the columns and the editor; the edited values come back
 * to storeRecord, which updates a single column. ShowMovementTypes runs the window and turns its
 * result into a code.
 */
#include "movements/ui/Tfrm_TorzsPrntip.h"

#include "movements/ui/Tfrm_TorzsPrntip_Szerkeszt.h"
#include "store/SqlHelpers.h"

#include <QAction>

Tfrm_TorzsPrntip::Tfrm_TorzsPrntip(bool pickMode, QWidget* parent)
    : ListWindow(listConfig(), pickMode, parent)
{
    // Both actions are disabled as well as hidden, so that a shortcut or a trigger call does
    // nothing either. The names must match actions of ListWindow, because the result is used
    // without a check.
    for (const char* name : {"aUj", "aTorol"}) {
        QAction* a = action(QString::fromLatin1(name));
        a->setEnabled(false);
        a->setVisible(false);
    }
}

ListWindow::Config Tfrm_TorzsPrntip::listConfig()
{
    ListWindow::Config c;
    c.objectName = QStringLiteral("frm_TorzsPrntip");
    c.caption = QStringLiteral("Mozgás típusok");
    c.panelCaption = QStringLiteral("Mozgás típusok  ");
    c.table = QStringLiteral("prntip");
    c.keyField = QStringLiteral("prntip");
    c.orderField = QStringLiteral("prntip");
    // The outer join keeps types that have no default reason. prntip.* also brings alapok, the
    // reason's key, which has no column in the list but is the value that the editor changes.
    c.select = QStringLiteral("SELECT prntip.*, okok.okok_nev AS ok_nev\n"
                              "FROM prntip LEFT OUTER JOIN okok ON (prntip.alapok=okok.okok)");
    c.columns = {{QStringLiteral("prntip"), QStringLiteral("#"), QString()},
                 {QStringLiteral("prntip_nev"), QStringLiteral("név"), QString()},
                 {QStringLiteral("ok_nev"), QStringLiteral("alapért. ok"), QString()}};
    c.shares = {0.1, 0.45, 0.45};
    c.titleClick = ListWindow::TitleClick::ChangeOrder;
    // ok_nev is an alias for a field of the joined table, not a column of prntip.
    c.unsortable = {QStringLiteral("ok_nev")};
    c.searchAction = false;
    c.keyIsAutoIncrement = false;
    c.makeEditor = [](const QVariantMap& values, QWidget* parent) -> RecordEditDialog* {
        return new Tfrm_TorzsPrntip_Szerkeszt(values, parent);
    };
    return c;
}

QVariant Tfrm_TorzsPrntip::storeRecord(bool, const QVariantMap& values)
{
    // Only the reason is taken from the values; a changed name or code would be ignored. An empty
    // text is stored as NULL and "3" as the number 3.
    const QString reason = values.value(QStringLiteral("alapok")).toString().trimmed();
    // The key the record was loaded with comes first; the code field serves when __key is absent.
    const QVariant code = values.value(QStringLiteral("__key"), values.value(QStringLiteral("prntip")));
    RunSql(QStringLiteral("UPDATE prntip SET alapok=? WHERE prntip=?"),
           {reason.isEmpty() ? QVariant() : QVariant(reason.toInt()), code});
    return code;
}

QString ShowMovementTypes(const QString& initialCode, bool pickMode)
{
    Tfrm_TorzsPrntip window(pickMode);
    const QVariant chosen = window.run(initialCode.isEmpty() ? QVariant() : QVariant(initialCode));
    return chosen.isValid() ? chosen.toString() : QString();
}
