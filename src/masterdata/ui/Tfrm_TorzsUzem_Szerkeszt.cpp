/*
 * Describes a row of table uzem to the generic RecordEditDialog; name, leader and telephone can be
 * edited.
 */
#include "masterdata/ui/Tfrm_TorzsUzem_Szerkeszt.h"

Tfrm_TorzsUzem_Szerkeszt::Tfrm_TorzsUzem_Szerkeszt(const QVariantMap& values, QWidget* parent)
    : RecordEditDialog(QStringLiteral("frm_TorzsUzem_Szerkeszt"), QStringLiteral("Üzemek / telephelyek"), QStringLiteral("uzem"),
                       fields(), values, parent)
{
}

// The generated key uzem is not offered as an input. A column added here needs an entry in the
// list's columns only if it should show there too.
QList<RecordEditDialog::Field> Tfrm_TorzsUzem_Szerkeszt::fields()
{
    return {
        {QStringLiteral("uzem_nev"), QStringLiteral("üzem neve")},
        {QStringLiteral("vezeto"), QStringLiteral("vezető")},
        {QStringLiteral("telefon"), QStringLiteral("telefon")}};
}
