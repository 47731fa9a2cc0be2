/*
 * Describes a row of table okok to the generic RecordEditDialog; the name is the one input, as the
 * key is a generated number.
 */
#include "masterdata/ui/Tfrm_TorzsOkok_Szerkeszt.h"

Tfrm_TorzsOkok_Szerkeszt::Tfrm_TorzsOkok_Szerkeszt(const QVariantMap& values, QWidget* parent)
    : RecordEditDialog(QStringLiteral("frm_TorzsOkok_Szerkeszt"), QStringLiteral("Mozgás okok"), QStringLiteral("okok"),
                       fields(), values, parent)
{
}

QList<RecordEditDialog::Field> Tfrm_TorzsOkok_Szerkeszt::fields()
{
    return {
        {QStringLiteral("okok_nev"), QStringLiteral("ok neve")}};
}
