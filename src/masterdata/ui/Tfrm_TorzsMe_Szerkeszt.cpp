/*
 * Describes a row of table mert to the generic RecordEditDialog, with the key itself as the one
 * input, because its text is not generated.
 */
#include "masterdata/ui/Tfrm_TorzsMe_Szerkeszt.h"

Tfrm_TorzsMe_Szerkeszt::Tfrm_TorzsMe_Szerkeszt(const QVariantMap& values, QWidget* parent)
    : RecordEditDialog(QStringLiteral("frm_TorzsMe_Szerkeszt"), QStringLiteral("Mértékegységek"), QStringLiteral("mert"),
                       fields(), values, parent)
{
}

QList<RecordEditDialog::Field> Tfrm_TorzsMe_Szerkeszt::fields()
{
    return {
        {QStringLiteral("mert"), QStringLiteral("Mértékegység")}};
}
