/*
 * Lists the pieces of one item with their receipt and issue data, for one holder or for all. The
 * constructor picks the statement by holder and sets up the SerialBrowser base; ShowGySzKeres()
 * shows the window only when openList() succeeds.
 */
#include "masterdata/ui/Tfrm_GySzKeres.h"

#include "masterdata/SerialNumbers.h"
#include "store/QueryModel.h"
#include "store/ui/DataGrid.h"

#include <QLabel>

Tfrm_GySzKeres::Tfrm_GySzKeres(const QString& cikkszam, int holder, QWidget* parent)
    : SerialBrowser(QStringLiteral("frm_GySzKeres"), QStringLiteral("Gyártási szám kereső"),
                    QStringLiteral("Gyártási számok"), QStringLiteral("Gyártási szám böngésző"), parent)
{
    headerLabel()->setText(QStringLiteral("  Cikkszám:  ") + cikkszam);
    headerLabel()->setProperty("languageSkip", true); // shows the item, not a designed text
    // Any holder but -1 asks for the statement limited to one holder; 0 is therefore a holder too.
    model()->setSqlLines(SerialFinderStatement(holder != -1));
    model()->setParam(QStringLiteral("pcikkszam"), cikkszam);
    // Set in both cases, so with -1 the parameter still receives that value.
    model()->setParam(QStringLiteral("pdolgozo"), holder);
    model()->setColumns({gridColumn(QStringLiteral("gysz"), QStringLiteral("gy.sz.")),
                         gridColumn(QStringLiteral("dat_be"), QStringLiteral("bevét dátum")),
                         gridColumn(QStringLiteral("beszallito_nev"), QStringLiteral("beszállító")),
                         gridColumn(QStringLiteral("dat_kiadva"), QStringLiteral("kiadás dátum")),
                         gridColumn(QStringLiteral("dolgozo_nev"), QStringLiteral("dolgozó"))});
    // The shares follow the column order and add up to 1.00.
    grid()->setColumnShares({0.20, 0.15, 0.25, 0.15, 0.25});
}

void ShowGySzKeres(const QString& cikkszam, int holder)
{
    Tfrm_GySzKeres dlg(cikkszam, holder);
    if (dlg.openList())
        dlg.exec();
}
