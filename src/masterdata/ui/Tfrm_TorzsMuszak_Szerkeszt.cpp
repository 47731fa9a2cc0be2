/*
 * Describes a row of table muszak to the generic RecordEditDialog, which receives the key's name
 * separately from the inputs.
 */
#include "masterdata/ui/Tfrm_TorzsMuszak_Szerkeszt.h"

Tfrm_TorzsMuszak_Szerkeszt::Tfrm_TorzsMuszak_Szerkeszt(const QVariantMap& values, QWidget* parent)
    : RecordEditDialog(QStringLiteral("frm_TorzsMuszak_Szerkeszt"), QStringLiteral("Műszakok"), QStringLiteral("muszak"),
                       fields(), values, parent)
{
}

// The key muszak is left out because it is generated. The method is static since the constructor
// calls it before the base class exists.
QList<RecordEditDialog::Field> Tfrm_TorzsMuszak_Szerkeszt::fields()
{
    return {
        {QStringLiteral("muszak_nev"), QStringLiteral("műszak neve")},
        {QStringLiteral("vezeto"), QStringLiteral("vezető")},
        {QStringLiteral("telefon"), QStringLiteral("telefon")}};
}
