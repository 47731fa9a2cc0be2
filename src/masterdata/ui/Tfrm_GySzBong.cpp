/*
 * Shows the movements of one serial number of one item. The constructor fills the SerialBrowser
 * base with the statement, its two parameters and the columns, and ShowGySzBong() shows the window
 * only when openList() succeeds. Sorting goes through orderExpression(), which turns a column's
 * field into the text to order by.
 */
#include "masterdata/ui/Tfrm_GySzBong.h"

#include "masterdata/SerialNumbers.h"
#include "store/QueryModel.h"
#include "store/ui/DataGrid.h"

#include <QLabel>

Tfrm_GySzBong::Tfrm_GySzBong(const QString& cikkszam, const QString& gysz, QWidget* parent)
    : SerialBrowser(QStringLiteral("frm_GySzBong"), QStringLiteral("Gyártási szám böngésző"),
                    QStringLiteral("Gyártási szám történet"), QStringLiteral("Gyártási szám böngésző"), parent)
{
    headerLabel()->setText(QStringLiteral("  Cikkszám:  ") + cikkszam + QStringLiteral("  Gyártási szám:  ") + gysz);
    headerLabel()->setProperty("languageSkip", true); // shows the item, not a designed text
    model()->setSqlLines(SerialHistoryStatement());
    // Both values go in as parameters, not as part of the statement text. The names must match
    // those used in SerialHistoryStatement().
    model()->setParam(QStringLiteral("pgysz"), gysz);
    model()->setParam(QStringLiteral("pcikkszam"), cikkszam);
    model()->setColumns({gridColumn(QStringLiteral("mozgas"), QStringLiteral("gépi kód")),
                         gridColumn(QStringLiteral("datum"), QStringLiteral("dátum")),
                         gridColumn(QStringLiteral("mozgaz"), QStringLiteral("#")),
                         gridColumn(QStringLiteral("prntip_nev"), QStringLiteral("mozgás típus")),
                         gridColumn(QStringLiteral("dolgozo_nev"), QStringLiteral("dolgozó")),
                         gridColumn(QStringLiteral("besz_nev"), QStringLiteral("beszállító")),
                         gridColumn(QStringLiteral("sor"), QStringLiteral("sor")),
                         gridColumn(QStringLiteral("okok_nev"), QStringLiteral("ok"))});
    // One share for each column above, in the same order; together they make 1.00, so a new column
    // needs a share taken from the others.
    grid()->setColumnShares({0.08, 0.12, 0.08, 0.15, 0.19, 0.19, 0.05, 0.14});
}

// Puts the table name before the fields that would be ambiguous in an ORDER BY. Sorting by sor
// gives "mozgas_sorok.sor", while datum comes back unchanged.
QString Tfrm_GySzBong::orderExpression(const QString& field) const
{
    // mozgas and its lines both have these fields.
    if (field == QLatin1String("mozgas"))
        return QStringLiteral("mozgas.mozgas");
    if (field == QLatin1String("sor"))
        return QStringLiteral("mozgas_sorok.sor");
    return field;
}

void ShowGySzBong(const QString& cikkszam, const QString& gysz)
{
    Tfrm_GySzBong dlg(cikkszam, gysz);
    if (dlg.openList())
        dlg.exec();
}
