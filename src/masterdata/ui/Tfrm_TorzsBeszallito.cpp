/*
 * Supplies ListWindow with the settings for table beszallito and adds printing, preview and two
 * exports to it. The constructor passes the static configuration to the base first, then adds its
 * own actions and connects them by name. ShowBeszallitok runs the list and packs the chosen row
 * into a SupplierChoice.
 */
#include "masterdata/ui/Tfrm_TorzsBeszallito.h"

#include "masterdata/ui/Tfrm_TorzsBeszallito_Szerkeszt.h"
#include "export/ui/ExportEntries.h"
#include "reports/ui/PrintGrid.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>

Tfrm_TorzsBeszallito::Tfrm_TorzsBeszallito(bool pickMode, QWidget* parent)
    : ListWindow(listConfig(), pickMode, parent)
{
    // Names are plain ASCII, while a caption holds accented letters, so the captions have to be
    // read as UTF-8.
    for (const auto& [name, caption, key] :
         {std::tuple{"aNyomtat", "Nyomtat", QKeySequence(Qt::CTRL | Qt::Key_P)},
          std::tuple{"aNyomtatKep", "Nyomtatási kép", QKeySequence(Qt::CTRL | Qt::Key_K)},
          std::tuple{"aExcelbe", "Excelbe", QKeySequence(Qt::CTRL | Qt::Key_E)},
          std::tuple{"aHtml", "Html export", QKeySequence(Qt::CTRL | Qt::Key_H)}})
        addListAction(QString::fromLatin1(name), QString::fromUtf8(caption), key);
    // The flag does two jobs: it picks the action to connect and is passed on to PrintGrid, so
    // printing and preview share one call.
    for (bool print : {true, false})
        connect(action(print ? QStringLiteral("aNyomtat") : QStringLiteral("aNyomtatKep")), &QAction::triggered, this,
                [this, print] { PrintGrid(grid(), print, true, QString(), 8, QStringLiteral("Beszállítók")); });
    QAction* excel = action(QStringLiteral("aExcelbe"));
    connect(excel, &QAction::triggered, this, [this] { ExportDataSetDelimited(*model(), QString(), this); });
    QAction* html = action(QStringLiteral("aHtml"));
    connect(html, &QAction::triggered, this,
            [this] { ExportGridHtml(grid(), QStringLiteral("Beszállítók"), QStringLiteral("ABC rendben"), this); });
}

ListWindow::Config Tfrm_TorzsBeszallito::listConfig()
{
    ListWindow::Config c;
    c.objectName = QStringLiteral("frm_TorzsBeszallito");
    c.caption = QStringLiteral("Beszállítók");
    c.panelCaption = QStringLiteral("Beszállítók  ");
    c.table = QStringLiteral("beszallito");
    c.keyField = QStringLiteral("beszallito");
    c.orderField = QStringLiteral("beszallito_nev");
    c.columns = {{QStringLiteral("beszallito_nev"), QStringLiteral("beszállító")},
                 {QStringLiteral("kapcsolattarto"), QStringLiteral("kapcsolattartó")},
                 {QStringLiteral("cim_irsz"), QStringLiteral("irsz.")},
                 {QStringLiteral("cim_varos"), QStringLiteral("város")},
                 {QStringLiteral("cim_cim"), QStringLiteral("cím")}};
    // One share for each column in the order above; together they make 1.0, so a new column needs
    // its share taken from the others.
    c.shares = {0.30, 0.20, 0.07, 0.20, 0.23};
    c.titleClick = ListWindow::TitleClick::ChangeOrder;
    c.searchAction = false;
    c.makeEditor = [](const QVariantMap& values, QWidget* parent) -> RecordEditDialog* {
        return new Tfrm_TorzsBeszallito_Szerkeszt(values, parent);
    };
    return c;
}

// Joins postcode, town and street as "A B, C". The separators are added even when a part is empty,
// so three empty parts give " , ".
QString Tfrm_TorzsBeszallito::addressOf(const QVariantMap& row)
{
    return ValueToText(row.value(QStringLiteral("cim_irsz"))) + QLatin1Char(' ')
        + ValueToText(row.value(QStringLiteral("cim_varos"))) + QStringLiteral(", ")
        + ValueToText(row.value(QStringLiteral("cim_cim")));
}

SupplierChoice ShowBeszallitok(int key, bool pickMode)
{
    // The dialog is a named variable because its chosen record is still read after run has
    // returned.
    Tfrm_TorzsBeszallito dlg(pickMode);
    SupplierChoice choice;
    const QVariant chosen = dlg.run(key < 0 ? QVariant() : QVariant(key));
    // Without a choice the default SupplierChoice goes back, and its key of -1 is what callers
    // test.
    if (!chosen.isValid())
        return choice;
    choice.key = chosen.toInt();
    choice.name = ValueToText(dlg.chosenRecord().value(QStringLiteral("beszallito_nev")));
    choice.address = Tfrm_TorzsBeszallito::addressOf(dlg.chosenRecord());
    return choice;
}
