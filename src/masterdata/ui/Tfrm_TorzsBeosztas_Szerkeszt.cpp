/*
 * Hands the base RecordEditDialog the table beosztas and one input, beosztas_nev; fields is
 * static, so it can be called before the base is constructed.
 */
#include "masterdata/ui/Tfrm_TorzsBeosztas_Szerkeszt.h"

Tfrm_TorzsBeosztas_Szerkeszt::Tfrm_TorzsBeosztas_Szerkeszt(const QVariantMap& values, QWidget* parent)
    : RecordEditDialog(QStringLiteral("frm_TorzsBeosztas_Szerkeszt"), QStringLiteral("Beosztások"), QStringLiteral("beosztas"),
                       fields(), values, parent)
{
}

QList<RecordEditDialog::Field> Tfrm_TorzsBeosztas_Szerkeszt::fields()
{
    return {
        {QStringLiteral("beosztas_nev"), QStringLiteral("beosztás neve")}};
}
